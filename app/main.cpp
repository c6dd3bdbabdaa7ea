// Quenlow's entry point. The game shell is not built yet: the program starts the interface
// toolkit's runtime scope (the log with its system header, the renderer, the widget classes),
// opens the 800 x 600 window and presents a moving test frame composed on "MemorySurface" until
// the window is closed or Escape is pressed.
#include <cstdio>
#include <string>

#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelDisplaySDL.h"
#include "platform/ZelSystem.h"
#include "platform/ZelWindowSDL.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace {

class TTestFrameLoop final : public zel::IWindowEvents {
public:
    TTestFrameLoop(zel::IWindow& Window, zel::TZelSurfaceEngine& Engine, zel::TZelDirectDraw& Present)
        : window_(Window), engine_(Engine), present_(Present) {}

    void Idle() override {
        const std::uint32_t now = zel::GetTickCount();
        zel::TZelSurface* frame = engine_.FindSurface("MemorySurface");
        if (!frame) return;
        // A diagonal colour ramp that scrolls with the clock.
        const int shift = static_cast<int>((now / 8) % 256);
        for (int y = 0; y < frame->Height; ++y) {
            std::uint8_t* row = frame->Pixels.data() + static_cast<std::size_t>(y) * frame->RowBytes();
            for (int x = 0; x < frame->Width; ++x) {
                row[x * 3 + 0] = static_cast<std::uint8_t>(x + shift);
                row[x * 3 + 1] = static_cast<std::uint8_t>(y + shift);
                row[x * 3 + 2] = static_cast<std::uint8_t>((x + y) / 4);
            }
        }
        present_.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
        present_.OutTextToDDrawSurface(present_.Back, 8, 8, "Quenlow - engine test frame", 16, 0x00FFFFFF);
        present_.DDrawBackToPrimary(0);
    }
    void KeyDown(std::uint16_t Key, zel::TShiftState) override {
        if (Key == zel::VK_ESCAPE) window_.Terminate();
    }
    void Close() override { window_.Terminate(); }

private:
    zel::IWindow& window_;
    zel::TZelSurfaceEngine& engine_;
    zel::TZelDirectDraw& present_;
};

}  // namespace

int main() {
    const std::string programDir = zel::ProgramDir();
    const zel::TZelUIRuntime runtime(
        zel::TZelRuntimeSetup{.Facts = zel::ReadSystemFacts(programDir), .LogDir = programDir});
    zel::TZelLogEngine& log = runtime.Log();
    std::printf("Quenlow (Zelmora): the engine starts; the game itself is not built yet.\n");
    int status = 0;
    {
        zel::TSDLWindow window;
        zel::TSDLDisplay display;
        std::string error;
        if (!window.Create("Quenlow", 800, 600, error)) {
            std::fprintf(stderr, "Quenlow: %s\n", error.c_str());
            log.AddError("Quenlow - " + error);
            status = 1;
        } else {
            zel::TZelSurfaceEngine engine;
            engine.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
            zel::TZelDirectDraw present(engine, display);
            window.SetStyle(zel::TWindowStyle::Windowed, 100, 100);
            window.Show();
            if (!present.InitDirectDraw(&window, 800, 600, 32, 0, error)) {
                std::fprintf(stderr, "Quenlow: cannot set up the display: %s\n", error.c_str());
                status = 1;
            } else {
                TTestFrameLoop loop(window, engine, present);
                window.SetIdle(true);
                window.Run(loop);
                present.DDrawRelease();
            }
        }
    }
    return status;
}
