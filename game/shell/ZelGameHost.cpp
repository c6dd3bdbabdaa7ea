// The game window's host of the rules, over the window's engines.
#include "game/shell/ZelGameHost.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelParser.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "game/shell/ZelDataFolders.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "render/ZelFXParticle.h"
#include "render/ZelFXParticleEffect.h"
#include "render/ZelFXParticleSystem.h"
#include "render/ZelGraphic.h"
#include "render/ZelPiecewiseFunc.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelEffectLabel.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

// The particle calls take ticks as unsigned 32-bit values, so just the low 32 bits are kept and a
// tick of 4294967296 would become 0.
std::uint32_t TickOf(TTick Tick) { return static_cast<std::uint32_t>(Tick); }

// The particle Particle of the effect's system System; none without the effect, system or particle.
const TZelParticle* ParticleOf(const TZelParticleEffect* Effect, std::int32_t System, std::int32_t Particle) {
    const TZelParticleSystem* system = Effect ? Effect->GetSystem(System) : nullptr;
    return system ? system->GetParticle(Particle) : nullptr;
}

}  // namespace

// Read from the window on each call, so a sink attached or removed later takes effect at once.
IGameTrace* TZelGameHost::Trace() { return engine_.TraceSink; }

// ---- Time

TTick TZelGameHost::FrameTick() { return engine_.CurrentTick; }

// Reads the clock at the moment of the call, so two calls within one frame can differ. FrameTick
// gives the tick the window has stored instead.
TTick TZelGameHost::SystemTick() { return static_cast<TTick>(GetTickCount()); }

TTick TZelGameHost::LastPassTime() { return engine_.LastPassTime; }

void TZelGameHost::CalibrateSpeed() {
    // Without a timing object the call does nothing.
    if (engine_.Timing) engine_.Timing->CalibrateSpeed();
}

// ---- Drawing

IZelGraphic& TZelGameHost::Graphic() { return *engine_.SurfaceEngine->Methods; }

// Index 0 is a real surface, so the test is for zero or more, not for a nonzero index.
bool TZelGameHost::SurfaceExists(const std::string& Name) {
    return engine_.SurfaceEngine->GetSurfaceIndex(Name) >= 0;
}

// A name without a surface leaves the size as TSize builds it, and the surface engine is not
// asked.
TSize TZelGameHost::SurfaceSize(const std::string& Name) {
    TSize size;
    if (SurfaceExists(Name)) engine_.SurfaceEngine->GetSurfaceSize(Name, size.Width, size.Height);
    return size;
}

void TZelGameHost::LoadPicture(const std::string& FileName, const std::string& SurfaceName) {
    engine_.LoadSurfFromFileOrFileFolder(FileName, SurfaceName);
}

void TZelGameHost::CreateSurface(const std::string& Name, TSize Size) {
    // An old surface of that name goes first, so the call also serves to resize one. Its picture
    // is lost.
    if (SurfaceExists(Name)) engine_.SurfaceEngine->DeleteSurface(Name);
    engine_.SurfaceEngine->CreateSurface(Name, Size.Width, Size.Height, "", 0, true, 0);
}

// Goes through the window's own DeleteSurf, while CreateSurface and CopySurface delete straight in
// the surface engine.
void TZelGameHost::DeleteSurface(const std::string& Name) { engine_.DeleteSurf(Name); }

void TZelGameHost::MirrorSurface(const std::string& Name) { engine_.SurfaceEngine->FlipHorizontal(Name); }

// The same engine call as RotoZoomInto with the angle fixed at 0, so a change to the two flags
// belongs in both.
void TZelGameHost::ZoomInto(const std::string& Source, const std::string& Target, double Zoom) {
    engine_.SurfaceEngine->RotoZoomSurface(Source, Target, 0, Zoom, true, true);
}

void TZelGameHost::RotoZoomInto(const std::string& Source, const std::string& Target, double Angle,
                                double Zoom) {
    engine_.SurfaceEngine->RotoZoomSurface(Source, Target, Angle, Zoom, true, true);
}

// Source and Target must be different names, because an existing target is deleted before the copy
// is taken.
void TZelGameHost::CopySurface(const std::string& Source, const std::string& Target) {
    if (SurfaceExists(Target)) engine_.SurfaceEngine->DeleteSurface(Target);
    engine_.SurfaceEngine->CreateSurfaceAsCopy(Target, Source);
}

