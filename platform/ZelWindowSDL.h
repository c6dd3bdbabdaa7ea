#pragma once
// The main window over SDL2.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ZelSDLHandles.h"
#include "platform/ZelWindow.h"

struct SDL_Window;
union SDL_Event;

namespace zel {

// What the translation of SDL events remembers between events.
struct TSDLInputState {
    std::uint32_t Buttons = 0;  // SDL mouse button mask of the held buttons
    int MouseX = 0;
    int MouseY = 0;
    std::uint32_t WindowId = 0;  // 0: events of every window
};

// Turns one SDL event into the window events it makes (none, one or several). keyMod is SDL's
// modifier state at the time of the event.
void TranslateSDLEvent(const SDL_Event& E, std::uint32_t KeyMod, TSDLInputState& State,
                       std::vector<TWindowEvent>& Out);

class TSDLWindow final : public IWindow {
public:
    TSDLWindow() = default;
    ~TSDLWindow() override;
    TSDLWindow(const TSDLWindow&) = delete;
    TSDLWindow& operator=(const TSDLWindow&) = delete;

    bool Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) override;
    void SetCaption(const std::string& Caption) override;
    std::string Caption() const override;
    void SetStyle(TWindowStyle Style, int Left, int Top) override;
    TWindowStyle Style() const override { return style_; }
    void Show() override;
    void Hide() override;
    void Minimise() override;
    bool Visible() const override;
    void ShowSystemCursor(bool Show) override;
    TWindowRect ClientRect() const override;
    void SetIdle(bool On) override { idle_ = On; }
    bool IdleOn() const override { return idle_; }
    void Post(int Code) override { posted_.push_back(Code); }
    void Run(IWindowEvents& Events) override;
    void PumpEvents() override;
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }

    // Handles what is waiting (SDL events, then posted messages) and one idle pass when the idle
    // handler is on; without it, waits up to WaitMs for an event first (a negative WaitMs: until one
    // comes).
    void Pass(IWindowEvents& Events, int WaitMs);

    SDL_Window* Native() const { return window_.get(); }

private:
    void Dispatch(IWindowEvents& Events, const SDL_Event& E);
    // A move when the window is no longer where the program last saw it (by a move event or its
    // client rectangle): SDL announces no move that its own position calls made, nor the system's
    // placing of the window when it is first shown.
    void DeliverUnannouncedMove(IWindowEvents& Events);

    TSDLWindowHandle window_;
    bool subsystem_ = false;
    int width_ = 0;
    int height_ = 0;
    TWindowStyle style_ = TWindowStyle::Windowed;
    bool idle_ = false;
    bool terminated_ = false;
    std::deque<int> posted_;
    TSDLInputState input_;
    std::vector<TWindowEvent> translated_;
    mutable int seenLeft_ = 0;
    mutable int seenTop_ = 0;
};

}  // namespace zel
