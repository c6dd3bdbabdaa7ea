/*
 * Keeps named lists of particle effects, brings them forward in time and draws them on a surface.
 * An instance is made from the pristine copy registered under a template name and keeps a plain
 * pointer to it, so that copy must outlive the instance. UpdateEffectList advances the instances
 * and frees finished ones, and DrawEffectList draws those present; both pass over an instance
 * until its start time lies before the given time. Names are found by linear search, and a
 * deletion moves the last entry into the gap, so an index holds only until the next deletion.
 */
#include "render/ZelEffectLists.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// Frees the effect at Index; the last effect moves into its place.
void RemoveAt(TZelEffects& Effects, std::size_t Index) {
    // Taking B from A, B, C, D leaves A, D, C, so the drawing order changes. The test avoids
    // moving the last element onto itself; Index must lie inside the list.
    if (Index + 1 != Effects.size()) Effects[Index] = std::move(Effects.back());
    Effects.pop_back();
}

// Valid only until an effect or a list is removed, as both removals reuse the freed place.
struct TInstancePlace {
    std::size_t List = 0;
    std::size_t Index = 0;
};

// Where the instance EffectName of the list ListName is, or nothing after the warning What +
// "Effect List does not exists!" or What + "Effect does not exists in Effect List!".
std::optional<TInstancePlace> FindInstance(const TZelSurfaceEngine& Engine, const std::string& EffectName,
                                           const std::string& ListName, const std::string& What) {
    const int list = Engine.GetEffectListIndex(ListName);
    if (list < 0) {
        LogWarning(What + "Effect List does not exists!");
        return std::nullopt;
    }
    const int index = Engine.GetEffectIndexInList(EffectName, list);
    if (index < 0) {
        LogWarning(What + "Effect does not exists in Effect List!");
        return std::nullopt;
    }
    return TInstancePlace{static_cast<std::size_t>(list), static_cast<std::size_t>(index)};
}

}  // namespace

void TZelSurfaceEngine::AddEffectList(const std::string& Name) {
    // A second list of the same name would be out of reach, because GetEffectListIndex stops at
    // the first match.
    if (GetEffectListIndex(Name) >= 0) {
        LogWarning("TZelSurfaceEngine.AddEffectList (" + Name + ") - List alredy exist");
        return;
    }
    EffectLists.push_back(TEffectList{Name, {}});
    LogHint("TZelSurfaceEngine.AddEffectList(" + Name + ") - Done");
}

void TZelSurfaceEngine::DeleteEffectList(const std::string& Name) {
    Guarded(
        [&] {
            const int index = GetEffectListIndex(Name);
            if (index < 0) {
                LogWarning("TZelSurfaceEngine.DeleteEffectList(" + Name + ") - Effect List does not exists!");
                return;
            }
            const auto slot = static_cast<std::size_t>(index);
            EffectLists[slot].Effects.clear();
            // The last list fills the gap: deleting the first of three puts the third at index 0.
            // Skipped for the last list, which would be moved onto itself.
            if (slot + 1 != EffectLists.size()) EffectLists[slot] = std::move(EffectLists.back());
            EffectLists.pop_back();
            LogHint("TZelSurfaceEngine.DeleteEffectList(" + Name + ") - Done");
        },
        [&] { return "TZelSurfaceEngine.DeleteEffectList (" + Name + ")"; });
}

int TZelSurfaceEngine::GetEffectListIndex(const std::string& Name) const {
    for (std::size_t i = 0; i < EffectLists.size(); ++i)
        if (EffectLists[i].Name == Name) return static_cast<int>(i);
    return -1;
}

int TZelSurfaceEngine::GetEffectIndexInList(const std::string& EffectName, int ListIndex) const {
    // Takes the -1 of a failed GetEffectListIndex as well: a list that is not there holds no
    // effect.
    if (ListIndex < 0 || static_cast<std::size_t>(ListIndex) >= EffectLists.size()) return -1;
    const TZelEffects& effects = EffectLists[static_cast<std::size_t>(ListIndex)].Effects;
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (effects[i]->EffectName == EffectName) return static_cast<int>(i);
    return -1;
}