void TZelGameHost::DrawPicture(const std::string& Picture, const std::string& Target, TPoint At,
                               std::uint8_t Alpha) {
    engine_.SurfaceEngine->Draw(Picture, Target, At.X, At.Y, Alpha, 0, 0);
}

void TZelGameHost::ConvertToNormalMap(const std::string& Name) {
    engine_.SurfaceEngine->ConvertSurfaceToNormalMap(Name);
}

void TZelGameHost::DrawFlatTile(const std::string& Source, const std::string& Target, TPoint Offset) {
    engine_.SurfaceEngine->DrawFlatTile(Source, Target, Offset.X, Offset.Y);
}

void TZelGameHost::DrawBumpFlat(const std::string& Bump, const std::string& Light, const std::string& Target,
                                TPoint At, TPoint LightAt) {
    engine_.SurfaceEngine->DrawBumpFlat(Bump, Light, Target, At.X, At.Y, LightAt.X, LightAt.Y);
}

void TZelGameHost::DrawGlowFrame(const std::string& Source, const std::string& Target, std::uint32_t Colour,
                                 std::uint8_t Radius, std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                                 std::uint8_t MaxAlpha) {
    engine_.SurfaceEngine->DrawFrame(Source, Target, Colour, Radius, Low, Peak, High, MaxAlpha, false);
}

// Colour and alpha in two opaque copies: the first between the exchanged alpha planes, the second
// between the colour planes.
void TZelGameHost::CopyWithAlpha(const std::string& Source, const std::string& Target, TRect Rect,
                                 TPoint At) {
    // Source and Target must be two surfaces: on a single one the paired swaps would cancel out
    // before the first copy. The source is changed as well for a while, so nothing else may draw
    // from it between the swaps.
    TZelSurfaceEngine& surfaces = *engine_.SurfaceEngine;
    surfaces.SwapAlphaChannel(Target);
    surfaces.SwapAlphaChannel(Source);
    surfaces.DrawFlat(Source, Target, At.X, At.Y, &Rect);
    // The second pair of swaps puts the colour planes back before the last copy. If it were left
    // out, both surfaces would stay with their planes exchanged.
    surfaces.SwapAlphaChannel(Target);
    surfaces.SwapAlphaChannel(Source);
    surfaces.DrawFlat(Source, Target, At.X, At.Y, &Rect);
}

// ---- Effect lists

bool TZelGameHost::HasList(const std::string& List) {
    return engine_.SurfaceEngine->GetEffectListIndex(List) >= 0;
}

void TZelGameHost::AddList(const std::string& List) { engine_.SurfaceEngine->AddEffectList(List); }

void TZelGameHost::DeleteList(const std::string& List) { engine_.SurfaceEngine->DeleteEffectList(List); }

void TZelGameHost::Add(const std::string& List, const std::string& Instance, const std::string& Template,
                       TTick Start, TPoint At) {
    // The engine takes the instance before the list, the reverse of this interface. Both are
    // strings, so the compiler does not notice a mix-up; the same turn is made in the other calls
    // on one instance.
    engine_.SurfaceEngine->AddEffectToList(Instance, List, Template, TickOf(Start), At.X, At.Y);
}

void TZelGameHost::Delete(const std::string& List, const std::string& Instance) {
    engine_.SurfaceEngine->DeleteEffectFromList(Instance, List);
}

void TZelGameHost::Move(const std::string& List, const std::string& Instance, TPoint At) {
    engine_.SurfaceEngine->SetPositionForEffectFromList(Instance, List, At.X, At.Y);
}

bool TZelGameHost::Present(const std::string& List, const std::string& Instance) {
    return engine_.SurfaceEngine->GetEffectFromList(Instance, List) != nullptr;
}

// An empty result means that there is no such instance, which keeps it apart from an instance
// whose start is tick 0.
std::optional<TTick> TZelGameHost::InstanceStart(const std::string& List, const std::string& Instance) {
    const TZelParticleEffect* effect = engine_.SurfaceEngine->GetEffectFromList(Instance, List);
    if (!effect) return std::nullopt;
    return static_cast<TTick>(effect->StartTime);
}

void TZelGameHost::Update(const std::string& List, TTick Now) {
    engine_.SurfaceEngine->UpdateEffectList(List, TickOf(Now));
}

void TZelGameHost::Draw(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset) {
    engine_.SurfaceEngine->DrawEffectList(List, Surface, TickOf(Now), Offset.X, Offset.Y);
}

