#pragma once
// The options window's OK, with the window-mode switch it uses given from outside: the game
// passes the window's ChangeWindowMode, a test a switch that counts.
#include <functional>

#include "game/shell/ZelGameEngine.h"

namespace zel {

// Switches the window mode at most once, to the mode of the full-screen check box, then saves
// the options.
void OptionsWindowOk(TZelGameEngine& Engine, const std::function<void()>& SwitchWindowMode);

}  // namespace zel
