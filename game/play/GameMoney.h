#pragma once
// Money entering the running level.
#include <cstdint>

#include "game/play/Play.h"

namespace zel {

// Adds Amount to the level's revenue and shows it on the panel's labels. Failure
// "TGame.AddMoney (<Amount>)".
void AddMoney(const TPlay& Play, std::int32_t Amount);

}  // namespace zel