void TZelGameHost::SetResource(const std::string& List, const std::string& Instance, const std::string& Key,
                               const std::string& Resource) {
    engine_.SurfaceEngine->SetResourceForEffectFromList(Instance, List, Key, Resource);
}

// The common way to an instance for operations that cannot go on without it. Present,
// InstanceStart, FirstParticle and ColorValue ask the engine directly, because for them a missing
// instance is an answer and not an error.
TZelParticleEffect& TZelGameHost::Instance(const std::string& List, const std::string& Name) {
    TZelParticleEffect* effect = engine_.SurfaceEngine->GetEffectFromList(Name, List);
    if (!effect) throw EZelError("no effect " + Name + " in the list " + List);
    return *effect;
}

void TZelGameHost::Start(const std::string& List, const std::string& Name, TTick Start) {
    // The parameter Start hides the method of that name here. The call goes to the effect's own
    // Start.
    Instance(List, Name).Start(TickOf(Start));
}

void TZelGameHost::SetSystemPicture(const std::string& List, const std::string& Name, std::int32_t System,
                                    const std::string& Picture) {
    // The parameter System hides the method System, so the call needs the explicit this.
    TZelParticleSystem& system = this->System(List, Name, System);
    // The living particles are dropped along with the old picture. SetSystemResource changes the
    // picture and leaves the particles alone.
    system.ClearParticles();
    system.Resource = Picture;
}

void TZelGameHost::SetPathScript(const std::string& List, const std::string& Name,
                                 const std::string& Function, const std::string& Script) {
    TZelParticleEffect& effect = Instance(List, Name);
    // The cast gives null both for a missing function and for one of another class, so a single
    // check below covers the two cases.
    auto* path = dynamic_cast<TZelPiecewiseFunc*>(effect.GetFunction(effect.IndexOfFunction(Function)));
    if (!path) throw EZelError("no path function " + Function + " in the effect " + Name);
    // Reset has to come before SetScript; the other way round it would act on a function that
    // already holds the new script.
    path->Reset();
    path->SetScript(Script);
}

// Works on the effect copy kept under the effect's own index, not on an instance in a list as
// SetPathScript does. An unknown effect or an index without a copy gives false, while a copy
// without that path function raises.
bool TZelGameHost::SetFormEffectPath(const std::string& Effect, const std::string& Function,
                                     const std::string& Script) {
    if (!engine_.SurfaceEngine) throw EZelError("no surface engine");
    TZelSurfaceEngine& surfaces = *engine_.SurfaceEngine;
    const int index = surfaces.GetEffectIndex(Effect);
    // With three copies the indexes 0 to 2 pass; -1 and 3 both give false.
    if (index < 0 || static_cast<std::size_t>(index) >= surfaces.EffectCopies.size()) return false;
    TZelParticleEffect& copy = *surfaces.EffectCopies[static_cast<std::size_t>(index)];
    auto* path = dynamic_cast<TZelPiecewiseFunc*>(copy.GetFunction(copy.IndexOfFunction(Function)));
    if (!path) throw EZelError("no path function " + Function + " in the effect " + Effect);
    path->Reset();
    path->SetScript(Script);
    return true;
}

void TZelGameHost::Launch(const std::string& List, const std::string& Name, std::int32_t Ms) {
    TZelParticleEffect& effect = Instance(List, Name);
    // The lifetime is set before Init, so that Init already runs with the new value. Ms must not
    // be negative: -1 would turn into 4294967295.
    effect.SetLifetime(static_cast<std::uint32_t>(Ms));
    effect.Init();
}

// Fails in two steps with two messages: Instance raises for a missing effect, this method for a
// missing system within it.
TZelParticleSystem& TZelGameHost::System(const std::string& List, const std::string& Name,
                                         std::int32_t Index) {
    TZelParticleSystem* system = Instance(List, Name).GetSystem(Index);
    if (!system) throw EZelError("no particle system " + std::to_string(Index) + " in the effect " + Name);
    return *system;
}

void TZelGameHost::SetSystemResource(const std::string& List, const std::string& Name, std::int32_t Index,
                                     const std::string& Picture) {
    System(List, Name, Index).Resource = Picture;
}

