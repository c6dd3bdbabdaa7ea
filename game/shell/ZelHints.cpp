// The close buttons of the two hint windows: each closes the window on top of the modal stack.
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

void CloseTopWindow(TZelGameEngine& E) { E.Host.Widgets().HideTopModal(); }

}  // namespace

void PublishHintHandlers(TGameHandlerBuilder& B) {
    B.Method("WHint_BeforeVitrina_BClose_MouseUp", &CloseTopWindow)
        .Method("WHint_OnTitle_BClose_MouseUp", &CloseTopWindow);
}

}  // namespace zel
