/*
 * Keeps the list of parameter types a particle template carries and prepares the init morphs
 * attached to them. The constructor fills in the standard types, AddParamType resets or appends
 * one, and Assign rebuilds the list from another template with fresh morph copies. OrderInitMorphs
 * sorts one type's init morphs and redirects their reads to positions in that sorted list. Assign
 * and Init both consult Effect, so it has to be set beforehand if the copies are to use its
 * libraries and start time.
 */
#include "render/ZelFXParticleTemplate.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "render/ZelFXParticleEffect.h"

namespace zel {

namespace {

struct TStandardParam {
    std::string_view Name;
    std::uint8_t Dim;
};
// The order must match TZelStandardParam, because the constructor appends the entries as they
// stand here: Frame is the fifth entry and ppFrame is 4.
constexpr TStandardParam kStandardParams[kStandardParamCount] = {
    {"Position", 2}, {"Alpha", 1}, {"Color", 3}, {"ColorValue", 1}, {"Frame", 1}, {"Size", 2},
};

// Clamps before narrowing, so 300 becomes 3 and -1 becomes 0; a bare cast to a byte would give 44
// and 255.
std::uint8_t ClampDim(std::int32_t Dim) { return static_cast<std::uint8_t>(std::clamp(Dim, 0, 3)); }

// A's properties read B's effect morph.
bool Reads(const TMorphInit& A, const TMorphInit& B) {
    // Reads marked moTree or moInitMorph do not count, which is why OrderInitMorphs turns old
    // moInitMorph reads back to moEffect before it asks.
    for (const TMorphInitProp& prop : A.Props)
        if (prop.Source == vsChild && prop.MorphOrigin == moEffect && prop.MorphIndex == B.MorphIndex)
            return true;
    return false;
}

}  // namespace

TZelParticleTemplate::TZelParticleTemplate() {
    SetDefaultName(StaticClassName);
    for (const TStandardParam& standard : kStandardParams) {
        TZelParticleParamType type;
        type.Name = std::string(standard.Name);
        type.Dim = standard.Dim;
        ParamTypes.push_back(std::move(type));
    }
}

std::unique_ptr<TZelBaseObject> TZelParticleTemplate::Create() const {
    return std::make_unique<TZelParticleTemplate>();
}

bool TZelParticleTemplate::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelParticleTemplate*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    // Copying from itself has to stop here, because the next step clears the very list that would
    // then be read.
    if (source == this) return true;
    ParamTypes.clear();
    for (const TZelParticleParamType& from : source->ParamTypes) {
        TZelParticleParamType type;
        type.Name = from.Name;
        type.Dim = from.Dim;
        type.MorphIndex = from.MorphIndex;
        type.ClonedMorph = from.ClonedMorph;
        type.HasLiveRange = from.HasLiveRange;
        type.LiveFrom = from.LiveFrom;
        type.LiveTo = from.LiveTo;
        for (const TMorphInit& init : from.InitMorphs) {
            // The unique_ptr in TMorphInit rules out copying the entry whole, so the plain members
            // are copied singly and the morph is built anew.
            TMorphInit copy;
            copy.MorphIndex = init.MorphIndex;
            copy.IsLocal = init.IsLocal;
            copy.Props = init.Props;
            if (init.OwnMorph) {
                // Without an effect of its own the copy keeps the source copy's libraries.
                copy.OwnMorph = std::make_unique<TZelMorph>();
                AssignMorph(copy.OwnMorph.get(), init.OwnMorph.get(),
                            Effect ? Effect->Functions.get() : init.OwnMorph->FuncLib,
                            Effect ? Effect->Morphs.get() : init.OwnMorph->MorphLib);
            }
            type.InitMorphs.push_back(std::move(copy));
        }
        ParamTypes.push_back(std::move(type));
    }
    return true;
}

bool TZelParticleTemplate::Init() {
    if (!TZelBaseObject::Init()) return false;
    const std::uint32_t start = Effect ? Effect->StartTime : 0;
    for (TZelParticleParamType& type : ParamTypes) {
        for (TMorphInit& init : type.InitMorphs) {
            if (!init.OwnMorph) continue;
            init.OwnMorph->Restart(start);
            // The first copy that fails ends the pass, and the copies after it are neither
            // restarted nor initialised.
            if (!init.OwnMorph->Init()) return false;
        }
    }
    return true;
}

// Linear search that returns the first match; AddParamType takes -1 as the sign to append.
std::int32_t TZelParticleTemplate::IndexOfParamType(std::string_view ParamName) const {
    for (std::size_t i = 0; i < ParamTypes.size(); ++i)
        if (SameText(ParamTypes[i].Name, ParamName)) return static_cast<std::int32_t>(i);
    return -1;
}

