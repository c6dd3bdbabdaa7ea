/*
 * Keeps the loaded effects in Effects and, at the same index, a copy of each in EffectCopies as it
 * was when loaded. Loading reads an effect through ReadEffect and hands it to AddEffect, which
 * fills both arrays together. Pictures are a separate step that needs the effect loaded first: it
 * walks the effect's systems, creates the surfaces they name and lets PrepareEffectPicture add
 * what the shader and bump modes need. Updating, restarting and drawing find an effect by name and
 * log a warning when there is none; a restart rebuilds the effect from its copy.
 */
#include "render/ZelEffectRegistry.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "render/ZelPictures.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// The registry index of the effect Name, or −1 after the warning Warning.
int EffectIndexOrWarn(const TZelSurfaceEngine& Engine, const std::string& Name, const std::string& Warning) {
    const int index = Engine.GetEffectIndex(Name);
    if (index < 0) LogWarning(Warning);
    return index;
}

// An empty Dir stays empty, so the file name appended to it is not turned into a path from the
// root; "fx" becomes "fx\" and "fx\" stays as it is.
std::string WithBackslash(const std::string& Dir) {
    return Dir.empty() || Dir.back() == '\\' ? Dir : Dir + "\\";
}

// A new effect, started at 0, filled by Read. When the reader raises, the loader's own line and
// then the reader's message (when it has one) are logged as errors, so that an effect author sees
// why the file failed; none then.
template <class Body>
std::unique_ptr<TZelParticleEffect> ReadEffect(const std::string& Failure, Body&& Read) {
    return Guarded(
        [&] {
            // The effect is created inside the guarded call, so one that was only half read is
            // destroyed when Read raises and the caller receives null instead.
            auto effect = std::make_unique<TZelParticleEffect>();
            effect->Start(0);
            Read(*effect);
            return effect;
        },
        [&](std::string_view Message) {
            std::vector<std::string> lines{Failure};
            if (!Message.empty()) lines.emplace_back(Message);
            return lines;
        },
        nullptr);
}

}  // namespace

std::string StripResourceKey(std::string_view Resource) {
    const std::size_t percent = Resource.find('%');
    if (percent == std::string_view::npos) return std::string(Resource);
    // The search starts at the "%", so a ";" before it does not count: "a;b%K;c.png" gives
    // "a;bc.png".
    const std::size_t semicolon = Resource.find(';', percent);
    if (semicolon == std::string_view::npos) return std::string(Resource);
    return std::string(Resource.substr(0, percent)) + std::string(Resource.substr(semicolon + 1));
}

std::string ResolveEffectResource(std::string_view TemplateResource, std::string_view Key,
                                  std::string_view Resource) {
    const std::string_view T = TemplateResource;
    // Key may stand anywhere in the template's text here; the exact comparison with the part
    // between "%" and ";" follows below.
    if (Key.empty() || T.find(Key) == std::string_view::npos) return "";
    const auto afterFirstSemicolon = [](std::string_view Text) {
        const std::size_t semicolon = Text.find(';');
        return semicolon == std::string_view::npos ? Text : Text.substr(semicolon + 1);
    };
    // The default is the starting value, and an exact key match replaces it. With the template
    // "%Picture;a.png" and the key "Picture", the resource "b.png" wins; the key "Pic" occurs in
    // the text but is not equal to the key part, so the result is the default "a.png".
    std::string_view result = afterFirstSemicolon(T);
    const std::size_t percent = T.find('%');
    if (percent != std::string_view::npos) {
        const std::size_t semicolon = T.find(';', percent);
        if (semicolon != std::string_view::npos && semicolon > percent + 1 &&
            T.substr(percent + 1, semicolon - percent - 1) == Key)
            result = Resource;
    }
    // The chosen text loses everything through its own first ";" as well, so a Resource of
    // "x;b.png" gives "b.png". The cut to the maximum length comes last and counts only what is
    // left.
    if (result.empty()) return "";
    return std::string(afterFirstSemicolon(result).substr(0, kMaxResourceLength));
}

// ---- Loading ----

void TZelSurfaceEngine::LoadEffectsFromFileFolder(const std::string& List, TFileFolder& Folder) {
    // Each line of the list serves both as the effect's name and as the name of its entry in the
    // folder.
    for (const std::string& line : ListLines(List)) LoadEffectFromFileFolder(line, line, Folder);
}

