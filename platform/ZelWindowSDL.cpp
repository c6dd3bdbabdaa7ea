/*
 * Runs the window on SDL2. Pass takes each SDL event to Dispatch, where TranslateSDLEvent turns it
 * into window events that are then delivered in order. input_ keeps the held buttons and the last
 * mouse point between events, because wheel and key events do not bring them along. A pass handles
 * SDL events first, then a move SDL did not announce, then posted messages, then idle.
 */
#include "platform/ZelWindowSDL.h"

#include <SDL.h>

#include "platform/AsciiCase.h"
#include "platform/ZelKeyMap.h"
#include "platform/ZelUtf.h"

namespace zel {

namespace {

TWindowEvent Event(TWindowEventKind Kind) {
    TWindowEvent e;
    e.Kind = Kind;
    return e;
}

// Each typed character of the Basic Multilingual Plane becomes one key press; the rest is dropped
// by the one UTF-8 rule of the system.
void AppendTextChars(const char* Text, std::vector<TWindowEvent>& Out) {
    ForEachUtf8Char16(Text, [&](char16_t c) {
        TWindowEvent e = Event(TWindowEventKind::KeyPress);
        e.Char = c;
        Out.push_back(e);
    });
}

// An id of 0 on either side matches: a fresh state takes the events of every window, and an event
// tied to no window is let through.
bool ForThisWindow(const TSDLInputState& State, std::uint32_t WindowId) {
    return State.WindowId == 0 || WindowId == 0 || WindowId == State.WindowId;
}

}  // namespace

void TranslateSDLEvent(const SDL_Event& E, std::uint32_t KeyMod, TSDLInputState& State,
                       std::vector<TWindowEvent>& Out) {
    switch (E.type) {
        // A quit event names no window, so it is not filtered by id.
        case SDL_QUIT:
            Out.push_back(Event(TWindowEventKind::Close));
            break;
        case SDL_WINDOWEVENT:
            if (!ForThisWindow(State, E.window.windowID)) break;
            switch (E.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Out.push_back(Event(TWindowEventKind::Activate));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Out.push_back(Event(TWindowEventKind::Deactivate));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Out.push_back(Event(TWindowEventKind::Close));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Out.push_back(Event(TWindowEventKind::Paint));
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    Out.push_back(Event(TWindowEventKind::Moved));
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION: {
            if (!ForThisWindow(State, E.motion.windowID)) break;
            // Motion carries the full button mask, so it replaces the stored one and corrects it
            // if a press or release was missed.
            State.Buttons = E.motion.state;
            State.MouseX = E.motion.x;
            State.MouseY = E.motion.y;
            TWindowEvent m = Event(TWindowEventKind::MouseMove);
            m.Shift = ShiftStateFromSDL(KeyMod, State.Buttons);
            m.X = E.motion.x;
            m.Y = E.motion.y;
            Out.push_back(m);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!ForThisWindow(State, E.button.windowID)) break;
            const auto button = MouseButtonFromSDL(E.button.button);
            // An unmapped button leaves before the mask is touched, so it never shows in a later
            // shift state.
            if (!button) break;
            const bool down = E.type == SDL_MOUSEBUTTONDOWN;
            // The mask changes before the shift state is made, so a press counts its own button as
            // held and a release does not.
            if (down) {
                State.Buttons |= SDLButtonMask(*button);
            } else {
                State.Buttons &= ~SDLButtonMask(*button);
            }
            TWindowEvent m = Event(down ? TWindowEventKind::MouseDown : TWindowEventKind::MouseUp);
            m.Button = *button;
            m.Shift = ShiftStateFromSDL(KeyMod, State.Buttons);
            m.X = E.button.x;
            m.Y = E.button.y;
            // The second click of a pair is a double click: first the click event, then the
            // press with ssDouble.
            if (down && E.button.clicks >= 2 && E.button.clicks % 2 == 0) {
                // SDL keeps counting quick clicks, so clicks 2 and 4 are double clicks while 1 and
                // 3 are plain presses. ssDouble goes on the press only, not on its release.
                Out.push_back(Event(TWindowEventKind::DblClick));
                m.Shift |= ssDouble;
            }
            Out.push_back(m);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (!ForThisWindow(State, E.wheel.windowID)) break;
            const int steps = E.wheel.y;
            // A y of 3 gives three events of +120 and a y of -2 gives two of -120. A purely
            // horizontal turn has y 0, so the loop does not run and the delta goes unused.
            const int delta = steps > 0 ? 120 : -120;
            for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
                TWindowEvent w = Event(TWindowEventKind::MouseWheel);
                w.Shift = ShiftStateFromSDL(KeyMod, State.Buttons);
                w.WheelDelta = delta;
                // The point comes from the last motion event, and is 0, 0 before the first one.
                w.X = State.MouseX;
                w.Y = State.MouseY;
                Out.push_back(w);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!ForThisWindow(State, E.key.windowID)) break;
            const std::uint16_t vk = VirtualKeyFromSDL(E.key.keysym.sym);
            if (vk == 0) break;
            // A key event brings its own modifiers, so KeyMod serves only the mouse events.
            const TShiftState shift = ShiftStateFromSDL(E.key.keysym.mod, State.Buttons);
            TWindowEvent k =
                Event(E.type == SDL_KEYDOWN ? TWindowEventKind::KeyDown : TWindowEventKind::KeyUp);
            k.Key = vk;
            k.Shift = shift;
            Out.push_back(k);
            if (E.type == SDL_KEYDOWN) {
                // The character follows its KeyDown, and 0 means the key makes none. Printable
                // text arrives separately as SDL_TEXTINPUT. Repeats of a held key are not told
                // apart, so each one comes through here again.
                if (const char16_t c = ControlCharFromKey(vk, shift)) {
                    TWindowEvent p = Event(TWindowEventKind::KeyPress);
                    p.Char = c;
                    Out.push_back(p);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (!ForThisWindow(State, E.text.windowID)) break;
            AppendTextChars(E.text.text, Out);
            break;
        default:
            break;
    }
}

TSDLWindow::~TSDLWindow() {
    // The window must go before the video subsystem does; left to the member's own destructor, it
    // would be destroyed after SDL_QuitSubSystem.
    window_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TSDLWindow::Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) {
    ErrorText.clear();
    // A second call keeps the existing window and ignores the new caption and size.
    if (window_) return true;
    // Closing the window is a request to its owner; SDL's quit event then comes only from a
    // signal, so that one close is never reported twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // If only SDL_CreateWindow failed last time, the subsystem is still held, so a retry does not
    // initialise it twice and the destructor releases it once.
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
        // With driver "offscreen" and SDL_VIDEODRIVER unset this fails; with the variable set to
        // "offscreen" it goes on.
        if (invisible && !(wanted && SameText(wanted, driver))) {
            ErrorText = "Cannot open a display: no display is available";
            // Undoes the initialisation above, and the cleared flag keeps the destructor from
            // quitting again and lets a later call start over.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            subsystem_ = false;
            return false;
        }
    }
    window_.reset(SDL_CreateWindow(Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
                                   Height, SDL_WINDOW_HIDDEN));
    if (!window_) {
        ErrorText = std::string("Cannot open a display: ") + SDL_GetError();
        return false;
    }
    width_ = Width;
    height_ = Height;
    // The starting point for DeliverUnannouncedMove, which reports only a position that differs
    // from this one.
    SDL_GetWindowPosition(window_.get(), &seenLeft_, &seenTop_);
    input_.WindowId = SDL_GetWindowID(window_.get());
    SDL_StartTextInput();
    return true;
}

void TSDLWindow::SetCaption(const std::string& Caption) {
    if (window_) SDL_SetWindowTitle(window_.get(), Caption.c_str());
}

std::string TSDLWindow::Caption() const {
    return window_ ? SDL_GetWindowTitle(window_.get()) : std::string();
}

void TSDLWindow::SetStyle(TWindowStyle Style, int Left, int Top) {
    style_ = Style;
    if (!window_) return;
    SDL_SetWindowResizable(window_.get(), SDL_FALSE);
    if (Style == TWindowStyle::FullScreen) {
        SDL_SetWindowBordered(window_.get(), SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(window_.get(), SDL_TRUE);
    } else {
        SDL_SetWindowBordered(window_.get(), SDL_TRUE);
        SDL_SetWindowAlwaysOnTop(window_.get(), SDL_FALSE);
        SDL_SetWindowSize(window_.get(), width_, height_);
        // The seen position is not updated here, so unless the owner reads ClientRect first, the
        // next pass reports this placement as Moved.
        SDL_SetWindowPosition(window_.get(), Left, Top);
    }
}

void TSDLWindow::Show() {
    if (!window_) return;
    SDL_ShowWindow(window_.get());
    SDL_RestoreWindow(window_.get());
    SDL_RaiseWindow(window_.get());
}

void TSDLWindow::Hide() {
    if (window_) SDL_HideWindow(window_.get());
}

void TSDLWindow::Minimise() {
    if (window_) SDL_MinimizeWindow(window_.get());
}

bool TSDLWindow::Visible() const {
    return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_SHOWN) != 0;
}

void TSDLWindow::ShowSystemCursor(bool Show) { SDL_ShowCursor(Show ? SDL_ENABLE : SDL_DISABLE); }

TWindowRect TSDLWindow::ClientRect() const {
    TWindowRect r;
    if (!window_) return r;
    int w = 0, h = 0;
    SDL_GetWindowPosition(window_.get(), &r.Left, &r.Top);
    // Reading the rectangle counts as seeing the move: a position the owner already knows from
    // here is not announced again by DeliverUnannouncedMove.
    seenLeft_ = r.Left;
    seenTop_ = r.Top;
    SDL_GetWindowSize(window_.get(), &w, &h);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    return r;
}

void TSDLWindow::Dispatch(IWindowEvents& Events, const SDL_Event& E) {
    // Notes the position of a move SDL did announce; otherwise DeliverUnannouncedMove would report
    // the same move a second time.
    if (E.type == SDL_WINDOWEVENT && E.window.event == SDL_WINDOWEVENT_MOVED && window_ &&
        E.window.windowID == input_.WindowId)
        SDL_GetWindowPosition(window_.get(), &seenLeft_, &seenTop_);
    translated_.clear();
    TranslateSDLEvent(E, SDL_GetModState(), input_, translated_);
    // Handlers run while translated_ is being walked, so they must not call Pass or Run on this
    // window, as a nested Dispatch would clear it. Terminate does not cut this loop short: a
    // DblClick is still followed by its MouseDown.
    for (const TWindowEvent& w : translated_) DeliverWindowEvent(Events, w);
}

void TSDLWindow::Pass(IWindowEvents& Events, int WaitMs) {
    SDL_Event e;
    // Waiting is allowed only when nothing else is due, since it would hold up idle calls and
    // posted messages. The wait takes one event; the loop below fetches the others.
    if (!idle_ && posted_.empty() && WaitMs != 0) {
        if (SDL_WaitEventTimeout(&e, WaitMs)) Dispatch(Events, e);
    }
    while (!terminated_ && SDL_PollEvent(&e)) Dispatch(Events, e);
    // Runs after the SDL events, so that announced moves have already updated the seen position.
    if (!terminated_) DeliverUnannouncedMove(Events);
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

void TSDLWindow::DeliverUnannouncedMove(IWindowEvents& Events) {
    if (!window_) return;
    int left = 0, top = 0;
    SDL_GetWindowPosition(window_.get(), &left, &top);
    if (left == seenLeft_ && top == seenTop_) return;
    // Stored before the handler runs: if the handler moves the window and reads ClientRect,
    // storing afterwards would put the older position back and cause an extra Moved.
    seenLeft_ = left;
    seenTop_ = top;
    TWindowEvent moved;
    moved.Kind = TWindowEventKind::Moved;
    DeliverWindowEvent(Events, moved);
}

// Terminate takes effect between events or passes, and the flag is never cleared, so a later Run
// returns at once.
void TSDLWindow::Run(IWindowEvents& Events) {
    while (!terminated_) Pass(Events, -1);
}

void TSDLWindow::PumpEvents() { SDL_PumpEvents(); }

}  // namespace zel
