/*
 * Keeps clipboard text either in memory or in SDL, converting between UTF-16 and SDL's UTF-8. Both
 * GetText methods clear Text first, so a failure never leaves old text behind.
 */
#include "platform/ZelClipboard.h"

#include <SDL.h>

#include "platform/ZelUtf.h"

namespace zel {

bool TMemoryClipboard::GetText(std::u16string& Text) {
    Text.clear();
    if (Busy || !HasText) return false;
    Text = Held;
    return true;
}

bool TMemoryClipboard::SetText(std::u16string_view Text) {
    if (Busy) return false;
    Held = Text;
    HasText = true;
    return true;
}

bool TSDLClipboard::GetText(std::u16string& Text) {
    Text.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return false;
    Text = Utf8ToUtf16(utf8);
    // SDL allocated this copy and must free it, after the conversion has read it.
    SDL_free(utf8);
    return true;
}

bool TSDLClipboard::SetText(std::u16string_view Text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(Utf16ToUtf8(Text).c_str()) == 0;
}

}  // namespace zel
