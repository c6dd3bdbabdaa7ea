#pragma once
// What the online client reads of the game (the current player, the local high scores), over the
// game window's players holder and game object.
#include <memory>

#include "core/ZelGameServices.h"

namespace zel {

class TZelGameEngine;

// Reads the window's members on every call: before the game object or the players exist it gives
// an empty player and an empty list.
std::unique_ptr<IZelGameServices> CreateGameServices(TZelGameEngine& Engine);

}  // namespace zel