void TZelSurfaceEngine::LoadEffectsFromFiles(const std::string& List, const std::string& Dir) {
    const std::string dir = WithBackslash(Dir);
    // The effect is registered under the bare line, without the directory, so later lookups must
    // not include Dir.
    for (const std::string& line : ListLines(List)) LoadEffectFromFile(line, dir + line);
}

void TZelSurfaceEngine::LoadEffectFromFileFolder(const std::string& Name, const std::string& EntryName,
                                                 TFileFolder& Folder) {
    const std::string what = "TZelSurfaceEngine.LoadEffectFromFileFolder(" + Name + "," + EntryName;
    const int entry = Folder.IndexOf(EntryName);
    if (entry < 0) {
        LogError(what + ") - File do not exists in folder!");
        return;
    }
    // Names must stay unique because lookups return the first match; a second effect with the same
    // name could never be reached.
    if (GetEffectIndex(Name) >= 0) {
        LogError(what + ") - Effect with such name already exists!");
        return;
    }
    auto effect = ReadEffect(what + ") - Error loading file!", [&](TZelParticleEffect& e) {
        TMemoryStream& stream = Folder.MemFiles[static_cast<std::size_t>(entry)].Stream;
        // The entry is read into memory only while its stream is empty, so a loaded entry is
        // reused. The rewind is needed in both cases, as an earlier read may have left the
        // position at the end.
        if (stream.Size() == 0) Folder.LoadFileToMemory(EntryName);
        stream.SetPosition(0);
        e.LoadFromStream(&stream);
    });
    // Null means that ReadEffect has already logged the failure; nothing has been added to the
    // registry yet.
    if (!effect) return;
    effect->SourceName = EntryName;
    effect->EffectName = Name;
    AddEffect(std::move(effect), EntryName);
    LogHint(what + ",..) - Done");
}

void TZelSurfaceEngine::LoadEffectFromFile(const std::string& Name, const std::string& FileName) {
    const std::string what = "TZelSurfaceEngine.LoadEffectFromFile(" + Name + "," + FileName + ")";
    // The resolved path is used to test and open the file, while the log lines and SourceName keep
    // the name as the caller gave it.
    const std::string path = ResolveGamePath(FileName);
    if (!FileExists(path)) {
        LogError(what + " - File does not exists!");
        return;
    }
    if (GetEffectIndex(Name) >= 0) {
        LogError(what + " - Effect with such name already exists!");
        return;
    }
    auto effect =
        ReadEffect(what + " - Error loading file!", [&](TZelParticleEffect& e) { e.LoadFromFile(path); });
    if (!effect) return;
    effect->SourceName = FileName;
    effect->EffectName = Name;
    AddEffect(std::move(effect), FileName);
    LogHint(what + " - Done");
}

// Takes ownership of Effect and stores it with a new copy. Both arrays grow by one entry here and
// must never change separately, since ReStartEffect uses one index for both.
void TZelSurfaceEngine::AddEffect(std::unique_ptr<TZelParticleEffect> Effect, const std::string& SourceName) {
    auto copy = std::make_unique<TZelParticleEffect>();
    copy->Start(0);
    copy->Assign(Effect.get());
    copy->SourceName = SourceName;
    // A plain pointer to the copy, which EffectCopies owns. It stays valid when the vector grows,
    // because the vector moves the owning pointers and not the effects themselves.
    Effect->Template = copy.get();
    Effects.push_back(std::move(Effect));
    EffectCopies.push_back(std::move(copy));
}

// ---- Pictures of effects ----

namespace {

// The work surfaces of a bump system with picture R.
struct TBumpSurfaces {
    // TEffectPainter::Bump builds the names ending in "_BumpTMP", "_BumpCopyTMP" and "_Buffer" by
    // itself, so a suffix changed here must be changed there too. For the picture "w.png" the
    // light surface is "w.png_BumpTMP".
    std::string Normals, Light, Scrolled, Buffer;
    explicit TBumpSurfaces(const std::string& R)
        : Normals(R + "_"), Light(R + "_BumpTMP"), Scrolled(R + "_BumpCopyTMP"), Buffer(R + "_Buffer") {}
};

}  // namespace

