#pragma once
// Putting the carried customers down: the first on the station under the carried picture, the
// others on further free stations of its kind (a combo, with its hearts, effects and counters);
// what finds no station goes back where it stood. The right button puts everything back and
// empties the heroine's queue but for the burger counter's jobs.
#include <cstdint>

#include "core/SFunctions.h"
#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The left release in the shop, also run by a press that picks nothing up while customers are
// carried. Failure "TGame.LeftUpInGame <DragPers1> <DragPers2> <DragPers3>": the carry stays as
// far as it got.
void LeftUpInGame(const TPlay& Play);
// The right press in the shop. Failure "TGame.RightMouseDownInGame".
void RightMouseDownInGame(const TPlay& Play);

// Does the middle third of carried customer Person's picture touch station Zone (its click
// rectangle 15 px in on every side)? Failure "TGame.CanDropPerson (<zone>, <customer>)": false.
bool CanDropPerson(const TPlay& Play, std::int32_t Zone, std::int32_t Person, tPersonArr& Persons,
                   tZonesArr& Zones);
// The same with the pointer at Mouse.
bool CanDropPersonAt(const TPlay& Play, std::int32_t Zone, std::int32_t Person, tPersonArr& Persons,
                     tZonesArr& Zones, TPoint Mouse);

// The station the carried customers go to when the pointer is at Mouse: the first active clean
// one whose kind is the group's that takes the first or second carried customer under the middle
// of its picture; -1 when none.
std::int32_t DropTargetAt(const TPlay& Play, TPoint Mouse);

// Another free clean active station of zone A's kind, not Except: upward from A first, then
// downward; with CheckVip a VIP station only for IsVip. -1 when none. Failure
// "TGame.GetZoneNear (<a>)": -1.
std::int32_t GetZoneNear(const TPlay& Play, std::int32_t A, std::int32_t Except, bool CheckVip,
                         std::uint8_t IsVip);

// Every carried customer back where it stands, its pictogram shown again, and the marks removed;
// with Tutorial the tutorial's steps and hints of a left release.
void PutBackCarried(const TPlay& Play, bool Tutorial);

}  // namespace zel
