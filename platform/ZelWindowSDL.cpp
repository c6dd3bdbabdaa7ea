#include "platform/ZelWindowSDL.h"

#include <SDL.h>

#include "core/AsciiCase.h"
#include "platform/ZelKeyMap.h"
#include "platform/ZelUtf.h"

namespace zel {

namespace {

TWindowEvent Event(TWindowEventKind kind) {
    TWindowEvent e;
    e.Kind = kind;
    return e;
}

// Each typed character of the Basic Multilingual Plane becomes one key press; the rest is dropped
// by the one UTF-8 rule of the system.
void AppendTextChars(const char* text, std::vector<TWindowEvent>& out) {
    ForEachUtf8Char16(text, [&](char16_t c) {
        TWindowEvent e = Event(TWindowEventKind::KeyPress);
        e.Char = c;
        out.push_back(e);
    });
}

bool ForThisWindow(const TSDLInputState& state, std::uint32_t windowId) {
    return state.WindowId == 0 || windowId == 0 || windowId == state.WindowId;
}

}  // namespace

void TranslateSDLEvent(const SDL_Event& e, std::uint32_t keyMod, TSDLInputState& state,
                       std::vector<TWindowEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(Event(TWindowEventKind::Close));
            break;
        case SDL_WINDOWEVENT:
            if (!ForThisWindow(state, e.window.windowID)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(Event(TWindowEventKind::Activate));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.push_back(Event(TWindowEventKind::Deactivate));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(Event(TWindowEventKind::Close));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.push_back(Event(TWindowEventKind::Paint));
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    out.push_back(Event(TWindowEventKind::Moved));
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION: {
            if (!ForThisWindow(state, e.motion.windowID)) break;
            state.Buttons = e.motion.state;
            state.MouseX = e.motion.x;
            state.MouseY = e.motion.y;
            TWindowEvent m = Event(TWindowEventKind::MouseMove);
            m.Shift = ShiftStateFromSDL(keyMod, state.Buttons);
            m.X = e.motion.x;
            m.Y = e.motion.y;
            out.push_back(m);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!ForThisWindow(state, e.button.windowID)) break;
            const auto button = MouseButtonFromSDL(e.button.button);
            if (!button) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                state.Buttons |= SDLButtonMask(*button);
            } else {
                state.Buttons &= ~SDLButtonMask(*button);
            }
            TWindowEvent m = Event(down ? TWindowEventKind::MouseDown : TWindowEventKind::MouseUp);
            m.Button = *button;
            m.Shift = ShiftStateFromSDL(keyMod, state.Buttons);
            m.X = e.button.x;
            m.Y = e.button.y;
            // The second click of a pair is a double click: first the click event, then the
            // press with ssDouble.
            if (down && e.button.clicks >= 2 && e.button.clicks % 2 == 0) {
                out.push_back(Event(TWindowEventKind::DblClick));
                m.Shift |= ssDouble;
            }
            out.push_back(m);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (!ForThisWindow(state, e.wheel.windowID)) break;
            const int steps = e.wheel.y;
            const int delta = steps > 0 ? 120 : -120;
            for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
                TWindowEvent w = Event(TWindowEventKind::MouseWheel);
                w.Shift = ShiftStateFromSDL(keyMod, state.Buttons);
                w.WheelDelta = delta;
                w.X = state.MouseX;
                w.Y = state.MouseY;
                out.push_back(w);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!ForThisWindow(state, e.key.windowID)) break;
            const std::uint16_t vk = VirtualKeyFromSDL(e.key.keysym.sym);
            if (vk == 0) break;
            const TShiftState shift = ShiftStateFromSDL(e.key.keysym.mod, state.Buttons);
            TWindowEvent k =
                Event(e.type == SDL_KEYDOWN ? TWindowEventKind::KeyDown : TWindowEventKind::KeyUp);
            k.Key = vk;
            k.Shift = shift;
            out.push_back(k);
            if (e.type == SDL_KEYDOWN) {
                if (const char16_t c = ControlCharFromKey(vk, shift)) {
                    TWindowEvent p = Event(TWindowEventKind::KeyPress);
                    p.Char = c;
                    out.push_back(p);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (!ForThisWindow(state, e.text.windowID)) break;
            AppendTextChars(e.text.text, out);
            break;
        default:
            break;
    }
}

TSDLWindow::~TSDLWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TSDLWindow::Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) {
    ErrorText.clear();
    if (window_) return true;
    // Closing the window is a request to its owner; SDL's quit event then comes only from a
    // signal, so that one close is never reported twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ErrorText = std::string("Cannot open a display: ") + SDL_GetError();
            return false;
        }
        subsystem_ = true;
        // Without a display SDL falls back to its invisible "offscreen" driver; that counts as
        // no display unless it (or "dummy") was asked for by name, as tests do.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        const bool invisible =
            driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (invisible && !(wanted && SameText(wanted, driver))) {
            ErrorText = "Cannot open a display: no display is available";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            subsystem_ = false;
            return false;
        }
    }
    window_ = SDL_CreateWindow(Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        ErrorText = std::string("Cannot open a display: ") + SDL_GetError();
        return false;
    }
    width_ = Width;
    height_ = Height;
    input_.WindowId = SDL_GetWindowID(window_);
    SDL_StartTextInput();
    return true;
}

