/*
 * Turns an event record into the matching handler call on the window's owner, so both window
 * classes share one place that decides which fields each kind passes on. They call it directly
 * from their passes: a handler runs to its end before the next event is delivered.
 */
#include "platform/ZelWindow.h"

namespace zel {

// Idle has no kind, because the passes call it themselves. A kind outside the enum calls nothing.
void DeliverWindowEvent(IWindowEvents& events, const TWindowEvent& e) {
    switch (e.Kind) {
        case TWindowEventKind::MouseDown:
            events.MouseDown(e.Button, e.Shift, e.X, e.Y);
            break;
        case TWindowEventKind::MouseMove:
            events.MouseMove(e.Shift, e.X, e.Y);
            break;
        case TWindowEventKind::MouseUp:
            events.MouseUp(e.Button, e.Shift, e.X, e.Y);
            break;
        case TWindowEventKind::DblClick:
            events.DblClick();
            break;
        case TWindowEventKind::MouseWheel:
            events.MouseWheel(e.Shift, e.WheelDelta, e.X, e.Y);
            break;
        case TWindowEventKind::KeyDown:
            events.KeyDown(e.Key, e.Shift);
            break;
        case TWindowEventKind::KeyUp:
            events.KeyUp(e.Key, e.Shift);
            break;
        case TWindowEventKind::KeyPress:
            events.KeyPress(e.Char);
            break;
        case TWindowEventKind::Activate:
            events.Activate();
            break;
        case TWindowEventKind::Deactivate:
            events.Deactivate();
            break;
        case TWindowEventKind::Close:
            events.Close();
            break;
        // A TWindowEvent whose Kind was never set also lands here, as Paint is its default.
        case TWindowEventKind::Paint:
            events.Paint();
            break;
        case TWindowEventKind::Moved:
            events.Moved();
            break;
        case TWindowEventKind::Message:
            events.Message(e.Code);
            break;
    }
}

}  // namespace zel
