// The window's events, handed to the game window's operations. The window itself is the sender of
// its input events; it is no widget, so the sender passed on is none.
#include "game/shell/ZelGameEngine.h"

namespace zel {

void TZelGameEngine::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FormMouseDown(nullptr, Button, Shift, X, Y);
}

void TZelGameEngine::MouseMove(TShiftState Shift, int X, int Y) { FormMouseMove(nullptr, Shift, X, Y); }

void TZelGameEngine::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FormMouseUp(nullptr, Button, Shift, X, Y);
}

void TZelGameEngine::DblClick() { FormDblClick(nullptr); }

void TZelGameEngine::MouseWheel(TShiftState Shift, int Delta, int X, int Y) {
    bool handled = false;
    FormMouseWheel(nullptr, Shift, Delta, TPoint{X, Y}, handled);
}

void TZelGameEngine::KeyDown(std::uint16_t Key, TShiftState Shift) { FormKeyDown(nullptr, Key, Shift); }

void TZelGameEngine::KeyUp(std::uint16_t Key, TShiftState Shift) { FormKeyUp(nullptr, Key, Shift); }

void TZelGameEngine::KeyPress(char16_t Key) { FormKeyPress(nullptr, Key); }

// The first activation is the window's own (it starts the game); later ones are the
// application's coming back to the front.
void TZelGameEngine::Activate() {
    WindowActive = true;
    if (!FirstActivationDone)
        FormActivate();
    else
        AppActivate();
}

void TZelGameEngine::Deactivate() {
    WindowActive = false;
    AppDeactivate();
}

void TZelGameEngine::Close() {
    FormClose();
    if (Platform.Window) Platform.Window->Terminate();
}

void TZelGameEngine::Paint() { FormPaint(); }

void TZelGameEngine::Moved() { WMMove(); }

void TZelGameEngine::Message(int Code) { AppMessage(Code); }

void TZelGameEngine::Idle() {
    bool done = false;
    AppIdle(done);
}

}  // namespace zel
