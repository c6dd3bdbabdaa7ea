// The game window's host of the rules, over the window's engines.
#include "game/shell/ZelGameHost.h"

#include <cstdint>

#include "core/ZelSound.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"
#include "render/ZelGraphic.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

std::uint32_t TickOf(TTick Tick) { return static_cast<std::uint32_t>(Tick); }

// The music's cross-fade: the old music fades out over the last second, the new one fades in over
// one second.
constexpr std::int32_t kMusicFadeMs = 1000;

}  // namespace

IGameTrace* TZelGameHost::Trace() { return engine_.TraceSink; }

// ---- Time

TTick TZelGameHost::FrameTick() { return engine_.CurrentTick; }

TTick TZelGameHost::SystemTick() { return static_cast<TTick>(GetTickCount()); }

// ---- Drawing

IZelGraphic& TZelGameHost::Graphic() { return *engine_.SurfaceEngine->Methods; }

bool TZelGameHost::SurfaceExists(const std::string& Name) {
    return engine_.SurfaceEngine->GetSurfaceIndex(Name) >= 0;
}

TSize TZelGameHost::SurfaceSize(const std::string& Name) {
    TSize size;
    if (SurfaceExists(Name)) engine_.SurfaceEngine->GetSurfaceSize(Name, size.Width, size.Height);
    return size;
}

void TZelGameHost::LoadPicture(const std::string& FileName, const std::string& SurfaceName) {
    engine_.LoadSurfFromFileOrFileFolder(FileName, SurfaceName);
}

// ---- Effect lists

bool TZelGameHost::HasList(const std::string& List) {
    return engine_.SurfaceEngine->GetEffectListIndex(List) >= 0;
}

void TZelGameHost::AddList(const std::string& List) { engine_.SurfaceEngine->AddEffectList(List); }

void TZelGameHost::DeleteList(const std::string& List) { engine_.SurfaceEngine->DeleteEffectList(List); }

void TZelGameHost::Add(const std::string& List, const std::string& Instance, const std::string& Template,
                       TTick Start, TPoint At) {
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

// ---- Widgets: every call is skipped without the interface engine.

void TZelGameHost::Set(std::string_view Widget, std::string_view Property, std::string_view Value) {
    if (engine_.InterfaceEngine) engine_.InterfaceEngine->SetObjectProperty(Widget, Property, Value);
}

TZelVariant TZelGameHost::Get(std::string_view Widget, std::string_view Property) {
    return engine_.InterfaceEngine ? engine_.InterfaceEngine->GetObjectValue(Widget, Property)
                                   : TZelVariant();
}

bool TZelGameHost::Exists(std::string_view Widget) {
    return engine_.InterfaceEngine && engine_.InterfaceEngine->GetObjectIndexByName(Widget) >= 0;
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

std::string TZelGameHost::TopModal() {
    const TZelForm* top = engine_.InterfaceEngine ? engine_.InterfaceEngine->TopModal() : nullptr;
    return top ? top->Name() : std::string();
}

bool TZelGameHost::IsModal(const std::string& Form) {
    return engine_.InterfaceEngine && engine_.InterfaceEngine->IsModal(Form);
}

void TZelGameHost::RunHandler(const std::string& Name) { ExecFormMethod(&engine_, Name); }

// ---- Sound

void TZelGameHost::Event(const std::string& Name) {
    engine_.SoundSystem->AddSoundEffect(Name, 100, -1, false, 0, 0, 0, 0, 0, 0, false, -1);
}

void TZelGameHost::PlayMusic(const std::string& Name) {
    engine_.SoundSystem->PlayMusic(Name, GlobalMusicVolume, GlobalSoundVolume, 1, true);
}

void TZelGameHost::ChangeMusic(const std::string& Name) {
    engine_.SoundSystem->ChangeMusic(Name, kMusicFadeMs, kMusicFadeMs, 0, kMusicFadeMs);
}

void TZelGameHost::StopMusic() { engine_.SoundSystem->StopMusic(false, ""); }

// ---- The shell

void TZelGameHost::SavePlayer() { engine_.SavePlayer(); }

void TZelGameHost::ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) {
    engine_.ShowTitle(PlayMusicNow, KeepMusic, ShowHint);
}

const TGameParams& TZelGameHost::Params() { return engine_.Params; }

TPoint TZelGameHost::MousePos() { return engine_.Input.MousePos; }

void TZelGameHost::SetCursor(const std::string& Picture, TPoint Offset) {
    engine_.CursorPicture = Picture;
    engine_.CursorOffset = Offset;
}

}  // namespace zel