std::optional<TParticleSpot> TZelGameHost::FirstParticle(const std::string& List, const std::string& Name) {
    const TZelParticleEffect* effect = engine_.SurfaceEngine->GetEffectFromList(Name, List);
    // A particle can be found only through an existing effect, so the one null check also covers
    // the use of effect below.
    const TZelParticle* particle = ParticleOf(effect, 0, 0);
    if (!particle) return std::nullopt;
    const TVector position = particle->GetPosition();
    // The effect's place is added to the particle's: a particle at 10, 5 in an effect at 300, 200
    // is reported at 310, 205. The alpha is passed on as it is.
    return TParticleSpot{position.x + effect->X, position.y + effect->Y, particle->GetAlpha()};
}

void TZelGameHost::SetThrowInterval(const std::string& List, const std::string& Name, std::int32_t Index,
                                    std::int32_t Ms) {
    // The interval is stored unsigned, so Ms has to be zero or more here too.
    System(List, Name, Index).ThrowInterval = static_cast<std::uint32_t>(Ms);
}

// Runs Init again with the lifetime the effect already has, whereas Launch sets a new one first.
void TZelGameHost::Reinit(const std::string& List, const std::string& Name) { Instance(List, Name).Init(); }

double TZelGameHost::ColorValue(const std::string& List, const std::string& Name, std::int32_t System,
                                std::int32_t Particle) {
    const TZelParticle* particle =
        ParticleOf(engine_.SurfaceEngine->GetEffectFromList(Name, List), System, Particle);
    // 0.0 also stands for a missing effect, system or particle, so a caller cannot tell that from
    // a particle whose value is 0.
    return particle ? particle->GetColorValue() : 0.0;
}

// Walks the list itself, because single instances have to be left out. The instances are drawn in
// list order, and a missing list or surface ends the call quietly instead of raising.
void TZelGameHost::DrawExcept(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset,
                              const std::string& Except) {
    TZelSurfaceEngine& surfaces = *engine_.SurfaceEngine;
    const int list = surfaces.GetEffectListIndex(List);
    const int target = surfaces.GetSurfaceIndex(Surface);
    if (list < 0 || target < 0) return;
    for (const auto& instance : surfaces.EffectLists[static_cast<std::size_t>(list)].Effects)
        if (instance->StartTime < TickOf(Now) && instance->EffectName != Except)
            surfaces.DrawEffectToSurface(*instance, target, Offset.X, Offset.Y);
}

std::int32_t TZelGameHost::SystemCount(const std::string& List, const std::string& Name) {
    return Instance(List, Name).GetSystemCount();
}

void TZelGameHost::ClearSystem(const std::string& List, const std::string& Name, std::int32_t Index) {
    System(List, Name, Index).ClearParticles();
}

