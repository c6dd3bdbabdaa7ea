/*
 * Gives the game rules their clock, surfaces, particle effects, widgets, sound, player data and
 * files, while the state itself stays in the window's engines. The class keeps just a reference to
 * the window and one write hook, and looks up the engines at each call, so it notices when one has
 * been made or dropped. Nearly the whole interface is overridden privately, so callers come in
 * through the base class. Effect operations that need an existing instance go through Instance and
 * System, and document reads from the archive go through ReadArchiveDocument and ArchiveEntry.
 */
#pragma once
// The game window's host of the rules: the parts of IGameHost over the window's engines. A part
// whose engine is not there raises the engine error that the calling operation's guard logs,
// except the widgets, which skip every call while the window has no interface engine.
#include <functional>
#include <string>
#include <string_view>

#include "game/play/GameHost.h"

namespace zel {

// These types appear below only as pointers and references, so declaring them is enough and their
// headers stay out of the files that include this one.
class TMemoryStream;
class TZelParticleEffect;
class TZelParticleSystem;

class TZelGameEngine;

// Has to be destroyed before the window or together with it, since its calls reach into the
// window.
class TZelGameHost final : public IGameHostParts {
public:
    // Only binds the reference and reads nothing from the window, so the host can be made before
    // the engines are.
    explicit TZelGameHost(TZelGameEngine& Engine) : engine_(Engine) {}

    // May be null; TraceSound checks for that before it writes.
    IGameTrace* Trace() override;