void TZelSurfaceEngine::AddEffectToList(const std::string& EffectName, const std::string& ListName,
                                        const std::string& TemplateName, std::uint32_t StartTime,
                                        std::int32_t X, std::int32_t Y) {
    const std::string what =
        "TZelSurfaceEngine.AddEffectToList(" + EffectName + "," + ListName + "," + TemplateName + ",...) - ";
    const int list = GetEffectListIndex(ListName);
    if (list < 0) {
        LogWarning(what + "Effect List does not exists!");
        return;
    }
    if (GetEffectIndexInList(EffectName, list) >= 0) {
        LogWarning(what + "Effect with such name already exists!");
        return;
    }
    const int entry = GetEffectIndex(TemplateName);
    if (entry < 0) {
        LogWarning(what + "Effect Template does not exists!");
        return;
    }
    // Reached once the list, the unused name and the template are confirmed, so a refused call
    // creates nothing. EffectCopies keeps ownership; the instance only refers to the copy.
    TZelParticleEffect* pristine = EffectCopies[static_cast<std::size_t>(entry)].get();
    auto instance = std::make_unique<TZelParticleEffect>();
    instance->Assign(pristine);
    // Set after Assign, so nothing it copies can replace the instance's own names and Template.
    instance->Template = pristine;
    instance->SourceName = TemplateName;
    instance->EffectName = EffectName;
    instance->Start(StartTime);
    instance->X = static_cast<float>(X);
    instance->Y = static_cast<float>(Y);
    instance->Init();
    // UpdateEffectList skips the instance while Time is not above its StartTime, so the first
    // update is made here.
    instance->Update(StartTime);
    // Added last: if a step above throws, the list is unchanged and the unique_ptr frees the
    // instance.
    EffectLists[static_cast<std::size_t>(list)].Effects.push_back(std::move(instance));
}

void TZelSurfaceEngine::DeleteEffectFromList(const std::string& EffectName, const std::string& ListName) {
    const auto place =
        FindInstance(*this, EffectName, ListName,
                     "TZelSurfaceEngine.DeleteEffectFromList(" + EffectName + "," + ListName + ") - ");
    if (place) RemoveAt(EffectLists[place->List].Effects, place->Index);
}

void TZelSurfaceEngine::DeleteEffectFromListByIndex(int Index, int ListIndex) {
    if (ListIndex < 0 || static_cast<std::size_t>(ListIndex) >= EffectLists.size()) return;
    TZelEffects& effects = EffectLists[static_cast<std::size_t>(ListIndex)].Effects;
    // Bad indices are ignored without a warning. To delete several by index, go from the highest
    // down, since the last effect moves into Index.
    if (Index < 0 || static_cast<std::size_t>(Index) >= effects.size()) return;
    RemoveAt(effects, static_cast<std::size_t>(Index));
}

void TZelSurfaceEngine::SetPositionForEffectFromList(const std::string& EffectName,
                                                     const std::string& ListName, std::int32_t X,
                                                     std::int32_t Y) {
    const auto place = FindInstance(
        *this, EffectName, ListName,
        "TZelSurfaceEngine.SetPositionForEffectFromList(" + EffectName + "," + ListName + ",...) - ");
    if (!place) return;
    TZelParticleEffect& instance = *EffectLists[place->List].Effects[place->Index];
    // Neither Init nor Update runs here. A float holds whole numbers exactly up to 16777216.
    instance.X = static_cast<float>(X);
    instance.Y = static_cast<float>(Y);
}

void TZelSurfaceEngine::SetResourceForEffectFromList(const std::string& EffectName,
                                                     const std::string& ListName, const std::string& Key,
                                                     const std::string& Resource) {
    const auto place = FindInstance(*this, EffectName, ListName,
                                    "TZelSurfaceEngine.SetResourceForEffectFromList(" + EffectName + "," +
                                        ListName + "," + Key + "," + Resource + ") - ");
    if (!place) return;
    TZelParticleEffect* instance = EffectLists[place->List].Effects[place->Index].get();
    ApplyEffectResource(instance, instance->Template, Key, Resource);
}