void TZelGameHost::SetSystemPosition(const std::string& List, const std::string& Name, std::int32_t Index,
                                     double X, double Y, double Z) {
    // The coordinates are narrowed to float and replace the old position; they are not added to
    // it.
    System(List, Name, Index).Position =
        TVector{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

// ---- Widgets: every call is skipped without the interface engine.

void TZelGameHost::Set(std::string_view Widget, std::string_view Property, std::string_view Value) {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->SetObjectProperty(Widget, Property, Value);
}

// Without the interface engine the caller gets a default-built variant, not an error.
TZelVariant TZelGameHost::Get(std::string_view Widget, std::string_view Property) {
    return engine_.InterfaceEngine ? engine_.InterfaceEngine->GetObjectValue(Widget, Property)
                                   : TZelVariant();
}

bool TZelGameHost::Exists(std::string_view Widget) { return ObjectIndex(Widget) >= 0; }

// -1 is also the answer without an interface engine, which makes Exists false and lets SetByIndex
// ignore the index.
std::int32_t TZelGameHost::ObjectIndex(std::string_view Widget) {
    return engine_.InterfaceEngine ? engine_.InterfaceEngine->GetObjectIndexByName(Widget) : -1;
}

// An index that is negative, past the end or on an empty slot is ignored, so a result of
// ObjectIndex can be passed on unchecked.
void TZelGameHost::SetByIndex(std::int32_t Index, std::string_view Property, std::string_view Value) {
    if (!engine_.InterfaceEngine || Index < 0) return;
    const auto& objects = engine_.InterfaceEngine->Objects();
    if (static_cast<std::size_t>(Index) >= objects.size() || !objects[static_cast<std::size_t>(Index)])
        return;
    // The index only serves to find the name, and the property is then set by name as in Set. If
    // two objects shared a name, the name lookup would decide which one changes.
    engine_.InterfaceEngine->SetObjectProperty(objects[static_cast<std::size_t>(Index)]->Name(), Property,
                                               Value);
}

void TZelGameHost::ShowModal(const std::string& Form) {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->ShowModal(Form);
}

void TZelGameHost::HideModal(const std::string& Form) {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->HideModal(Form);
}

void TZelGameHost::HideTopModal() {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->HideTopModal();
}

void TZelGameHost::HideModalList() {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->HideModalList();
}

void TZelGameHost::ChangeTopModal(const std::string& Form) {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->ChangeTopModal(Form);
}

// An empty string means that no form is modal or that there is no interface engine.
std::string TZelGameHost::TopModal() {
    const TZelForm* top = engine_.InterfaceEngine ? engine_.InterfaceEngine->TopModal() : nullptr;
    return top ? top->Name() : std::string();
}

bool TZelGameHost::IsModal(const std::string& Form) {
    return engine_.InterfaceEngine && engine_.InterfaceEngine->IsModal(Form);
}

// The handler is looked up by name on the game window itself and not on a widget, so the interface
// engine is not asked for.
void TZelGameHost::RunHandler(const std::string& Name) { ExecFormMethod(&engine_, Name); }

// Sends a button press and its release at the same point, with the same button and shift state,
// one straight after the other.
void TZelGameHost::Press(TMouseButton Button, TShiftState Shift, TPoint At) {
    if (!engine_.InterfaceEngine) return;
    engine_.InterfaceEngine->MouseDown(nullptr, Button, Shift, At.X, At.Y);
    // The press may have closed the window's interface.
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->MouseUp(nullptr, Button, Shift, At.X, At.Y);
}

// Works out the tick at which the label has typed its last character. There is no answer without
// the interface engine, for a widget that is not a typing label, for a class derived from it, or
// while the label is hidden.
std::optional<TTick> TZelGameHost::TypingEnd(std::string_view Widget, TTick Now) {
    if (!engine_.InterfaceEngine) return std::nullopt;
    const auto* label =
        dynamic_cast<const TZelEffectLabel*>(engine_.InterfaceEngine->GetObjectByName(Widget));
    // A class built on the typing label types its own way.
    if (!label || &label->ClassInfo() != &TZelEffectLabel::StaticClass() || !label->Visible)
        return std::nullopt;
    // The picture's time counts only in the omEffect mode. With Now 1000, a picture time of 300
    // and 20 characters at a delay of 50, the end is 1000 + 300 + 1000 = 2300. Without that mode
    // it is 2000.
    const std::uint32_t picture = label->PictureOutputMode == omEffect ? label->PictureOutputTime : 0;
    const auto typing = static_cast<std::uint32_t>(label->Chars.size()) * label->OutputDelayTime;
    // Now is cut to 32 bits before the sum, like the ticks given to the effects.
    return static_cast<TTick>(static_cast<std::uint32_t>(Now) + picture + typing);
}

// ---- Sound

// Each queued sound event is a trace line: its name and the tick it is to start at.
void TZelGameHost::TraceSound(const std::string& Name, TTick Start) {
    // TraceEvent needs the game by reference, so a sound queued while there is no game leaves no
    // line, even with the trace on. The line is stamped with the current frame tick: a sound
    // queued at 1000 for 1500 is stamped 1000 and carries the start 1500.
    IGameTrace* trace = Trace();
    if (trace && trace->TraceOn() && engine_.Game)
        TraceEvent(trace, engine_.CurrentTick, *engine_.Game, "sound",
                   {{"name", Name}, {"start", std::to_string(Start)}});
}

// An unlooped SoundEffect, so the trace line comes from there.
void TZelGameHost::Event(const std::string& Name) { SoundEffect(Name, false, -1); }

// The sound is queued before it is traced, so a failure in the sound system leaves no line for a
// sound that was not queued.
void TZelGameHost::EventAt(const std::string& Name, TTick Start) {
    engine_.SoundSystem->AddSoundEffect(Name, 100, Start, false, 0, 0, 0, 0, 0, 0, false, -1);
    TraceSound(Name, Start);
}

void TZelGameHost::PlayMusic(const std::string& Name) {
    engine_.SoundSystem->PlayMusic(Name, GlobalMusicVolume, GlobalSoundVolume, 1, true);
}

void TZelGameHost::ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn,
                               std::int32_t Delay) {
    engine_.SoundSystem->ChangeMusic(Name, FadeOut, FadeIn, 0, Delay);
}

bool TZelGameHost::MusicLoaded(const std::string& Name) {
    return engine_.SoundSystem->FindMusicByName(Name) >= 0;
}

// FromFileFolder picks one source and there is no fallback: music missing from the archive is not
// searched for on disk, nor the other way round.
void TZelGameHost::LoadMusic(const std::string& Name) {
    if (engine_.FromFileFolder)
        engine_.SoundSystem->LoadSoundsOrMusicFromFolder(Name, engine_.Archive.get());
    else
        engine_.SoundSystem->LoadSoundsOrMusicFromDir(Name,
                                                      ResolveGamePath(engine_.ProgramFolder + kMusicFolder));
}

void TZelGameHost::StopMusic() { engine_.SoundSystem->StopMusic(false, ""); }

void TZelGameHost::LoadEvent(const std::string& Name) {
    // The flag and both sources are handed over together, unlike in LoadMusic, which chooses
    // between two engine calls itself.
    engine_.SoundSystem->LoadSoundsFormSoundsEvents(engine_.FromFileFolder, engine_.Archive.get(),
                                                    engine_.SoundSystem->SoundDir, false, Name);
}

// The engine gets -1 where EventAt gives a start tick, and the trace line shows the current frame
// tick as the start.
void TZelGameHost::SoundEffect(const std::string& Name, bool Looped, std::int32_t Number) {
    engine_.SoundSystem->AddSoundEffect(Name, 100, -1, Looped, 0, 0, 0, 0, 0, 0, false, Number);
    TraceSound(Name, engine_.CurrentTick);
}

// Sounds are stopped through the same engine call as music, here with the sound's name.
void TZelGameHost::StopSound(const std::string& Name) { engine_.SoundSystem->StopMusic(false, Name); }

std::string TZelGameHost::CurrentMusic() { return CurrentMusicName; }

// ---- The shell

void TZelGameHost::SavePlayer() { engine_.SavePlayer(); }

void TZelGameHost::ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) {
    engine_.ShowTitle(PlayMusicNow, KeepMusic, ShowHint);
}

