#pragma once
// SDL key codes and mouse state turned into what the window events carry: Windows virtual-key
// codes, shift states and mouse buttons. Plain integers in and out, so that callers need no SDL.
#include <cstdint>
#include <optional>

#include "platform/ZelWindow.h"

namespace zel {

// The virtual-key code of an SDL key code (SDL_Keycode); 0 for a key that has none.
std::uint16_t VirtualKeyFromSDL(std::int32_t sdlKey);

// Shift state from SDL's modifier bits (SDL_Keymod) and its mouse button mask
// (SDL_GetMouseState's result: bit 0 left, bit 1 middle, bit 2 right).
TShiftState ShiftStateFromSDL(std::uint32_t keyMod, std::uint32_t buttonMask);

// The mouse button of an SDL button number (1 left, 2 middle, 3 right); none for the others.
std::optional<TMouseButton> MouseButtonFromSDL(std::uint8_t sdlButton);

// The SDL button mask bit of a button.
std::uint32_t SDLButtonMask(TMouseButton button);

// The control character a key down makes as a key press: Ctrl+A, C, V, X give 1, 3, 22, 24;
// Backspace, Tab, Enter and Escape give 8, 9, 13, 27. 0 otherwise, and always 0 with Alt held.
char16_t ControlCharFromKey(std::uint16_t virtualKey, TShiftState shift);

}  // namespace zel
