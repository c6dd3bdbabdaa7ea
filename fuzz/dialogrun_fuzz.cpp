// A dialog run: the input after its first six bytes as a dialog file, read and run for 300
// frames of 16 ms on the recording host, whose world holds a form's typing label, a button widget
// and the skip button, two pictures and an effect. Bytes 0 to 5 choose the screen state the
// dialog was opened from, the frames of two presses (left and right) and of a skip, and whether
// a press passed on to the interface frees the dialog. Nothing may crash, hang or leak (the
// sanitizers watch the run), and after every frame the current event stays within 0 to the
// count of events.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzGameShell.h"
#include "game/play/Game.h"
#include "game/shell/ZelDialog.h"
#include "tests/game/FakeGameHost.h"

namespace {

using zel::fuzzing::Check;

constexpr int kFrames = 300;
constexpr std::int32_t kFrameMs = 16;
constexpr std::size_t kControl = 6;

void SetUpWorld(zel::testing::TFakeGameHost& Host) {
    Host.Recording = false;
    Host.WidgetProperties["WDialog_LText"] = {
        {"Left", "100"}, {"Top", "50"}, {"Width", "300"}, {"Height", "120"}, {"Visible", "True"}};
    Host.TypingSpans["WDialog_LText"] = 900;
    Host.WidgetProperties["WResource_LLine1"] = {{"Caption", "A line"}};
    Host.WidgetProperties["WGame_BNext"] = {
        {"Left", "600"}, {"Top", "500"}, {"Width", "80"}, {"Height", "40"}, {"ParentName", "WGame"}};
    Host.WidgetProperties["WGame"] = {{"Left", "0"}, {"Top", "0"}, {"Width", "800"}, {"Height", "600"}};
    Host.WidgetProperties["WGame_BSkip"] = {
        {"Left", "700"}, {"Top", "0"}, {"Width", "100"}, {"Height", "30"}};
    Host.PictureFiles = {{"Back.jpg", {800, 600}}, {"Heroine.png", {200, 400}}};
    Host.Surfaces["W_RT.png"] = {20, 20};
    Host.EffectSystems["efStars.xml"] = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    zel::fuzzing::PrepareShellInput();
    if (Size < kControl) return 0;
    const std::string text(reinterpret_cast<const char*>(Data) + kControl, Size - kControl);
    zel::testing::TFakeGameHost host;
    SetUpWorld(host);
    host.DataFiles["Dialog_Story_1.xml"] = text;
    zel::TGame game;
    static constexpr zel::TGameState kFrom[] = {zel::TGameState::Title, zel::TGameState::Shop,
                                                zel::TGameState::GamePlay};
    game.Shell.PrevGameState = kFrom[Data[0] % 3];
    game.Shell.GameState = zel::TGameState::Dialog;
    const zel::TPlay play{game, host};
    if (Data[5] & 1) host.OnPress = [&] { zel::Destroy(play); };
    host.Frame = host.System = host.LastPass = 1000000;
    game.Run.Level.Dialog = std::make_shared<zel::TDialog>();
    zel::LoadFromFile(play, *game.Run.Level.Dialog, "Dialog_Story_1.xml", "");
    zel::Start(play, *game.Run.Level.Dialog, host.Frame);
    for (int frame = 0; frame < kFrames && game.Run.Level.Dialog; ++frame) {
        host.LastPass = host.Frame;
        host.Frame += kFrameMs;
        host.System = host.Frame;
        zel::TDialog& dialog = *game.Run.Level.Dialog;
        zel::TickTimer(play, dialog, host.Frame);
        zel::Draw(play, dialog, "MemorySurface");
        if (frame == Data[1]) zel::MouseDown(play, dialog, zel::TMouseButton::mbLeft, 0, 640, 520);
        if (game.Run.Level.Dialog && frame == Data[2])
            zel::MouseDown(play, *game.Run.Level.Dialog, zel::TMouseButton::mbRight, 0, Data[4] * 3,
                           Data[4] * 2);
        if (game.Run.Level.Dialog && frame == Data[3])
            zel::MouseDown(play, *game.Run.Level.Dialog, zel::TMouseButton::mbLeft, 0, 750, 10);
        if (!game.Run.Level.Dialog) break;
        const zel::TDialog& d = *game.Run.Level.Dialog;
        Check(d.Current >= 0 && static_cast<std::size_t>(d.Current) <= d.Events.size(),
              "current in 0..count");
    }
    return 0;
}