void PrepareEffectPicture(TZelSurfaceEngine& engine, const TZelParticleEffect& effect, std::int32_t i,
                          const std::string& R, bool DeleteBumpSurfaces, const std::string& What) {
    const TZelParticleSystem* system = effect.GetSystem(i);
    if (system->OutputMode == 2) engine.CreateShaderOfSurface(R);
    if (system->OutputMode != 5) return;
    if (i == 0) {
        LogWarning(What + " - Bump system " + system->Name + " has no system before it!");
        return;
    }
    // The picture of the system before this one, which the bump displaces. It must already be a
    // surface, which holds when the systems are prepared in index order.
    const std::string& Q = effect.GetSystem(i - 1)->Resource;
    const TBumpSurfaces work(R);
    if (DeleteBumpSurfaces)
        for (const std::string* name : {&work.Normals, &work.Light, &work.Scrolled, &work.Buffer})
            engine.DeleteSurface(*name);
    // The order matters: the normals are converted before they are drawn over the copy of Q, and
    // only then is that result copied to Scrolled. Light and Scrolled thus start out equal, and
    // drawing can refill Scrolled from Light for each particle. Buffer starts as Q and takes Q's
    // alpha, so the bumped picture keeps its outline.
    engine.CreateSurfaceAsCopy(work.Normals, R);
    engine.CreateSurfaceAsCopy(work.Light, Q);
    engine.ConvertSurfaceToNormalMap(work.Normals);
    engine.DrawFlat(work.Normals, work.Light, 0, 0);
    engine.CreateSurfaceAsCopy(work.Scrolled, work.Light);
    engine.CreateSurfaceAsCopy(work.Buffer, Q);
    engine.CopyAlphaChannel(Q, work.Buffer, 0, 0);
}

void TZelSurfaceEngine::CreateSurfacesForEffectFromFileFolder(const std::string& EffectName,
                                                              TFileFolder& Folder) {
    const std::string what =
        "TZelSurfaceEngine.CreateSurfacesForEffectFromFileFolder(" + EffectName + ",...)";
    const int index = EffectIndexOrWarn(*this, EffectName, what + " - Effect does not exists!");
    if (index < 0) return;
    const TZelParticleEffect& effect = *Effects[static_cast<std::size_t>(index)];
    for (std::int32_t i = 0; i < effect.GetSystemCount(); ++i) {
        const std::string& resource = effect.GetSystem(i)->Resource;
        // The test uses the resource as written, key part included, while the surface is created
        // under the stripped name. A system with a keyed name therefore goes on to the creation
        // unless a surface carries the full keyed name.
        if (GetSurfaceIndex(resource) >= 0) continue;
        const std::string R = StripResourceKey(resource);
        CreateSurfaceFromFileFolder(R, R, Folder, EffectName);
        PrepareEffectPicture(*this, effect, i, R, true, what);
    }
}

void TZelSurfaceEngine::CreateSurfacesForEffectFromFiles(const std::string& EffectName,
                                                         const std::string& Dir) {
    const std::string dir = WithBackslash(Dir);
    const std::string what =
        "TZelSurfaceEngine.CreateSurfacesForEffectFromFiles(" + EffectName + "," + dir + ")";
    const int index = EffectIndexOrWarn(*this, EffectName, what + " - Effect does not exists!");
    if (index < 0) return;
    const TZelParticleEffect& effect = *Effects[static_cast<std::size_t>(index)];
    for (std::int32_t i = 0; i < effect.GetSystemCount(); ++i) {
        const std::string& resource = effect.GetSystem(i)->Resource;
        // A keyed name loads its default picture, as from the archive.
        const std::string R = StripResourceKey(resource);
        // Either form of the name counts as loaded here. A name without a dot is not taken for a
        // file, so "%Picture;", which strips to an empty name, is skipped without an error.
        if (GetSurfaceIndex(resource) >= 0 || GetSurfaceIndex(R) >= 0 || R.find('.') == std::string::npos)
            continue;
        const std::string path = ResolveGamePath(dir + R);
        if (!FileExists(path)) {
            LogError(what + " - File \"" + dir + R + "\" does not exists!");
            continue;
        }
        CreateSurfaceFromResolvedFile(*this, R, dir + R, path);
        PrepareEffectPicture(*this, effect, i, R, false, what);
    }
}

