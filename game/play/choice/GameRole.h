#pragma once
// The role result: what ends a customer's service at a make-up station. The role windows' own
// answers come with those windows; the shop floor's make-up service ends here without one.
#include <cstdint>

#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The role window's result for Button; -1 ends a make-up service without a window: the wish is
// served, its pictogram goes, a customer with hearts left pays the station's price on its bill and
// walks into the station, the heroine starts her next queued job, and play goes on. Failure
// "TZelGameEngine.WSelectRole_BSelect_MouseUp".
void WSelectRole_BSelect_MouseUp(const TPlay& Play, std::int32_t Button, tPersonArr& Persons,
                                 tZonesArr& Zones, std::int32_t PersonIndex, std::int32_t ZoneIndex);

}  // namespace zel
