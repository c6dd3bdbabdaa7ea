/*
 * Translates SDL input values into Windows-style ones with functions that keep no state between
 * calls. A key code is tried against the contiguous letter, digit and function-key ranges, then
 * the keypad digits, then a table sorted at compile time. ControlCharFromKey works one step later,
 * on a virtual key and shift state such as the other routines return, so it needs no SDL values.
 */
#include "platform/ZelKeyMap.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include <algorithm>
#include <array>
#include <utility>

namespace zel {

namespace {

// Keys outside the letter, digit and function-key ranges, sorted by SDL key code for a binary
// search. Left and right modifier keys share one code, as the window events report them.
constexpr auto kKeyTable = [] {
    // The array size must cover the entries: one entry too many does not compile, and a spare slot
    // would become the pair 0, 0.
    std::array<std::pair<std::int32_t, std::uint16_t>, 50> t{{
        {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_RETURN, 0x0D},
        {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},       {SDLK_QUOTE, 0xDE},
        {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},
        {SDLK_SLASH, 0xBF},        {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},
        {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD},
        {SDLK_BACKQUOTE, 0xC0},    {SDLK_DELETE, 0x2E},      {SDLK_CAPSLOCK, 0x14},
        {SDLK_PRINTSCREEN, 0x2C},  {SDLK_SCROLLLOCK, 0x91},  {SDLK_PAUSE, 0x13},
        {SDLK_INSERT, 0x2D},       {SDLK_HOME, 0x24},        {SDLK_PAGEUP, 0x21},
        {SDLK_END, 0x23},          {SDLK_PAGEDOWN, 0x22},    {SDLK_RIGHT, 0x27},
        {SDLK_LEFT, 0x25},         {SDLK_DOWN, 0x28},        {SDLK_UP, 0x26},
        {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_KP_DIVIDE, 0x6F},   {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_ENTER, 0x0D},
        {SDLK_KP_PERIOD, 0x6E},    {SDLK_APPLICATION, 0x5D}, {SDLK_KP_COMMA, 0x6C},
        {SDLK_SEPARATOR, 0x6C},    {SDLK_KP_DECIMAL, 0x6E},  {SDLK_LCTRL, 0x11},
        {SDLK_LSHIFT, 0x10},       {SDLK_LALT, 0x12},        {SDLK_LGUI, 0x5B},
        {SDLK_RCTRL, 0x11},        {SDLK_RSHIFT, 0x10},      {SDLK_RALT, 0x12},
        {SDLK_RGUI, 0x5C},         {SDLK_MODE, 0x12},
    }};
    // Sorting here lets the entries above stand in any order; the lookup's binary search relies on
    // it.
    std::sort(t.begin(), t.end());
    return t;
}();

// Keypad digits 0..9 in SDL's order (1..9 first, then 0).
constexpr std::array<std::int32_t, 10> kKeypadDigits{SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                                     SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

}  // namespace

std::uint16_t VirtualKeyFromSDL(std::int32_t sdlKey) {
    // SDL names letter keys by their lower-case ASCII code and virtual keys use upper case: SDLK_c
    // is 'a' + 2 and gives 'C'.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<std::uint16_t>('A' + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return static_cast<std::uint16_t>(sdlKey);
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return static_cast<std::uint16_t>(0x70 + (sdlKey - SDLK_F1));
    // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own. The
    // results do join up: F12 gives 0x7B and F13 gives 0x7C.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F24)
        return static_cast<std::uint16_t>(0x7C + (sdlKey - SDLK_F13));
    // Because SDL puts 0 after 9, the digit comes from the array index and not from a subtraction:
    // SDLK_KP_7 is at index 7 and gives 0x67.
    for (std::size_t i = 0; i < kKeypadDigits.size(); ++i) {
        if (kKeypadDigits[i] == sdlKey) return static_cast<std::uint16_t>(0x60 + i);
    }
    // For a key that is not in the table the search stops at the next larger code or at the end,
    // so both are checked before the entry is used.
    const auto it = std::lower_bound(kKeyTable.begin(), kKeyTable.end(), sdlKey,
                                     [](const auto& entry, std::int32_t key) { return entry.first < key; });
    if (it != kKeyTable.end() && it->first == sdlKey) return it->second;
    return 0;
}

TShiftState ShiftStateFromSDL(std::uint32_t keyMod, std::uint32_t buttonMask) {
    TShiftState s = 0;
    if (keyMod & KMOD_SHIFT) s |= ssShift;
    // The mode key (AltGr) counts as Alt, in line with the table, where SDLK_MODE shares 0x12 with
    // the Alt keys.
    if (keyMod & (KMOD_ALT | KMOD_MODE)) s |= ssAlt;
    if (keyMod & KMOD_CTRL) s |= ssCtrl;
    if (buttonMask & SDL_BUTTON_LMASK) s |= ssLeft;
    if (buttonMask & SDL_BUTTON_RMASK) s |= ssRight;
    if (buttonMask & SDL_BUTTON_MMASK) s |= ssMiddle;
    return s;
}

std::optional<TMouseButton> MouseButtonFromSDL(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return TMouseButton::mbLeft;
        case SDL_BUTTON_RIGHT:
            return TMouseButton::mbRight;
        case SDL_BUTTON_MIDDLE:
            return TMouseButton::mbMiddle;
        default:
            return std::nullopt;
    }
}

std::uint32_t SDLButtonMask(TMouseButton button) {
    switch (button) {
        case TMouseButton::mbLeft:
            return SDL_BUTTON_LMASK;
        case TMouseButton::mbRight:
            return SDL_BUTTON_RMASK;
        case TMouseButton::mbMiddle:
            return SDL_BUTTON_MMASK;
    }
    // Reached only by a value that is none of the enumerators above; an empty mask matches no
    // button.
    return 0;
}

char16_t ControlCharFromKey(std::uint16_t virtualKey, TShiftState shift) {
    // With Alt held a key makes a system character, never a key press.
    if (shift & ssAlt) return 0;
    switch (virtualKey) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
            // These virtual-key codes equal their control characters, so the code itself is the
            // result. Ctrl is not looked at yet: Ctrl+Enter still gives 13.
            return static_cast<char16_t>(virtualKey);
        default:
            break;
    }
    if (shift & ssCtrl) {
        switch (virtualKey) {
            case 'A':
            case 'C':
            case 'V':
            case 'X':
                // The letter's place in the alphabet, counted from 1: 'V' is 86, and 86 - 65 + 1
                // gives 22. Shift makes no difference.
                return static_cast<char16_t>(virtualKey - 'A' + 1);
            default:
                break;
        }
    }
    return 0;
}

}  // namespace zel