const TGameParams& TZelGameHost::Params() { return engine_.Params; }

TPoint TZelGameHost::MousePos() { return engine_.Input.MousePos; }

// The picture and its offset are set together, so that a new picture is not shown with the old
// one's offset.
void TZelGameHost::SetCursor(const std::string& Picture, TPoint Offset) {
    engine_.CursorPicture = Picture;
    engine_.CursorOffset = Offset;
}

void TZelGameHost::SetCursorOffset(TPoint Offset) { engine_.CursorOffset = Offset; }

void TZelGameHost::LoadingProgress(std::int32_t Percent) { engine_.LoadSceneTimerProc(Percent); }

bool TZelGameHost::DeveloperMode() { return engine_.DeveloperMode(); }
void TZelGameHost::ShowMrak() { engine_.ShowMrak(); }
void TZelGameHost::FadeFrameToBlack(std::int32_t Ms) { engine_.FadeFrameToBlack(Ms); }
// -1 is the answer while the window has no player profiles, and SetProfileInteger drops its value
// in that case.
std::int32_t TZelGameHost::ProfileInteger(const std::string& Name, std::int32_t Index) {
    return engine_.Players ? engine_.Players->GetInteger(Name, Index) : -1;
}

void TZelGameHost::SetProfileInteger(const std::string& Name, std::int32_t Value, std::int32_t Index) {
    if (engine_.Players) engine_.Players->SetInteger(Name, Value, Index);
}

void TZelGameHost::LoadPlayer() { engine_.LoadPlayer(); }

// ---- Data files

bool TZelGameHost::FromArchive() { return engine_.FromFileFolder; }

// The stream still belongs to the archive. ReadArchiveDocument and ReadText both take the bytes
// out of it and leave the stream itself alone.
TMemoryStream* TZelGameHost::ArchiveEntry(const std::string& FileName) {
    return engine_.Archive ? engine_.Archive->GetFile(FileName) : nullptr;
}

