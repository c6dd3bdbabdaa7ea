#pragma once
// The per-tick step of one person: the walk step while it walks, the arrival action when the walk
// is over, the standing stage otherwise.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// One step of Person, at Index in Persons (-1 for the heroine and the cleaner), with the zone list
// Zones. A failure writes "TGame.SetPersPos (<Picture>, ...) Ex=<code>", code being the arrival
// code being handled, 0 while standing, -1 before either began.
void SetPersPos(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                tZonesArr& Zones);

// The step's error line for Person while it handles the arrival code Code.
std::string SetPersPosLine(const tPerson& Person, std::int32_t Code);

// The arrival of a finished walk by the person's Action: standing at the target zone for the codes
// that have no action of their own (0, 1 and the unlisted ones), the arrival actions otherwise.
void ArriveAfterWalk(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                     tZonesArr& Zones, const TPoints& Nodes);

// Standing at the target zone: the person's node becomes the zone's (the heroine's node for the
// heroine), it is placed there and its walk is over.
void StandAtTargetZone(const TPlay& Play, tPerson& Person, const tZonesArr& Zones, const TPoints& Nodes);

// Places the person on its CurrentNode when that lies in Nodes.
void PlacePers(tPerson& Person, const TPoints& Nodes);

}  // namespace zel