void TZelSurfaceEngine::CreateSurfacesForAllEffects(const std::string& Dir) {
    // Goes through the lookup by name again, which finds the same entry because loading refuses
    // duplicate names.
    for (std::size_t i = 0; i < Effects.size(); ++i)
        CreateSurfacesForEffectFromFiles(Effects[i]->EffectName, Dir);
}

// ---- Registry entries ----

int TZelSurfaceEngine::GetEffectIndex(const std::string& Name) const {
    // A linear search with exact, case-sensitive comparison.
    for (std::size_t i = 0; i < Effects.size(); ++i)
        if (Effects[i]->EffectName == Name) return static_cast<int>(i);
    return -1;
}

void TZelSurfaceEngine::UpdateEffect(const std::string& Name, std::uint32_t Time) {
    const int index = EffectIndexOrWarn(
        *this, Name, "TZelSurfaceEngine.UpdateEffect(" + Name + ",..) - Effect does not exists!");
    if (index < 0) return;
    Effects[static_cast<std::size_t>(index)]->Update(Time);
}

void TZelSurfaceEngine::ReStartEffect(const std::string& Name, std::uint32_t Time) {
    const int index = EffectIndexOrWarn(
        *this, Name, "TZelSurfaceEngine.ReStartEffect(" + Name + ",..) - Effect does not exists!");
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    // The new effect is built from the pristine copy and not from the running one, so particles
    // and resources changed since loading are dropped. It is started, initialised and updated at
    // Time before it takes the slot, so it can be drawn at once.
    TZelParticleEffect* pristine = EffectCopies[i].get();
    auto fresh = std::make_unique<TZelParticleEffect>();
    fresh->Assign(pristine);
    fresh->Start(Time);
    fresh->Init();
    fresh->Update(Time);
    fresh->Template = pristine;
    fresh->EffectName = Name;
    fresh->SourceName = Effects[i]->SourceName;
    // The old effect is destroyed here and pointers to it become invalid. The slot keeps its
    // index, so it still matches its entry in EffectCopies.
    Effects[i] = std::move(fresh);
}

void TZelSurfaceEngine::DrawEffect(const std::string& Name, const std::string& Surface, std::int32_t X,
                                   std::int32_t Y) {
    const int index = EffectIndexOrWarn(
        *this, Name, "TZelSurfaceEngine.DrawEffect(" + Name + "," + Surface + ") - Effect does not exists!");
    if (index < 0) return;
    const int target = GetSurfaceIndex(Surface);
    if (target < 0) {
        LogWarning("TZelSurfaceEngine.DrawEffect(" + Name + "," + Surface + ") - Surface does not exists!");
        return;
    }
    DrawEffectToSurface(*Effects[static_cast<std::size_t>(index)], target, X, Y);
}

void TZelSurfaceEngine::ApplyEffectResource(TZelParticleEffect* Effect, const TZelParticleEffect* Template,
                                            const std::string& Key, const std::string& Resource) {
    if (!Effect || !Template) return;
    const std::int32_t count = Template->GetSystemCount();
    // Systems are matched by index alone, so an effect whose system count differs from the
    // template's is left as it is.
    if (count <= 0 || Effect->GetSystemCount() != count) return;
    for (std::int32_t i = 0; i < count; ++i) {
        // Starting from the template's resource and not from the effect's own lets a key be set
        // again: after "%Picture;a.png" has become "b.png", the key is still found in the
        // template.
        std::string resource = ResolveEffectResource(Template->GetSystem(i)->Resource, Key, Resource);
        if (!resource.empty()) Effect->GetSystem(i)->Resource = std::move(resource);
    }
}

void TZelSurfaceEngine::ReleaseEffectsAndMethods() {
    for (TEffectList& list : EffectLists) list.Effects.clear();
    EffectLists.clear();
    // Effects go before EffectCopies because their Template members point into the copies.
    Effects.clear();
    EffectCopies.clear();
    // Holders of the interface may outlive the engine: from now on its operations do nothing.
    if (Methods) Methods->Engine = nullptr;
    Methods.reset();
}

}  // namespace zel
