#pragma once
// The player's hands on the shop floor: the left press picks customers up (a pair whole, a group
// of up to three with one wish), sends the heroine to a waiting customer's or a clicked station,
// or spends a discount coupon; and the questions the drawing asks about what the mouse would take.
// The carried customers stay in their places in the persons; only their drawing follows the mouse.
// Putting them down, the combos and the right button's cancel are in FloorDrop.h.
#include <cstdint>

#include "core/SFunctions.h"
#include "game/play/GamePersons.h"
#include "game/play/GameRecords.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;

// Zones some tutorial steps name: the two seats of the first boutique and of the later ones, and
// the first boutique's station that its first level keeps out of reach.
inline constexpr std::int32_t kFirstSeatID = 1;
inline constexpr std::int32_t kFirstSeatLaterID = 51;
inline constexpr std::int32_t kSecondSeatID = 2;
inline constexpr std::int32_t kSecondSeatLaterID = 52;
inline constexpr std::int32_t kFirstLevelLockedZoneID = 104;

// The press point: the last point the mouse moved to.
TPoint PressPoint(const TPlay& Play);

// Customer Index is one the player carries.
bool IsCarried(const TGame& Game, std::int32_t Index);

// May a press at Mouse on customer Index queue the heroine at the customer's station? The mouse's
// own point in the form without it. Failure "TGame.CanClickOnPerson": false.
bool CanClickOnPersonAt(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Index,
                        TPoint Mouse);
bool CanClickOnPerson(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Index);

// May customer Index be picked up by a press at Mouse now: alone while nothing is carried, or into
// the carried group when its body touches the carried picture and its wish fits. A true result
// writes the hint "TGame.CanTakePerson result=true". Failure "TGame.CanTakePerson (<i>)": false.
bool CanTakePersonAt(const TPlay& Play, std::int32_t Index, TPoint Mouse);
bool CanTakePerson(const TPlay& Play, std::int32_t Index);

// Where carried customer Index is drawn about the mouse (the demo's pointer in a demo): the whole
// picture, 25 px right of and below the pointer, and its middle third. On failure
// ("TGame.GetPersonRect (<i>)") the rectangles keep what was computed.
void GetPersonRect(const TPlay& Play, std::int32_t Index, const tPersonArr& Persons, TRect& Full,
                   TRect& Inner);
void GetPersonRectAt(const TPlay& Play, std::int32_t Index, const tPersonArr& Persons, TPoint Mouse,
                     TRect& Full, TRect& Inner);

// May customer Person be put on zone Zone? Failure "CheckZoneAndPerson()": false.
bool CheckZoneAndPerson(const TPlay& Play, tZonesArr& Zones, tPersonArr& Persons, std::int32_t Zone,
                        std::int32_t Person);

// The booth or make-up station nearest to the camera's point while a zone is dragged, -1 when
// none. Failure "TGame.GetZoneForKamera ()": -1.
std::int32_t GetZoneForKamera(const TPlay& Play, TKamera Camera);

// The left press in the shop at the press point. Failure "TGame.LeftMouseDownInGame".
void LeftMouseDownInGame(const TPlay& Play);
// The mouse moved while customers are carried: each customer is asked whether it could join.
// Failure "TGame.MouseMoveInGame".
void MouseMoveInGame(const TPlay& Play);

// Marks the stations a carried customer alone, or the carried group, can go to; removes the marks.
void MarkSingleTargets(const TPlay& Play);
void MarkGroupTargets(const TPlay& Play);
void RemoveTargetMarks(const TPlay& Play);

}  // namespace zel