TDataRead TZelGameHost::ReadArchiveDocument(const std::string& FileName, TZelParser& Document) {
    TMemoryStream* entry = ArchiveEntry(FileName);
    if (!entry) return TDataRead::NotInArchive;
    // The archive keeps its stream: the parser reads a copy.
    TMemoryStream copy;
    copy.Assign(entry->Bytes());
    Document.LoadFromStream(copy);
    // Loading has already changed Document at this point, so after DoesNotParse the caller must
    // not count on its earlier contents.
    return Document.LoadedWhole() ? TDataRead::Read : TDataRead::DoesNotParse;
}

// FromFileFolder alone decides the source. In the archive the entry is found by FileName and
// Folder plays no part.
TDataRead TZelGameHost::ReadDocument(const std::string& FileName, const std::string& Folder,
                                     TZelParser& Document) {
    if (engine_.FromFileFolder) return ReadArchiveDocument(FileName, Document);
    const std::string path = ResolveGamePath(Folder + FileName);
    if (!FileExists(path)) return TDataRead::NoSuchFile;
    Document.LoadFromFile(path);
    return Document.LoadedWhole() ? TDataRead::Read : TDataRead::DoesNotParse;
}

// Looks on disk whatever FromFileFolder says, so a loose file takes the place of the archive's
// entry. A file missing from both is reported as NotInArchive, and a loose file that does not
// parse is not replaced by the archive's.
TDataRead TZelGameHost::ReadDocumentDiskFirst(const std::string& FileName, const std::string& Folder,
                                              TZelParser& Document) {
    const std::string path = ResolveGamePath(Folder + FileName);
    if (!FileExists(path)) return ReadArchiveDocument(FileName, Document);
    Document.LoadFromFile(path);
    return Document.LoadedWhole() ? TDataRead::Read : TDataRead::DoesNotParse;
}

// The document is first written out in memory, so an error while saving it leaves the old file as
// it was. Folder and FileName are joined without a separator, so Folder has to end with one.
void TZelGameHost::WriteDocument(const std::string& FileName, const std::string& Folder,
                                 TZelParser& Document) {
    const std::string folder = ResolveGamePath(Folder);
    if (!ForceDirectories(folder)) throw EZelError("cannot make the folder " + folder);
    TMemoryStream text;
    Document.SaveToStream(text);
    // A reference into text, not a copy: text must live until the write is done.
    const std::vector<std::uint8_t>& bytes = text.Bytes();
    AtomicWriteFile(ResolveGamePath(Folder + FileName),
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    BeforeRename);
}

// Text is replaced as a whole on success and left untouched when the entry or file is missing.
// Archive bytes are taken over one for one.
TDataRead TZelGameHost::ReadText(const std::string& FileName, const std::string& Folder, std::string& Text) {
    if (engine_.FromFileFolder) {
        TMemoryStream* entry = ArchiveEntry(FileName);
        if (!entry) return TDataRead::NotInArchive;
        Text.assign(entry->Bytes().begin(), entry->Bytes().end());
        return TDataRead::Read;
    }
    const std::string path = ResolveGamePath(Folder + FileName);
    if (!FileExists(path)) return TDataRead::NoSuchFile;
    Text = ReadWholeFileText(path);
    return TDataRead::Read;
}

std::string TZelGameHost::NativeFolder(const std::string& Folder) { return ResolveGamePath(Folder); }

void TZelGameHost::PrepareEffectPictures(const std::string& Effect) {
    if (engine_.FromFileFolder) {
        // Checked here because the archive is passed on by reference, which a missing one could
        // not give.
        if (!engine_.Archive) throw EZelError("no archive");
        engine_.SurfaceEngine->CreateSurfacesForEffectFromFileFolder(Effect, *engine_.Archive);
        return;
    }
    // Loose data: the effects' own picture folder.
    engine_.SurfaceEngine->CreateSurfacesForEffectFromFiles(
        Effect, engine_.ProgramFolder + std::string(kEffectPictureFolders[0]));
}

// The list is empty when the game runs on loose data, even if an archive is open.
TStrings TZelGameHost::ArchiveEntryNames() {
    TStrings names;
    if (engine_.FromFileFolder && engine_.Archive)
        for (const TDirItem& entry : engine_.Archive->Dir) names.push_back(entry.Name);
    return names;
}

// Only the contents are cleared. The entry keeps its slot in MemFiles, so the indexes of the
// others do not shift while a caller frees them one by one.
void TZelGameHost::FreeArchiveEntry(std::int32_t Index) {
    if (!engine_.Archive) throw EZelError("no archive");
    At(engine_.Archive->MemFiles, Index).Stream.Clear();
}

}  // namespace zel
