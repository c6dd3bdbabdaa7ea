#pragma once
// The choice windows' operations that the built code calls and later work builds: each writes
// "TGame.<name> - not there yet" once per run and does nothing else (GameCallsToCome.h).
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The choice windows' places: the browse and carousel windows' moving pictures (Mode 0 at the
// opening, 1 for the browse window), the podium's thumbnails, and the podium's outfits.
void FillPosInMove(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Person,
                   std::int32_t Zone, std::int32_t Mode);
void FillPosInSelect2(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Person,
                      std::int32_t Zone);
void FillSelectOutfits(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Person,
                       std::int32_t Zone);
// The burger window of the burger station Zone.
void ShowSelectBurger(const TPlay& Play, std::int32_t Zone);
// The burger window filled for the level.
void FillBurger(const TPlay& Play);
// The burger of the ingredient indexes Items drawn onto Surface at (X, Y) in view View.
void DrawBurger(const TPlay& Play, const std::string& Surface, std::int32_t Flag, std::int32_t X,
                std::int32_t Y, const TIntegers& Items, std::int32_t View);
// The scheduled labels due by Now made visible.
void TickShowInterfaceObjects(const TPlay& Play, TTick Now);

}  // namespace zel