// The pointer leads into the ParamTypes vector, so a later append or Assign can leave it dangling.
TZelParticleParamType* TZelParticleTemplate::GetParamType(std::int32_t Index) {
    if (Index < 0 || Index >= ParamTypeCount()) return nullptr;
    return &ParamTypes[static_cast<std::size_t>(Index)];
}

const TZelParticleParamType* TZelParticleTemplate::GetParamType(std::int32_t Index) const {
    if (Index < 0 || Index >= ParamTypeCount()) return nullptr;
    return &ParamTypes[static_cast<std::size_t>(Index)];
}

std::int32_t TZelParticleTemplate::AddParamType(std::string_view ParamName, std::int32_t Dim) {
    std::int32_t index = IndexOfParamType(ParamName);
    if (index < 0) {
        TZelParticleParamType type;
        type.Name = std::string(ParamName.substr(0, kMaxNameLength));
        ParamTypes.push_back(std::move(type));
        index = ParamTypeCount() - 1;
    }
    // Taken only after the push_back, which may move the elements and would invalidate an earlier
    // reference.
    TZelParticleParamType& type = ParamTypes[static_cast<std::size_t>(index)];
    type.Dim = ClampDim(Dim);
    type.MorphIndex = -1;
    type.ClonedMorph = false;
    type.HasLiveRange = false;
    return index;
}

// Suppose entry 0 copies effect morph 5 and reads effect morph 7, while entry 1 copies morph 7.
// Entry 0 waits, so entry 1 is picked first and the order becomes 7, 5; the read then turns into
// moInitMorph with index 0. A second call first restores that read to effect morph 7 and arrives
// at the same order.
void TZelParticleTemplate::OrderInitMorphs(TZelParticleParamType& Type) {
    TMorphInits& inits = Type.InitMorphs;
    // Reads of an earlier init morph's copy (from an earlier ordering) name its effect morph again,
    // so that positions can change.
    for (TMorphInit& init : inits)
        for (TMorphInitProp& prop : init.Props)
            if (prop.Source == vsChild && prop.MorphOrigin == moInitMorph && prop.MorphIndex >= 0 &&
                prop.MorphIndex < static_cast<std::int32_t>(inits.size()) &&
                !inits[static_cast<std::size_t>(prop.MorphIndex)].IsLocal) {
                // No entry has moved yet, so the stored position still finds the entry it was made
                // for.
                prop.MorphOrigin = moEffect;
                prop.MorphIndex = inits[static_cast<std::size_t>(prop.MorphIndex)].MorphIndex;
            }

    // Entries naming effect morphs first, each after the entries whose morphs it reads (a cycle
    // keeps the written order); then the local entries by ascending tree position. Both stable.
    TMorphInits pending, ordered, local;
    for (TMorphInit& init : inits) (init.IsLocal ? local : pending).push_back(std::move(init));
    while (!pending.empty()) {
        // When all pending entries wait on one another, pick stays 0 and the first goes out. Each
        // round therefore removes one entry, and the loop ends even on a cycle.
        std::size_t pick = 0;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            bool waits = false;
            // An entry that reads its own effect morph does not wait for itself.
            for (std::size_t j = 0; j < pending.size() && !waits; ++j)
                waits = j != i && Reads(pending[i], pending[j]);
            if (!waits) {
                pick = i;
                break;
            }
        }
        ordered.push_back(std::move(pending[pick]));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    std::stable_sort(local.begin(), local.end(),
                     [](const TMorphInit& a, const TMorphInit& b) { return a.MorphIndex < b.MorphIndex; });
    for (TMorphInit& init : local) ordered.push_back(std::move(init));
    inits = std::move(ordered);

    // A read of an effect morph that an earlier entry copies reads the first such copy.
    for (std::size_t i = 1; i < inits.size(); ++i) {
        for (TMorphInitProp& prop : inits[i].Props) {
            if (prop.Source != vsChild || prop.MorphOrigin != moEffect) continue;
            // Only positions below i are searched. In a cycle, a read whose copy comes later
            // therefore stays on the effect's own morph.
            for (std::size_t j = 0; j < i; ++j) {
                if (!inits[j].IsLocal && inits[j].MorphIndex == prop.MorphIndex) {
                    prop.MorphOrigin = moInitMorph;
                    prop.MorphIndex = static_cast<std::int32_t>(j);
                    break;
                }
            }
        }
    }
}

TZelParticleTemplateLib::TZelParticleTemplateLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelParticleTemplateLib::Create() const {
    return std::make_unique<TZelParticleTemplateLib>();
}

}  // namespace zel
