/*
 * Checks how SDL input becomes the program's own window events, from single lookups up to whole
 * event sequences. The table tests cover virtual-key codes, shift states, mouse buttons and
 * control characters one value at a time. The sequence tests build SDL events by hand and pass
 * them to Translate, which runs them in order through one TSDLInputState. That state matters
 * because later events depend on earlier ones: a wheel event reports the held buttons and the
 * position left by the mouse events before it. No window or SDL initialisation is needed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ZelKeyMap.h"
#include "platform/ZelWindowSDL.h"

namespace zel {
namespace {

// Several SDL keys may share one code: left and right Shift both give 16, and Enter on the keypad
// gives 13 like Return. The left and right GUI keys stay distinct. A key without a counterpart
// gives 0.
TEST(KeyMapVirtualKeys, Table) {
    // Windows virtual-key codes of the keys.
    const struct {
        SDL_Keycode Key;
        std::uint16_t VirtualKey;
    } cases[] = {
        {SDLK_a, 0x41},         {SDLK_l, 0x4C},
        {SDLK_m, 0x4D},         {SDLK_z, 0x5A},
        {SDLK_0, 0x30},         {SDLK_9, 0x39},
        {SDLK_F1, 0x70},        {SDLK_F2, 0x71},
        {SDLK_F5, 0x74},        {SDLK_F9, 0x78},
        {SDLK_F12, 0x7B},       {SDLK_F13, 0x7C},
        {SDLK_LEFT, 37},        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},
        {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27},      {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},          {SDLK_SPACE, 32},
        {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},        {SDLK_RALT, 18},
        {SDLK_KP_0, 0x60},      {SDLK_KP_5, 0x65},
        {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, 0x6B},   {SDLK_KP_COMMA, 108},
        {SDLK_KP_MINUS, 0x6D},  {SDLK_KP_PERIOD, 0x6E},
        {SDLK_KP_DIVIDE, 0x6F}, {SDLK_INSERT, 0x2D},
        {SDLK_DELETE, 0x2E},    {SDLK_HOME, 0x24},
        {SDLK_END, 0x23},       {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22},  {SDLK_PAUSE, 0x13},
        {SDLK_CAPSLOCK, 0x14},  {SDLK_NUMLOCKCLEAR, 0x90},
        {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},
        {SDLK_COMMA, 0xBC},     {SDLK_MINUS, 0xBD},
        {SDLK_PERIOD, 0xBE},    {SDLK_SLASH, 0xBF},
        {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD},
        {SDLK_QUOTE, 0xDE},     {SDLK_LGUI, 0x5B},
        {SDLK_RGUI, 0x5C},      {SDLK_APPLICATION, 0x5D},
        {SDLK_UNKNOWN, 0},      {SDLK_AUDIOPLAY, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyFromSDL(c.Key), c.VirtualKey) << SDL_GetKeyName(c.Key);
    }
}

// Left and right modifiers fold into one flag, Num Lock and Caps Lock add nothing, and the extra
// X1 button has no flag, so holding it gives 0.
TEST(KeyMapMouseState, ShiftStatesAndButtons) {
    const struct {
        std::uint32_t Mod;
        std::uint32_t Buttons;
        TShiftState Shift;
    } cases[] = {
        {KMOD_NONE, 0, 0},
        {KMOD_LSHIFT, 0, ssShift},
        {KMOD_RSHIFT | KMOD_RCTRL, 0, ssShift | ssCtrl},
        {KMOD_LALT, 0, ssAlt},
        {KMOD_NUM | KMOD_CAPS, 0, 0},
        {KMOD_NONE, SDL_BUTTON_LMASK, ssLeft},
        {KMOD_LCTRL, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, ssCtrl | ssLeft | ssRight},
        {KMOD_NONE, SDL_BUTTON_MMASK, ssMiddle},
        {KMOD_NONE, SDL_BUTTON_X1MASK, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShiftStateFromSDL(c.Mod, c.Buttons), c.Shift) << c.Mod << " " << c.Buttons;
    }
    EXPECT_EQ(MouseButtonFromSDL(SDL_BUTTON_LEFT), TMouseButton::mbLeft);
    EXPECT_EQ(MouseButtonFromSDL(SDL_BUTTON_MIDDLE), TMouseButton::mbMiddle);
    EXPECT_EQ(MouseButtonFromSDL(SDL_BUTTON_RIGHT), TMouseButton::mbRight);
    // The extra buttons have no TMouseButton value, so callers must handle an empty result.
    EXPECT_EQ(MouseButtonFromSDL(SDL_BUTTON_X1), std::nullopt);
}

// Ctrl with A, C, V or X gives the letter's place in the alphabet, so C is 3 and V is 22. Ctrl+B
// gives 0, so this does not hold for every letter. Backspace, Tab, Enter and Escape give their own
// code, also with the Shift or Ctrl tried here. Adding Alt gives 0, both for Ctrl+Alt+C and for
// Alt+Enter.
TEST(KeyMapControlChars, Table) {
    const struct {
        std::uint16_t Key;
        TShiftState Shift;
        char16_t Char;
    } cases[] = {
        {'A', ssCtrl, 1}, {'C', ssCtrl, 3}, {'V', ssCtrl, 22},        {'X', ssCtrl, 24},
        {'B', ssCtrl, 0}, {'A', 0, 0},      {'C', ssCtrl | ssAlt, 0}, {8, 0, 8},
        {9, ssShift, 9},  {13, 0, 13},      {27, ssCtrl, 27},         {13, ssAlt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlCharFromKey(c.Key, c.Shift), c.Char) << c.Key << " " << int(c.Shift);
    }
}

// One state serves the whole sequence, so held buttons and the last position carry over from event
// to event; each call starts afresh. The same mod is passed with every event, as if those
// modifiers were held throughout.
std::vector<TWindowEvent> Translate(const std::vector<SDL_Event>& events, std::uint32_t mod = KMOD_NONE) {
    TSDLInputState state;
    std::vector<TWindowEvent> out;
    for (const SDL_Event& e : events) TranslateSDLEvent(e, mod, state, out);
    return out;
}

// SDL counts clicks in a row in the clicks field, so 2 marks the second press of a double click.
SDL_Event Button(bool down, std::uint8_t button, std::uint8_t clicks, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The buttons are an SDL mask such as SDL_BUTTON_LMASK, not a button number as in Button.
SDL_Event Motion(int x, int y, std::uint32_t buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
}

// Fields not set here, such as WheelDelta, keep their defaults, which the comparison of whole
// events relies on.
TWindowEvent Mouse(TWindowEventKind kind, TMouseButton button, TShiftState shift, int x, int y) {
    TWindowEvent e;
    e.Kind = kind;
    e.Button = button;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    return e;
}

TEST(KeyMapMouseState, HeldButtonsDoubleClickAndWheel) {
    SDL_Event wheelUp{}, wheelDown{};
    wheelUp.type = wheelDown.type = SDL_MOUSEWHEEL;
    // Two notches in one SDL event must come out as two separate events of 120, which is why up
    // stands twice in the expected list.
    wheelUp.wheel.y = 2;
    wheelDown.wheel.y = -1;
    const auto out = Translate(
        {Motion(10, 20, 0), Button(true, SDL_BUTTON_LEFT, 1, 10, 20),
         Button(true, SDL_BUTTON_RIGHT, 1, 11, 20), Motion(12, 21, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
         Button(false, SDL_BUTTON_LEFT, 1, 12, 21), Button(false, SDL_BUTTON_RIGHT, 1, 12, 21),
         Button(true, SDL_BUTTON_LEFT, 2, 12, 21), wheelUp, wheelDown},
        KMOD_LSHIFT);
    using K = TWindowEventKind;
    // Carries nothing but its kind; position and shift state come with the MouseDown that follows
    // it.
    TWindowEvent dbl;
    dbl.Kind = K::DblClick;
    // The wheel events above were given no position or buttons. The expected 12, 21 and ssLeft
    // come from the second left press, which is still held when the wheel turns.
    TWindowEvent up = Mouse(K::MouseWheel, TMouseButton::mbLeft, ssShift | ssLeft, 12, 21);
    up.WheelDelta = 120;
    TWindowEvent down = up;
    down.WheelDelta = -120;
    // The shift state is the one after the event: a press includes its own button and a release no
    // longer does. Pressing right while left is held gives both flags, and releasing left then
    // leaves only ssRight. ssShift runs through all but the double click because of the
    // KMOD_LSHIFT passed in.
    const std::vector<TWindowEvent> expected = {
        Mouse(K::MouseMove, TMouseButton::mbLeft, ssShift, 10, 20),
        Mouse(K::MouseDown, TMouseButton::mbLeft, ssShift | ssLeft, 10, 20),
        Mouse(K::MouseDown, TMouseButton::mbRight, ssShift | ssLeft | ssRight, 11, 20),
        Mouse(K::MouseMove, TMouseButton::mbLeft, ssShift | ssLeft | ssRight, 12, 21),
        Mouse(K::MouseUp, TMouseButton::mbLeft, ssShift | ssRight, 12, 21),
        Mouse(K::MouseUp, TMouseButton::mbRight, ssShift, 12, 21),
        dbl,
        Mouse(K::MouseDown, TMouseButton::mbLeft, ssShift | ssLeft | ssDouble, 12, 21),
        up,
        up,
        down,
    };
    EXPECT_EQ(out, expected);
}

TEST(KeyMapMouseState, KeysTextAndFocus) {
    SDL_Event ctrlC{}, ctrlCUp{}, text{}, gained{}, lost{}, close{};
    ctrlC.type = SDL_KEYDOWN;
    ctrlC.key.keysym.sym = SDLK_c;
    ctrlC.key.keysym.mod = KMOD_LCTRL;
    // Copied after the key and modifier are set, so the release differs from the press only in its
    // type.
    ctrlCUp = ctrlC;
    ctrlCUp.type = SDL_KEYUP;
    text.type = SDL_TEXTINPUT;
    // "a", e acute, the euro sign and a character beyond 16 bits, which is dropped.
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    gained.type = lost.type = close.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // No mod is passed, so the Ctrl expected below can only come from the key event's own
    // keysym.mod.
    const auto out = Translate({ctrlC, ctrlCUp, text, gained, lost, close});
    std::vector<TWindowEventKind> kinds;
    for (const auto& e : out) kinds.push_back(e.Kind);
    using K = TWindowEventKind;
    // Ctrl+C gives a KeyPress between its KeyDown and KeyUp. The text event holds four characters
    // but gives three KeyPress events, one for each that fits in 16 bits. The list must match
    // before out is indexed below.
    ASSERT_EQ(kinds, (std::vector<K>{K::KeyDown, K::KeyPress, K::KeyUp, K::KeyPress, K::KeyPress, K::KeyPress,
                                     K::Activate, K::Deactivate, K::Close}));
    EXPECT_EQ(out[0].Key, 'C');
    EXPECT_EQ(out[0].Shift, ssCtrl);
    // The control character for Ctrl+C, made from the key event itself and not from a text event.
    EXPECT_EQ(out[1].Char, 3);
    EXPECT_EQ(out[2].Key, 'C');
    EXPECT_EQ(out[3].Char, u'a');
    // The UTF-8 bytes C3 A9 decode to one character: 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(out[4].Char, 0xE9);
    EXPECT_EQ(out[5].Char, 0x20AC);
}

}  // namespace
}  // namespace zel
