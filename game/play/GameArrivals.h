#pragma once
// What a customer does when a walk ends (entering, sitting, a service's start and end, the cash
// desk, leaving), the payment at the desk, and the standing picture and pose of every person that
// does not walk. The workers' own arrivals are handed on in one place.
#include <cstdint>
#include <string>

#include "game/play/GameConstants.h"
#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;

// Arrival codes of the customers' walks on the shop floor, beside the street's (GamePersons.h).
constexpr std::int32_t kActionStand = 0;
constexpr std::int32_t kActionCashDesk = 4;
constexpr std::int32_t kActionIntoStation = 6;
constexpr std::int32_t kActionOutOfStation = 7;
constexpr std::int32_t kActionSit = 10;
constexpr std::int32_t kActionNoPlace = 12;
constexpr std::int32_t kActionMiniGame = 18;
// The workers' codes: to a station, to a dirty station, back, the bucket, the burger counter,
// the cleaner back from cleaning.
constexpr std::int32_t kActionRellToStation = 3;
constexpr std::int32_t kActionToDirt = 8;
constexpr std::int32_t kActionWorkerBack = 9;
constexpr std::int32_t kActionCleanerBack = 91;

// The arrival action of Person's Action code once its walk is over (Index in Persons, -1 for the
// heroine and the cleaner): a worker's code 2 and the workers' codes go to WorkerArrivalAction;
// the customers' codes 2, 4, 5, 6, 7, 10, 12 and the mini-game's 18 are done here.
void ArrivalAction(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                   tZonesArr& Zones);

// The codes that have an arrival action of their own (every other code stands the person at its
// target zone).
bool HasArrivalAction(std::int32_t Code);

// Who counts as happy at the payment: the customer's own arrival at the desk asks for exactly
// its full hearts, the heroine's arrival for at least them.
enum class THappyRule : std::uint8_t { FullHearts, AtLeastFullHearts };

// The heroine's busy time at the desk: this much for each customer waiting at another queue place,
// and this much for the payment itself.
inline constexpr std::int32_t kDeskWaitPerCustomer = 800;
inline constexpr std::int32_t kDeskPay = 800;
// At a camera the customer's service and the heroine's hold last this many times the station's
// time.
inline constexpr std::int32_t kCameraFactor = 100;

// The payment of Person at cash-desk place Zone (an index of Zones), leaving by exit zone Exit
// along the desk Desk's points; the heroine stays busy until BusyUntil.
void PayAtCashDesk(const TPlay& Play, tPerson& Person, tZonesArr& Zones, std::int32_t Zone, std::int32_t Exit,
                   std::int32_t Desk, TTick BusyUntil, THappyRule Rule);

// A standing person's picture, pose, node and place, and the effect that follows it.
void StandingAndPoses(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                      tZonesArr& Zones);

// The frame of a pose of Frames pictures shown ChangeTime ms each, Elapsed ms after it began:
// |Elapsed div ChangeTime| mod Frames. A ChangeTime of 0 raises the engine error.
std::int32_t PoseFrame(std::int32_t Elapsed, std::int32_t ChangeTime, std::int32_t Frames);

// Sets the level's cup mark Index (the marks grow to hold it).
void SetCupMark(TGame& Game, std::int32_t Index, std::int32_t Value);

// Deletes the customer's wish pictogram from its own effect list and from "Coins" and forgets it.
void DeletePictogram(const TPlay& Play, tPerson& Person);

// Sends a customer who cannot walk where it must off the floor: Line is written and the
// customer stands with action 1, so that the customer tick removes it.
void RemoveStuckCustomer(tPerson& Person, const std::string& Line);

}  // namespace zel