TZelParticleEffect* TZelSurfaceEngine::GetEffectFromList(const std::string& EffectName,
                                                         const std::string& ListName) {
    const int list = GetEffectListIndex(ListName);
    if (list < 0) {
        LogWarning("TZelSurfaceEngine.GetEffectFromList(" + EffectName + "," + ListName +
                   ") - Effect List does not exists!");
        return nullptr;
    }
    const int index = GetEffectIndexInList(EffectName, list);
    // No warning here, unlike for a missing list, so a caller can test whether the effect is still
    // there. The list keeps ownership: the pointer dies when UpdateEffectList frees the finished
    // effect or a deletion removes it.
    if (index < 0) return nullptr;
    return EffectLists[static_cast<std::size_t>(list)].Effects[static_cast<std::size_t>(index)].get();
}

void TZelSurfaceEngine::UpdateEffectList(const std::string& ListName, std::uint32_t Time) {
    // Progress for the failure text: 0 look-up, 1 list check, 2 updates, 3 removal of finished
    // effects. The failure lambda captures by reference, so it reports the values at the moment it
    // is called.
    int stage = 0;
    // The source of the pristine copy of the instance the sweep examined last.
    std::string templateSource;
    const auto failure = [&] {
        return "TZelSurfaceEngine.UpdateEffectList(" + ListName + ") ex=" + IntToStr(stage) +
               " TemplateEff=" + templateSource;
    };
    Guarded(
        [&] {
            const int list = GetEffectListIndex(ListName);
            stage = 1;
            if (list < 0) {
                LogWarning("TZelSurfaceEngine.UpdateEffectList(" + ListName +
                           ",..) - Effect List does not exists!");
                return;
            }
            TZelEffects& effects = EffectLists[static_cast<std::size_t>(list)].Effects;
            if (effects.empty()) return;
            // The comparison below is strict: an instance with StartTime 1000 is updated from Time
            // 1001 on. templateSource is still empty in this stage, so a failing update reports no
            // template.
            stage = 2;
            // Each instance on its own: one that fails is logged and the others go on.
            for (const auto& instance : effects)
                if (instance->StartTime < Time) Guarded([&] { instance->Update(Time); }, failure);
            stage = 3;
            // Runs after the updates, so an effect that finishes in this call is also freed in it.
            // The index stays put after a removal: from A (finished), B, C (finished), A gives way
            // to C, which is examined at index 0 and removed too, leaving B.
            for (std::size_t i = 0; i < effects.size();) {
                const TZelParticleEffect& instance = *effects[i];
                // Copied before the removal, after which instance refers to a freed effect.
                templateSource = instance.Template ? instance.Template->SourceName : "";
                if (instance.Finished)
                    RemoveAt(effects, i);  // the moved instance is examined next
                else
                    ++i;
            }
        },
        failure);
}

void TZelSurfaceEngine::DrawEffectList(const std::string& ListName, const std::string& Surface,
                                       std::uint32_t Time, std::int32_t X, std::int32_t Y) {
    const std::string what = "TZelSurfaceEngine.DrawEffectList(" + ListName + "," + Surface + ",...) - ";
    const int list = GetEffectListIndex(ListName);
    if (list < 0) {
        LogWarning(what + "Effect List does not exists!");
        return;
    }
    const int target = GetSurfaceIndex(Surface);
    if (target < 0) {
        LogWarning(what + "Surface does not exists!");
        return;
    }
    // Effects are drawn in list order, under the same strict time test as in UpdateEffectList.
    // There is no Guarded here: an exception out of DrawEffectToSurface ends the loop and reaches
    // the caller.
    for (const auto& instance : EffectLists[static_cast<std::size_t>(list)].Effects)
        if (instance->StartTime < Time) DrawEffectToSurface(*instance, target, X, Y);
}

}  // namespace zel
