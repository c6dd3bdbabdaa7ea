#pragma once
// The main window and its input events, shaped like the window events the game handles: mouse
// down, move and up with the button and the shift state (held buttons included), double click,
// wheel in steps of 120, key down and up with Windows virtual-key codes, key press characters,
// activate, deactivate, close, paint and move. The idle loop calls the owner once per pass.
#include <cstdint>
#include <string>

namespace zel {

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Bit set of the keys and buttons held during an event.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

// Windows virtual-key codes the layer itself needs.
constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_ESCAPE = 27;

// Window rectangle; Right and Bottom are one past the last pixel.
struct TWindowRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TWindowRect&) const = default;
};

// Window style: full screen has no border and stays on top; a window has a single border, a
// system menu and a minimise box. Both are black behind the frame.
enum class TWindowStyle : std::uint8_t { Windowed, FullScreen };

// What the window reports to its owner. Every handler has an empty default.
class IWindowEvents {
public:
    virtual ~IWindowEvents() = default;
    // Points are client pixels. A double click arrives as DblClick, then MouseDown with ssDouble.
    virtual void MouseDown(TMouseButton, TShiftState, int /*X*/, int /*Y*/) {}
    virtual void MouseMove(TShiftState, int /*X*/, int /*Y*/) {}
    virtual void MouseUp(TMouseButton, TShiftState, int /*X*/, int /*Y*/) {}
    virtual void DblClick() {}
    // One call per wheel step: +120 away from the user, -120 towards; the point is the mouse.
    virtual void MouseWheel(TShiftState, int /*WheelDelta*/, int /*X*/, int /*Y*/) {}
    virtual void KeyDown(std::uint16_t /*Key*/, TShiftState) {}
    virtual void KeyUp(std::uint16_t /*Key*/, TShiftState) {}
    // A typed character as a UTF-16 code unit; control characters 1, 3, 22, 24 (Ctrl+A, C, V, X)
    // and 8, 9, 13, 27 (Backspace, Tab, Enter, Escape) come from the keys themselves.
    virtual void KeyPress(char16_t /*Key*/) {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The user asked to close the window; the owner ends the loop with Terminate when it agrees.
    virtual void Close() {}
    virtual void Paint() {}
    virtual void Moved() {}
    // A code given to Post, delivered from the loop.
    virtual void Message(int /*Code*/) {}
    // Once per pass of the loop while the idle handler is on.
    virtual void Idle() {}
};

// One event as the window delivers it; the fields that its kind does not use stay at 0.
enum class TWindowEventKind : std::uint8_t {
    MouseDown,
    MouseMove,
    MouseUp,
    DblClick,
    MouseWheel,
    KeyDown,
    KeyUp,
    KeyPress,
    Activate,
    Deactivate,
    Close,
    Paint,
    Moved,
    Message,
};

struct TWindowEvent {
    TWindowEventKind Kind = TWindowEventKind::Paint;
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;
    int WheelDelta = 0;
    std::uint16_t Key = 0;
    char16_t Char = 0;
    int Code = 0;
    bool operator==(const TWindowEvent&) const = default;
};

// Calls the handler of the event's kind.
void DeliverWindowEvent(IWindowEvents& events, const TWindowEvent& e);

class IWindow {
public:
    virtual ~IWindow() = default;
    // Creates the hidden window with a client area of Width x Height. False with a clear error
    // text when there is no display to open it on.
    virtual bool Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) = 0;
    // Caption text in UTF-8.
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual std::string Caption() const = 0;
    // Window style; Left and Top place the window's client area in window style.
    virtual void SetStyle(TWindowStyle Style, int Left, int Top) = 0;
    virtual TWindowStyle Style() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Minimise() = 0;
    virtual bool Visible() const = 0;
    virtual void ShowSystemCursor(bool Show) = 0;
    // The client area in screen coordinates.
    virtual TWindowRect ClientRect() const = 0;
    // While on, the loop calls Idle once per pass and does not wait for events.
    virtual void SetIdle(bool On) = 0;
    virtual bool IdleOn() const = 0;
    // Queues a message for the loop (delivered after the events already waiting).
    virtual void Post(int Code) = 0;
    // Handles events, posted messages and idle passes until Terminate. While the idle handler is
    // off it waits for an event without using the processor.
    virtual void Run(IWindowEvents& Events) = 0;
    // Lets the desktop's window system hand over what it has waiting, so that a loop that does not
    // return to Run still counts as responsive; the events stay queued for Run, unhandled.
    virtual void PumpEvents() = 0;
    virtual void Terminate() = 0;
    virtual bool Terminated() const = 0;
};

}  // namespace zel