void TSDLWindow::SetCaption(const std::string& Caption) {
    if (window_) SDL_SetWindowTitle(window_, Caption.c_str());
}

std::string TSDLWindow::Caption() const { return window_ ? SDL_GetWindowTitle(window_) : std::string(); }

void TSDLWindow::SetStyle(TWindowStyle Style, int Left, int Top) {
    style_ = Style;
    if (!window_) return;
    SDL_SetWindowResizable(window_, SDL_FALSE);
    if (Style == TWindowStyle::FullScreen) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, width_, height_);
        SDL_SetWindowPosition(window_, Left, Top);
    }
}

void TSDLWindow::Show() {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void TSDLWindow::Hide() {
    if (window_) SDL_HideWindow(window_);
}

void TSDLWindow::Minimise() {
    if (window_) SDL_MinimizeWindow(window_);
}

bool TSDLWindow::Visible() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void TSDLWindow::ShowSystemCursor(bool Show) { SDL_ShowCursor(Show ? SDL_ENABLE : SDL_DISABLE); }

TWindowRect TSDLWindow::ClientRect() const {
    TWindowRect r;
    if (!window_) return r;
    int w = 0, h = 0;
    SDL_GetWindowPosition(window_, &r.Left, &r.Top);
    SDL_GetWindowSize(window_, &w, &h);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    return r;
}

void TSDLWindow::Dispatch(IWindowEvents& Events, const SDL_Event& e) {
    translated_.clear();
    TranslateSDLEvent(e, SDL_GetModState(), input_, translated_);
    for (const TWindowEvent& w : translated_) DeliverWindowEvent(Events, w);
}

void TSDLWindow::Pass(IWindowEvents& Events, int WaitMs) {
    SDL_Event e;
    if (!idle_ && posted_.empty() && WaitMs > 0) {
        if (SDL_WaitEventTimeout(&e, WaitMs)) Dispatch(Events, e);
    }
    while (!terminated_ && SDL_PollEvent(&e)) Dispatch(Events, e);
    // Messages posted while these ran wait for the next pass.
    for (std::size_t n = posted_.size(); n > 0 && !terminated_; --n) {
        TWindowEvent m;
        m.Kind = TWindowEventKind::Message;
        m.Code = posted_.front();
        posted_.pop_front();
        DeliverWindowEvent(Events, m);
    }
    if (idle_ && !terminated_) Events.Idle();
}

void TSDLWindow::Run(IWindowEvents& Events) {
    while (!terminated_) Pass(Events, 50);
}

}  // namespace zel
