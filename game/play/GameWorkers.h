#pragma once
// The heroine and the cleaner: the heroine's queue of clicked zones and how she starts each job,
// the workers' arrival actions, the cleaner's plan of her next job, and the drawing of the queue
// marks, the two workers and the bucket. Both workers walk the worker graph.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GameArrivals.h"
#include "game/play/GamePersons.h"
#include "game/play/GameRecords.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;

// The arrival codes of the workers' walks beside those of GameArrivals.h: the bucket place and
// the burger counter.
inline constexpr std::int32_t kActionTakeBucket = 19;
inline constexpr std::int32_t kActionPutBucket = 20;
inline constexpr std::int32_t kActionTakeBurger = 21;
inline constexpr std::int32_t kActionPutBurger = 22;

// The zone ID of the bucket place, which is also the upgrade that brings the bucket.
inline constexpr std::int32_t kVedroZoneID = 251;

// ---- The queue --------------------------------------------------------------------------------

// The heroine's queue the operations work on: the demo's in the state PlayDemo, else the shop's.
tRellActionList& CurrentRellActions(TGame& Game);
// Appends a job: the click point and the zone index.
void PushRellAction(tRellActionList& List, TPoint Click, std::int32_t Zone);
// Removes the head, moving every later entry down; an empty list stays empty.
void PopRellAction(tRellActionList& List);
// The pop of a worker's arrival: the head goes only when it names the zone she arrived at (its
// zone of Zones has the ID ZoneID), so that a job queued for another zone is never lost. True
// when the head went.
bool PopArrivedRellAction(tRellActionList& List, const tZonesArr& Zones, std::int32_t ZoneID);

// ---- Jobs -------------------------------------------------------------------------------------

// Starts the heroine's walk to zone ZoneIndex of the shop's zones: to the burger counter, the
// bucket, a dirty station inside, or in front of a station or the desk. While a timed service
// holds her she stops and the job waits for the timer.
void ActionRell(const TPlay& Play, std::int32_t ZoneIndex);
// The same for the heroine of a demo on the demo's zones and graph, without the timers, the
// burger and the bucket.
void ActionRellDemo(const TPlay& Play, std::int32_t ZoneIndex);

// Plans the cleaner's next job: the dirty station that has waited longest and that nobody cleans
// or holds, else the walk home. Nothing while she walks, cleans, or no cleaner is hired.
void GenerateCharLadyPath(const TPlay& Play);

// True when a cleaner of any hire level is on duty.
bool CleanerOnDuty(const tPerson& Worker);
// How long the worker cleans a station, in ms: the heroine 1500, the cleaner by her type
// ("Charlady" 3000, "CharladyO" 2400, "CharladyOO" 2100; the highest level she is hired at).
std::int32_t CleaningTime(const tPerson& Worker);
// The cleaning effect's file for the worker at a station of that kind; empty for a kind that has
// none.
std::string CleaningEffect(const tPerson& Worker, tZoneTypes StationType);

// The hearts after a gain of Gain, capped at Cap; hearts already above the cap stay.
std::int32_t HeartsAfterGain(std::int32_t Hearts, std::int32_t Gain, std::int32_t Cap);

// The arrival action of a worker's finished walk by its Action (codes 2, 3, 8, 9, 19 to 22 and
// 91), Persons being the customers of the scene and Zones its zones; Index is -1.
void WorkerArrivalAction(const TPlay& Play, tPerson& Worker, tPersonArr& Persons, std::int32_t Index,
                         tZonesArr& Zones);

// ---- Drawing ----------------------------------------------------------------------------------

// The numbered marks of the heroine's queue, and cup 2 when three or more are shown.
void DrawRellActionList(const TPlay& Play, const std::string& Surface);
// The heroine (a copy of her record) with her shadow and her trays.
void DrawRell(const TPlay& Play, const std::string& Surface, tPerson Heroine);
// The cleaner, when one is on duty.
void DrawCharLady(const TPlay& Play, const std::string& Surface);
// The bucket, at its place or over the worker who carries it.
void DrawVedro(const TPlay& Play, const std::string& Surface);

}  // namespace zel