    // Called by WriteDocument before its temporary file replaces the old one: a test's hook, which
    // stops the write by raising.
    std::function<void()> BeforeRename;

private:
    // To be called after the sound is queued, with the tick it starts at.
    void TraceSound(const std::string& Name, TTick Start);
    // IHostTime
    TTick FrameTick() override;
    // For time that must move on within a frame; FrameTick is the one to use where a whole frame
    // must agree on a tick.
    TTick SystemTick() override;
    TTick LastPassTime() override;
    void CalibrateSpeed() override;
    // IHostDrawing
    IZelGraphic& Graphic() override;
    bool SurfaceExists(const std::string& Name) override;
    // Ask SurfaceExists first where a missing surface must be told from a real size.
    TSize SurfaceSize(const std::string& Name) override;
    void LoadPicture(const std::string& FileName, const std::string& SurfaceName) override;
    // Replaces a surface of the same name, as CopySurface does with its target.
    void CreateSurface(const std::string& Name, TSize Size) override;
    void DeleteSurface(const std::string& Name) override;
    void MirrorSurface(const std::string& Name) override;
    void ZoomInto(const std::string& Source, const std::string& Target, double Zoom) override;
    void RotoZoomInto(const std::string& Source, const std::string& Target, double Angle,
                      double Zoom) override;
    void CopySurface(const std::string& Source, const std::string& Target) override;
    void DrawPicture(const std::string& Picture, const std::string& Target, TPoint At,
                     std::uint8_t Alpha) override;
    void ConvertToNormalMap(const std::string& Name) override;
    void DrawFlatTile(const std::string& Source, const std::string& Target, TPoint Offset) override;
    void DrawBumpFlat(const std::string& Bump, const std::string& Light, const std::string& Target, TPoint At,
                      TPoint LightAt) override;
    void DrawGlowFrame(const std::string& Source, const std::string& Target, std::uint32_t Colour,
                       std::uint8_t Radius, std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                       std::uint8_t MaxAlpha) override;
    // Both surfaces are altered during the call and restored by its end, provided that no step
    // raises in between.
    void CopyWithAlpha(const std::string& Source, const std::string& Target, TRect Rect, TPoint At) override;
    // IHostEffects
    bool HasList(const std::string& List) override;
    void AddList(const std::string& List) override;
    void DeleteList(const std::string& List) override;
    // Start and At belong to the new instance. Start and Move below change them on one that is
    // already in the list.
    void Add(const std::string& List, const std::string& Instance, const std::string& Template, TTick Start,
             TPoint At) override;
    void Delete(const std::string& List, const std::string& Instance) override;
    void Move(const std::string& List, const std::string& Instance, TPoint At) override;
    bool Present(const std::string& List, const std::string& Instance) override;
    // Shares its null answer with FirstParticle: both return an empty optional where Start or
    // Launch would raise.
    std::optional<TTick> InstanceStart(const std::string& List, const std::string& Instance) override;
    void Update(const std::string& List, TTick Now) override;
    void Draw(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset) override;
    void SetResource(const std::string& List, const std::string& Instance, const std::string& Key,
                     const std::string& Resource) override;
    void Start(const std::string& List, const std::string& Instance, TTick Start) override;
    void SetSystemPicture(const std::string& List, const std::string& Instance, std::int32_t System,
                          const std::string& Picture) override;
    void SetPathScript(const std::string& List, const std::string& Instance, const std::string& Function,
                       const std::string& Script) override;
    // Ms is the lifetime given to the instance, not a delay before it begins.
    void Launch(const std::string& List, const std::string& Instance, std::int32_t Ms) override;
    void SetThrowInterval(const std::string& List, const std::string& Instance, std::int32_t System,
                          std::int32_t Ms) override;
    void Reinit(const std::string& List, const std::string& Instance) override;
    double ColorValue(const std::string& List, const std::string& Instance, std::int32_t System,
                      std::int32_t Particle) override;
    // Does not advance the effects; it draws them in the state the last Update left them in.
    void DrawExcept(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset,
                    const std::string& Except) override;
    std::int32_t SystemCount(const std::string& List, const std::string& Instance) override;
    void ClearSystem(const std::string& List, const std::string& Instance, std::int32_t System) override;
    void SetSystemResource(const std::string& List, const std::string& Instance, std::int32_t System,
                           const std::string& Picture) override;
    std::optional<TParticleSpot> FirstParticle(const std::string& List, const std::string& Instance) override;
    void SetSystemPosition(const std::string& List, const std::string& Instance, std::int32_t System,
                           double X, double Y, double Z) override;
    // The one effect operation here that names neither a list nor an instance, and the only one
    // that reports an unknown effect through its result.
    bool SetFormEffectPath(const std::string& Effect, const std::string& Function,
                           const std::string& Script) override;
    // IHostWidgets
    void Set(std::string_view Widget, std::string_view Property, std::string_view Value) override;
    TZelVariant Get(std::string_view Widget, std::string_view Property) override;
    bool Exists(std::string_view Widget) override;
    // The index is a position in the interface engine's object list, so it is good only while that
    // list stays the same.
    std::int32_t ObjectIndex(std::string_view Widget) override;
    void SetByIndex(std::int32_t Index, std::string_view Property, std::string_view Value) override;
    void ShowModal(const std::string& Form) override;
    void HideModal(const std::string& Form) override;
    void HideTopModal() override;
    void HideModalList() override;
    void ChangeTopModal(const std::string& Form) override;
    std::string TopModal() override;
    bool IsModal(const std::string& Form) override;
    void RunHandler(const std::string& Name) override;
    // Handlers can run inside this call and may even close the interface, so a caller must not
    // rely on widgets found before it.
    void Press(TMouseButton Button, TShiftState Shift, TPoint At) override;
    // Now is taken as the tick at which the typing begins, so the result is too late if the label
    // has already typed part of its text.
    std::optional<TTick> TypingEnd(std::string_view Widget, TTick Now) override;
    // IHostSound
    void Event(const std::string& Name) override;
    // Start is a tick, not a delay: to play a sound 500 ticks from now, pass the frame tick plus
    // 500.
    void EventAt(const std::string& Name, TTick Start) override;
    void PlayMusic(const std::string& Name) override;
    void ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn,
                     std::int32_t Delay) override;
    bool MusicLoaded(const std::string& Name) override;
    void LoadMusic(const std::string& Name) override;
    void StopMusic() override;
    void LoadEvent(const std::string& Name) override;
    void SoundEffect(const std::string& Name, bool Looped, std::int32_t Number) override;
    void StopSound(const std::string& Name) override;
    std::string CurrentMusic() override;
    // IHostShell
    void SavePlayer() override;
    void ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) override;
    const TGameParams& Params() override;
    TPoint MousePos() override;
    void SetCursor(const std::string& Picture, TPoint Offset) override;
    void SetCursorOffset(TPoint Offset) override;
    void LoadingProgress(std::int32_t Percent) override;
    bool DeveloperMode() override;
    void ShowMrak() override;
    void FadeFrameToBlack(std::int32_t Ms) override;
    // Never raises for missing profiles, so a caller that needs a real value has to treat -1 as
    // none.
    std::int32_t ProfileInteger(const std::string& Name, std::int32_t Index) override;
    void SetProfileInteger(const std::string& Name, std::int32_t Value, std::int32_t Index) override;
    void LoadPlayer() override;
    // IHostData
    bool FromArchive() override;
    // NotInArchive and NoSuchFile tell which source was searched; a caller that only asks whether
    // the document is there must accept both as missing.
    TDataRead ReadDocument(const std::string& FileName, const std::string& Folder,
                           TZelParser& Document) override;
    TDataRead ReadText(const std::string& FileName, const std::string& Folder, std::string& Text) override;
    TDataRead ReadDocumentDiskFirst(const std::string& FileName, const std::string& Folder,
                                    TZelParser& Document) override;
    // Always writes to disk, even when the reads come from the archive. ReadDocumentDiskFirst
    // therefore finds the written file, while ReadDocument in archive mode does not.
    void WriteDocument(const std::string& FileName, const std::string& Folder, TZelParser& Document) override;
    std::string NativeFolder(const std::string& Folder) override;
    void PrepareEffectPictures(const std::string& Effect) override;
    TStrings ArchiveEntryNames() override;
    // Raises without an archive, whereas ArchiveEntryNames just returns an empty list.
    void FreeArchiveEntry(std::int32_t Index) override;
    // The archive entry parsed into Document: Read, DoesNotParse or NotInArchive.
    TDataRead ReadArchiveDocument(const std::string& FileName, TZelParser& Document);
    // The archive's entry of that name, read from its start; none without the archive or the entry.
    TMemoryStream* ArchiveEntry(const std::string& FileName);
    // The instance of that list; raises the engine error when it is not there.
    TZelParticleEffect& Instance(const std::string& List, const std::string& Name);
    // The instance's particle system Index; raises the engine error when it is not there.
    TZelParticleSystem& System(const std::string& List, const std::string& Name, std::int32_t Index);

    // Not owned. Its engine pointers can be null, so a new method has to check them or go through
    // a helper that does.
    TZelGameEngine& engine_;
};

}  // namespace zel
