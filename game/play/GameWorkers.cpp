// The heroine's queue and jobs, the workers' arrival actions and the cleaner's plan.
#include "game/play/GameWorkers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GamePersPos.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"

namespace zel {

namespace {

constexpr const char* kDemoList = "Demo";

// Cleaning times, in ms.
constexpr std::int32_t kRellCleaning = 1500;
// CleaningTime chooses among these by the worker's flags.
constexpr std::int32_t kCharladyCleaning = 3000;
constexpr std::int32_t kCharladyOCleaning = 2400;
constexpr std::int32_t kCharladyOOCleaning = 2100;
// The cleaning effect is centred on the station, 60 x 60 about its middle.
constexpr std::int32_t kCleaningHalf = 30;

// The morning: the four ceiling lights come on this far apart.
constexpr std::int32_t kLightStep = 500;

// The heroine's timed services: the camera holds her kCameraFactor times the zone's time, the
// photo its time and this much more (the photo window ends it).
constexpr std::int32_t kPhotoHold = 200000;
// The make-up effect stands this far right of the station's picture.
constexpr std::int32_t kMakeupShiftX = 30;

// The burger's "luck" sound comes this much after the delivery, and the heart with it.
constexpr std::int32_t kLuckDelay = 500;

// Tutorial steps met here.
constexpr std::int32_t kStepAtDesk = 11;
constexpr std::int32_t kStepBucketTaken = 104;
constexpr std::int32_t kBucketHint = 17;

// A station of one of these kinds is served by RellAtZone itself; any other kind takes its
// cash-desk branch.
constexpr std::array<tZoneTypes, 12> kServiceStations{ztKabinka, ztFootWears, ztHat,    ztMakeUp,
                                                      ztFoto,    ztGlass,     ztGlove,  ztBiju,
                                                      ztBags,    ztPreview,   ztKamera, ztBurger};
// The same kinds without ztBurger, since a burger wish keeps its pictogram and its wait until
// DeliverBurger ends them.
constexpr std::array<tZoneTypes, 11> kStationWishes{
    ztKabinka, ztFootWears, ztHat, ztMakeUp, ztFoto, ztGlass, ztGlove, ztBiju, ztBags, ztPreview, ztKamera};

template <std::size_t N>
bool OneOf(tZoneTypes Type, const std::array<tZoneTypes, N>& Kinds) {
    return std::find(Kinds.begin(), Kinds.end(), Type) != Kinds.end();
}

bool IsDemo(const TGame& Game) { return Game.Shell.GameState == TGameState::PlayDemo; }

// Walks, jobs and services here are stamped with the frame's tick. The delayed sound in
// GainFloatingHeart is the one place that uses the system tick.
TTick Now(const TPlay& Play) { return Play.Host.Time().FrameTick(); }

void Trace(const TPlay& Play, std::string_view Event, std::initializer_list<TTraceField> Fields) {
    IGameTrace* trace = Play.Host.Trace();
    if (!trace || !trace->TraceOn()) return;
    TraceEvent(trace, Now(Play), Play.Game, Event, Fields);
}

// The index of the first zone of Zones with that ID, -1 when none.
std::int32_t ZoneIndexOfID(const tZonesArr& Zones, std::int32_t ID) {
    // IDs and indexes are different numbers: a person's TargetZone holds an ID, a queue entry's
    // Zone an index. Callers that pass the result to At rely on it to refuse -1.
    for (std::size_t i = 0; i < Zones.size(); ++i)
        if (Zones[i].ID == ID) return static_cast<std::int32_t>(i);
    return -1;
}

const TWalkGraph& WorkerGraph(const TGame& Game) { return Game.CurrentGraph(TWalkGraphKind::Rell); }

// The PosRell node of the zone with that ID; raises when there is no such zone.
std::int32_t RellNodeOfZoneID(const TGame& Game, std::int32_t ID) {
    return At(Game.CurrentZones(), Game.GetZoneByID(ID)).PosRell;
}

// Starts the job at the head of the current queue, the demo's heroine's in a demo. False when the
// queue is empty.
bool StartNextJob(const TPlay& Play) {
    // The entry stays at the head while she walks and is popped on arrival. A caller that has
    // finished a job must pop it first, or she is sent to the same zone again.
    const tRellActionList& queue = CurrentRellActions(Play.Game);
    if (queue.empty()) return false;
    const std::int32_t zone = queue.front().Zone;
    if (IsDemo(Play.Game))
        ActionRellDemo(Play, zone);
    else
        ActionRell(Play, zone);
    return true;
}

// The pop of an arrival at the zone with ID ZoneID, traced when the head went.
void PopOnArrival(const TPlay& Play, std::int32_t ZoneID) {
    tRellActionList& queue = CurrentRellActions(Play.Game);
    // An arrival elsewhere, such as at her waiting place, leaves the queue as it is. The trace
    // counts the entries after the pop.
    if (PopArrivedRellAction(queue, Play.Game.CurrentZones(), ZoneID))
        Trace(Play, "pop",
              {{"zone", IntToStr(ZoneID)}, {"left", IntToStr(static_cast<std::int64_t>(queue.size()))}});
}

// A walk from From to To can start on Graph: the nodes are the same, or a route joins them.
bool HasRoute(const TWalkGraph& Graph, std::int32_t From, std::int32_t To) {
    // For equal nodes the search succeeds with an empty route, which the test at the end would
    // take for a failure.
    if (From == To) return true;
    TPoints route;
    TPoints current;
    TIntegers used;
    std::int32_t length = 0;
    // Searches into local lists, so asking for a route leaves the worker's own path and walk
    // fields untouched.
    GetPathGo(route, current, used, From, To, length, Graph, {});
    return !route.empty();
}

// A start of 0 is unarmed, so the end of a pause does not turn it into a time.
void Stop(tPerson& Person) {
    Person.Walking = 0;
    Person.WalkStart = 0;
}

void TraceJob(const TPlay& Play, const tPerson& Heroine) {
    // Called after the walk is set up, as it reads the new TargetZone and Action.
    Trace(Play, "job", {{"zone", IntToStr(Heroine.TargetZone)}, {"action", IntToStr(Heroine.Action)}});
}

// Steps 2, 5, 6 and 7 of starting a job, shared by the shop's and the demo's heroine.
void WalkToStation(const TPlay& Play, tPerson& Heroine, const tZonesArr& Zones, const TWalkGraph& Graph,
                   std::int32_t From, std::int32_t ZoneIndex) {
    // A dirty, free station is entered at PosRellIn to be cleaned. One that is dirty but still
    // occupied is approached from the front, at PosRell, for the customer in it.
    const TZones& zone = At(Zones, ZoneIndex);
    if (zone.Dirty && !zone.Busy)
        MovePers(Play, Heroine, From, zone.PosRellIn, zone.ID, Graph, 1, kActionToDirt, {}, {}, 0);
    else
        MovePers(Play, Heroine, From, zone.PosRell, zone.ID, Graph, 1, kActionRellToStation, {}, {}, 0);
    // Someone waiting at a cash place comes before cleaning: if the desk was dirty and free, the
    // action just set was the cleaning one, and this makes the arrival serve instead. The route
    // already found stays.
    if (zone.ZoneType == ztKassa && std::any_of(Zones.begin(), Zones.end(), [](const TZones& Z) {
            return Z.ZoneType == ztKassa && Z.Active && Z.Busy;
        }))
        Heroine.Action = kActionRellToStation;
    Heroine.IdleSince = 0;
}

tPerson* PartnerOf(tPersonArr& Persons, const tPerson& Customer) {
    // Gives null for a single customer and for a partner index outside the list, so the caller has
    // to test the result.
    if (!Customer.Pair || Customer.Partner < 0 ||
        static_cast<std::size_t>(Customer.Partner) >= Persons.size())
        return nullptr;
    return &Persons[static_cast<std::size_t>(Customer.Partner)];
}

// The customer at a station whose wish the heroine takes: pictograms and the pair's heart go.
void TakeStationWish(const TPlay& Play, tPerson& Customer, tPersonArr& Persons) {
    // Both partners stop waiting, though the heroine came to one of them; otherwise a later
    // arrival at the partner's station would serve the same wish again.
    DeletePictogram(Play, Customer);
    Customer.WaitsRell = 0;
    tPerson* partner = PartnerOf(Persons, Customer);
    if (!partner) return;
    DeletePictogram(Play, *partner);
    partner->WaitsRell = 0;
    // The pair's heart is stored with its leader, whichever of the two she serves. If neither is
    // marked as leader, no effect is deleted.
    const tPerson& leader = Customer.PairLeader ? Customer : *partner;
    if (leader.PairLeader) Play.Host.Effects().Delete(kParaEffectList, leader.PairEffect);
}

// The delivered burger matches the customer's order: the same items in the same order.
bool BurgerMatches(const TGame& Game, const tPerson& Customer) {
    return Customer.BurgerOrder == Game.Choice.Trays[0].Items;
}

void DeliverBurger(const TPlay& Play, tPerson& Heroine, tPerson& Customer) {
    TGame& game = Play.Game;
    DeletePictogram(Play, Customer);
    // The wish from before the order comes back whether or not the burger is right; a wrong one
    // costs the customer just the heart.
    Customer.Wish = Customer.SavedWish;
    Customer.WaitsRell = 0;
    const bool matches = BurgerMatches(game, Customer);
    Heroine.BurgerTaken = 0;
    Heroine.CarriesBurger = 0;
    if (matches) GainFloatingHeart(Play, Customer);
}

// The item-choice window for the customer at station ZoneIndex, and the timed services that hold
// the heroine.
void ScheduleChoice(const TPlay& Play, tPerson& Heroine, tPerson& Customer, std::int32_t CustomerIndex,
                    const TZones& Zone, std::int32_t ZoneIndex) {
    TGame& game = Play.Game;
    const TTick now = Now(Play);
    // The demo keeps its own selection, so a choice made there does not overwrite the one in the
    // shop.
    if (IsDemo(game)) {
        game.Demo.DemoSelectPerson = CustomerIndex;
        game.Demo.DemoSelectZone = ZoneIndex;
        game.Demo.DemoSelectTime = now;
    } else {
        game.Floor.SelectPerson = CustomerIndex;
        game.Floor.SelectZone = ZoneIndex;
        game.Floor.SelectTime = now;
    }
    switch (Zone.ZoneType) {
        case ztMakeUp:
            // Until this tick ActionRell stops her instead of starting a job.
            Heroine.BusyUntil = AddTicks(now, Zone.PersInZoneTime);
            // The station's index in the name keeps the effects of two make-up stations apart.
            Heroine.ServiceEffect = "efMakeup" + IntToStr(ZoneIndex);
            Play.Host.Effects().Add(kCoinsList, Heroine.ServiceEffect, "efMakeup2.xml", now,
                                    {Zone.PosPicture.X + kMakeupShiftX, Zone.PosPicture.Y});
            break;
        case ztKamera:
        case ztFoto: {
            // The customer steps inside the station. TargetZone is passed on unchanged, so the
            // customer still belongs to it.
            MovePers(Play, Customer, Zone.PosPers, Zone.PosPersIn, Customer.TargetZone,
                     game.CurrentGraph(TWalkGraphKind::In), 1, 6, {}, {}, 0);
            // Worked out in 64 bits and clamped afterwards, so a long zone time cannot overflow. A
            // photo station with a time of 5000 holds her for 205000 ms.
            const std::int64_t hold = Zone.ZoneType == ztKamera
                                          ? static_cast<std::int64_t>(Zone.PersInZoneTime) * kCameraFactor
                                          : static_cast<std::int64_t>(Zone.PersInZoneTime) + kPhotoHold;
            Heroine.CameraUntil = AddTicks(now, ClampToInt32(hold));
            // Takes back the shop's selection time set above; the person and the zone stay noted.
            game.Floor.SelectTime = 0;
            break;
        }
        default:
            break;
    }
}

// The customers at the cash-desk places: the first one standing at a place, in zone order, pays;
// the heroine is busy for the payment and for every customer at the places behind the desk.
void ServeAtDesk(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones) {
    const TGame& game = Play.Game;
    // The first cash zone in the list is the desk itself, and the other zones of that type are the
    // places behind it, so the order of the zones matters.
    const std::int32_t desk = FirstZoneOfType(Zones, ztKassa);
    const std::int32_t exit = FirstZoneOfType(Zones, ztInSideOut);
    std::int64_t behind = 0;
    for (const tPerson& p : Persons) {
        const std::int32_t zone = game.GetZoneByID(p.TargetZone);
        // TargetZone is set when a walk starts, so customers still on their way to a place behind
        // the desk count as well. Those at the desk itself do not: with two behind it the time is
        // twice kDeskWaitPerCustomer plus kDeskPay.
        if (zone >= 0 && zone != desk && At(Zones, zone).ZoneType == ztKassa) ++behind;
    }
    const TTick busy = AddTicks(Now(Play), ClampToInt32(behind * kDeskWaitPerCustomer + kDeskPay));
    // Zones form the outer loop, so the place nearest the front of the zone list decides who pays,
    // not the order in which the customers stand in Persons.
    for (std::size_t k = 0; k < Zones.size(); ++k) {
        if (Zones[k].ZoneType != ztKassa) continue;
        for (tPerson& p : Persons) {
            // A customer still walking to the place has it as target already but cannot pay yet.
            if (p.Walking || game.GetZoneByID(p.TargetZone) != static_cast<std::int32_t>(k)) continue;
            PayAtCashDesk(Play, p, Zones, static_cast<std::int32_t>(k), exit, desk, busy,
                          THappyRule::AtLeastFullHearts);
            Play.Host.Effects().Delete(p.EffectList, p.PictogramEffect);
            // One visit takes one payment; the others wait for another arrival.
            return;
        }
    }
}

// Code 3: the heroine at a station or the cash desk.
void RellAtZone(const TPlay& Play, tPerson& Heroine, tPersonArr& Persons, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const std::int32_t zoneIndex = game.GetZoneByID(Heroine.TargetZone);
    if (zoneIndex < 0) return;
    TZones& zone = At(Zones, zoneIndex);
    Heroine.CurrentNode = zone.PosRell;
    // Comes before any StartNextJob below, which reads the head of the queue.
    PopOnArrival(Play, zone.ID);
    bool delivered = false;
    if (OneOf(zone.ZoneType, kServiceStations)) {
        if (!zone.Busy) {
            // Nobody is here, so she goes straight on. The return matters: the new walk is already
            // set up, and the Stop at the end would cancel it.
            if (StartNextJob(Play)) return;
        } else {
            for (std::size_t i = 0; i < Persons.size(); ++i) {
                tPerson& customer = Persons[i];
                // TargetZone is compared with the zone's ID. WaitsRell picks the customer who
                // wants her, and the loop ends after that one.
                if (customer.TargetZone != zone.ID || !customer.WaitsRell) continue;
                if (OneOf(customer.Wish, kStationWishes)) TakeStationWish(Play, customer, Persons);
                // Without a burger in hand she opens the order window for this customer; with one
                // she delivers it.
                if (customer.Wish == ztBurger && !Heroine.CarriesBurger) {
                    game.Floor.SelectZone = zoneIndex;
                    game.Floor.SelectPerson = static_cast<std::int32_t>(i);
                    game.Floor.BurgerWindowTime = Now(Play);
                    Stop(Heroine);
                } else if (customer.Wish == ztBurger) {
                    DeliverBurger(Play, Heroine, customer);
                    // Remembered rather than acted on, since the next walk must begin after the
                    // placing and the Stop below.
                    delivered = true;
                } else {
                    ScheduleChoice(Play, Heroine, customer, static_cast<std::int32_t>(i), zone, zoneIndex);
                }
                break;
            }
        }
    } else {
        // The tutorial moves from step 11 to 12 on her first arrival at the desk, and the level
        // clock starts anew from this moment.
        if (game.Tutorial.TutorialStep == kStepAtDesk) {
            game.Tutorial.TutorialStep = kStepAtDesk + 1;
            game.Timers.LevelStartTime = Now(Play);
        }
        ServeAtDesk(Play, Persons, Zones);
        if (StartNextJob(Play)) return;
    }
    // The walk step ends a walk without placing her, so she is put on her node here, before the
    // walk is cleared.
    PlacePers(Heroine, PersonNodes(game, Heroine));
    Stop(Heroine);
    if (delivered) StartNextJob(Play);
}

// Code 8: a worker inside a dirty station.
void WorkerInDirtyZone(const TPlay& Play, tPerson& Worker, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const std::int32_t zoneIndex = game.GetZoneByID(Worker.TargetZone);
    TZones& zone = At(Zones, zoneIndex);
    const TTick now = Now(Play);
    bool cleaning = false;
    // Two workers can be sent to one station. The first to arrive sets BeingCleaned, and the
    // second finds nothing to do and walks out again.
    if (!zone.BeingCleaned && zone.Dirty) {
        const std::string effect = CleaningEffect(Worker, zone.ZoneType);
        // Some station types have no effect; they are cleaned all the same. With a picture at x =
        // 100 and a width of 80 the effect stands at 100 + 40 - 30 = 110.
        if (!effect.empty())
            Play.Host.Effects().Add(IsDemo(game) ? kDemoList : kCoinsList, "Clear" + IntToStr(now), effect,
                                    now,
                                    {zone.PosPicture.X + zone.PictureSize.Width / 2 - kCleaningHalf,
                                     zone.PosPicture.Y + zone.PictureSize.Height / 2 - kCleaningHalf});
        zone.BeingCleaned = 1;
        Worker.CleaningStart = now;
        Stop(Worker);
        // InService keeps GenerateCharLadyPath from sending a cleaner away while she works.
        Worker.InService = 1;
        Play.Host.Sound().Event("Garbage");
        cleaning = true;
        Trace(Play, "clean-start", {{"pers", PersonTraceName(game, Worker)}, {"zone", IntToStr(zone.ID)}});
    }
    // The cleaner has reached this station, so the heroine's first queued job for it is dropped.
    // The entry is matched by zone index, not by ID.
    if (!Worker.IsRell) {
        tRellActionList& queue = game.People.RellActions;
        const auto entry = std::find_if(queue.begin(), queue.end(),
                                        [&](const TRellAction& A) { return A.Zone == zoneIndex; });
        if (entry != queue.end()) queue.erase(entry);
    }
    Stop(Worker);
    if (Worker.IsRell) PopOnArrival(Play, zone.ID);
    // With nothing to clean, the worker walks from inside to the front, where WorkerBack goes on
    // with the next job.
    if (!cleaning)
        MovePers(Play, Worker, zone.PosRellIn, zone.PosRell, Worker.TargetZone, WorkerGraph(game), 1,
                 kActionWorkerBack, {}, {}, 0);
}

// Code 9: a worker back in front of a zone.
void WorkerBack(const TPlay& Play, tPerson& Worker) {
    TGame& game = Play.Game;
    // A cleaner just ends her walk and job list here; with Walking at 0 the next plan may send her
    // off again.
    if (!Worker.IsRell) {
        Stop(Worker);
        game.People.CleanerJobs.clear();
        return;
    }
    const std::int32_t zone = game.GetZoneByID(Worker.TargetZone);
    if (zone >= 0) Worker.CurrentNode = At(game.CurrentZones(), zone).PosRell;
    PlacePers(Worker, PersonNodes(game, Worker));
    Stop(Worker);
    // If a job was started she is walking again, so nothing may follow. The bucket below belongs
    // to the shop, and the demo leaves before it.
    if (StartNextJob(Play) || IsDemo(game)) return;
    const TVedro& bucket = game.Choice.Vedro;
    // With no job left and the bucket still in hand she takes it back. The entry is pushed like a
    // click, so that RellAtBucket finds it to pop on arrival.
    if (Worker.CarriesBucket && bucket.Zone >= 0) {
        PushRellAction(game.People.RellActions, bucket.Pos, bucket.Zone);
        ActionRell(Play, bucket.Zone);
    }
}

void PutBucketBack(const TPlay& Play, tPerson& Heroine, const TZones& Place) {
    TVedro& bucket = Play.Game.Choice.Vedro;
    // Ends her walk as well, so a caller must start the next one after this and not before.
    Heroine.CurrentNode = Heroine.ToNode;
    Stop(Heroine);
    Heroine.CarriesBucket = 0;
    bucket.State = kVedroAtPlace;
    bucket.Pos = Place.PosPicture;
    Trace(Play, "bucket", {{"state", "put-back"}});
}

// Codes 19 and 20: the heroine at the bucket place, taking the bucket or putting it back.
void RellAtBucket(const TPlay& Play, tPerson& Heroine, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const TZones& place = At(Zones, game.GetZoneByID(Heroine.TargetZone));
    tRellActionList& queue = CurrentRellActions(game);
    // The job is popped before the queue is tested, so the tutorial hint appears just when no
    // other job waits for the bucket.
    if (Heroine.Action == kActionTakeBucket) {
        Heroine.CurrentNode = Heroine.ToNode;
        Stop(Heroine);
        Heroine.CarriesBucket = 1;
        game.Choice.Vedro.State = kVedroWithRell;
        Trace(Play, "bucket", {{"state", "taken"}});
        PopOnArrival(Play, place.ID);
        if (!queue.empty()) {
            StartNextJob(Play);
        } else if (game.Tutorial.TutorialStep == kStepBucketTaken) {
            game.Tutorial.TutorialStep = kStepBucketTaken + 1;
            ShowHints(Play, kBucketHint);
        }
        return;
    }
    // More than one entry means that a head is left after the pop. If that next station is dirty
    // she keeps the bucket for it; if not, she puts it back first. Either way she goes on.
    if (queue.size() > 1) {
        PopOnArrival(Play, place.ID);
        if (!At(Zones, queue.front().Zone).Dirty) PutBucketBack(Play, Heroine, place);
        StartNextJob(Play);
        return;
    }
    PutBucketBack(Play, Heroine, place);
    PopOnArrival(Play, place.ID);
    if (!queue.empty()) {
        StartNextJob(Play);
        return;
    }
    // Nothing is left to do, so she walks to her waiting place. The bucket flag is already clear,
    // so WorkerBack will not send her here again.
    const std::int32_t home = game.Scene.CharLadyPos;
    MovePers(Play, Heroine, place.PosRell, RellNodeOfZoneID(game, home), home, WorkerGraph(game), 1,
             kActionWorkerBack, {}, {}, 0);
}

// Codes 21 and 22: the heroine at the burger counter, taking a burger or putting it back.
void RellAtBurger(const TPlay& Play, tPerson& Heroine, tZonesArr& Zones) {
    TGame& game = Play.Game;
    tRellActionList& queue = CurrentRellActions(game);
    if (Heroine.Action == kActionTakeBurger) {
        Heroine.BurgerTaken = 1;
        Heroine.CarriesBurger = 1;
        // The head is popped here just when it is a burger counter, since a delivery waiting at
        // the head must survive this arrival.
        if (!queue.empty() && At(Zones, queue.front().Zone).ZoneType == ztBurger)
            PopOnArrival(Play, Heroine.TargetZone);
        // With no further job there is nobody to bring the burger to, so she stops and both burger
        // flags are taken back.
        if (queue.empty()) {
            Heroine.Walking = 0;
            Heroine.CarriesBurger = 0;
            Heroine.BurgerTaken = 0;
        } else {
            StartNextJob(Play);
        }
        return;
    }
    Heroine.BurgerTaken = 0;
    Stop(Heroine);
    Heroine.CurrentNode = Heroine.ToNode;
    PopOnArrival(Play, Heroine.TargetZone);
    StartNextJob(Play);
}

// Code 2 of a worker: at the shop door in the morning. The heroine switches the lights on and goes
// to her place, the cleaner to hers.
void WorkerMorning(const TPlay& Play, tPerson& Worker) {
    TGame& game = Play.Game;
    const TTick now = Now(Play);
    LiftAction(Play, 1, -1);
    // Read before MovePers replaces TargetZone with the new goal.
    const std::int32_t from = RellNodeOfZoneID(game, Worker.TargetZone);
    if (Worker.IsRell) {
        TGameTimers& timers = game.Timers;
        // From here on PersonNodes gives the heroine the worker graph in place of the light
        // walk's. It has to change together with the walk below, whose path holds indexes into
        // that graph.
        timers.DayStarted = 1;
        for (int k = 0; k < kCeilingLights; ++k) {
            // The lights come on 0, 500, 1000 and 1500 ms from now.
            timers.LightTimes[k] = AddTicks(now, k * kLightStep);
            timers.LightsOn[k] = 1;
        }
        // The door now opens for entering customers too, as DoorWanted tests this flag.
        timers.ShopClosed = 0;
        Trace(Play, "morning", {{"pers", "rell"}});
        const std::int32_t place = game.Scene.StartRellPos;
        // She arrives with the code of a worker coming back, so jobs queued in the meantime start
        // from her place.
        MovePers(Play, Worker, from, RellNodeOfZoneID(game, place), place, WorkerGraph(game), 1,
                 kActionWorkerBack, {}, {}, 0);
        return;
    }
    Trace(Play, "morning", {{"pers", "cleaner"}});
    const std::int32_t home = game.Scene.CharLadyPos;
    MovePers(Play, Worker, from, RellNodeOfZoneID(game, home), home, WorkerGraph(game), 1, 0, {}, {}, 0);
    Play.Host.Sound().Event("goodmorning");
}

}  // namespace

// ---- The queue --------------------------------------------------------------------------------

tRellActionList& CurrentRellActions(TGame& Game) {
    return IsDemo(Game) ? Game.People.DemoRellActions : Game.People.RellActions;
}

void PushRellAction(tRellActionList& List, TPoint Click, std::int32_t Zone) {
    // Added at the end without a look for duplicates, so the same zone can wait in the queue
    // twice.
    List.push_back({Click.X, Click.Y, Zone});
}

void PopRellAction(tRellActionList& List) {
    if (!List.empty()) List.erase(List.begin());
}

bool PopArrivedRellAction(tRellActionList& List, const tZonesArr& Zones, std::int32_t ZoneID) {
    if (List.empty()) return false;
    const std::int32_t zone = List.front().Zone;
    // The entry holds an index and the arrival an ID, so the zone is looked up to compare them. An
    // index outside the list leaves the entry where it is and gives false.
    if (zone < 0 || static_cast<std::size_t>(zone) >= Zones.size()) return false;
    if (Zones[static_cast<std::size_t>(zone)].ID != ZoneID) return false;
    PopRellAction(List);
    return true;
}

// ---- Jobs -------------------------------------------------------------------------------------

void ActionRell(const TPlay& Play, std::int32_t ZoneIndex) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPerson& heroine = game.People.Rell;
            const TTick now = Now(Play);
            // While a make-up or camera service holds her, she stands still. The queue is not
            // touched, so the job remains at its head.
            if (now < heroine.BusyUntil || now < heroine.CameraUntil) {
                Stop(heroine);
                return;
            }
            const tZonesArr& zones = game.Scene.Zones;
            // The walk starts in front of the zone she was last sent to, so this is read before
            // MovePers changes TargetZone. An unknown ID gives -1, which At refuses.
            const std::int32_t from = At(zones, ZoneIndexOfID(zones, heroine.TargetZone)).PosRell;
            const TZones& zone = At(zones, ZoneIndex);
            const TWalkGraph& graph = game.Scene.RellGraph;
            if (zone.ZoneType == ztBurger || zone.ZoneType == ztVedro) {
                // The two burger codes follow each other: 21 with BurgerTaken at 0 takes one, 22
                // with it at 1 puts it back. The flag must therefore hold nothing but 0 or 1.
                std::int32_t action = kActionTakeBurger + heroine.BurgerTaken;
                if (zone.ZoneType == ztVedro)
                    action = game.Choice.Vedro.State == kVedroWithRell || heroine.CarriesBucket
                                 ? kActionPutBucket
                                 : kActionTakeBucket;
                MovePers(Play, heroine, from, zone.PosRell, zone.ID, graph, 1, action, {}, {}, 0);
                heroine.IdleSince = 0;
            } else {
                WalkToStation(Play, heroine, zones, graph, from, ZoneIndex);
            }
            TraceJob(Play, heroine);
        },
        "TGame.ActionRell");
}

// The demo's heroine has no busy times and no bucket or burger actions; every zone is walked to as
// a station, on the demo's own zones and graph.
void ActionRellDemo(const TPlay& Play, std::int32_t ZoneIndex) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPerson& heroine = game.People.DemoRell;
            const tZonesArr& zones = game.Demo.DemoZones;
            const std::int32_t from = At(zones, ZoneIndexOfID(zones, heroine.TargetZone)).PosRell;
            WalkToStation(Play, heroine, zones, game.Demo.DemoRellGraph, from, ZoneIndex);
            TraceJob(Play, heroine);
        },
        "TGame.ActionRellDemo");
}

bool CleanerOnDuty(const tPerson& Worker) {
    // With none of the three flags set there is no cleaner at work, and GenerateCharLadyPath plans
    // nothing.
    return Worker.IsCharlady || Worker.IsCharladyO || Worker.IsCharladyOO;
}

// The flags are tested in this order, so IsCharladyOO wins over IsCharladyO if both are set.
// Whoever has none of the tested flags gets the 3000 ms of the plain cleaner.
std::int32_t CleaningTime(const tPerson& Worker) {
    if (Worker.IsRell) return kRellCleaning;
    if (Worker.IsCharladyOO) return kCharladyOOCleaning;
    if (Worker.IsCharladyO) return kCharladyOCleaning;
    return kCharladyCleaning;
}

// The station gives the first part of the name and the worker the ending: IsCharladyO at ztBags
// gives "efCleaningBootsMed.xml". An empty result means no effect, and the caller must test for
// it.
std::string CleaningEffect(const tPerson& Worker, tZoneTypes StationType) {
    std::string name;
    switch (StationType) {
        case ztKabinka:
            name = "efCleaningOutfits";
            break;
        case ztFootWears:
        case ztBags:
            name = "efCleaningBoots";
            break;
        case ztHat:
        case ztGlass:
        case ztGlove:
        case ztBiju:
            name = "efCleaningHat";
            break;
        default:
            return {};
    }
    if (Worker.IsRell || Worker.IsCharladyOO) return name + "Fast.xml";
    if (Worker.IsCharladyO) return name + "Med.xml";
    return name + "Low.xml";
}

std::int32_t HeartCap(const TGame& Game, const tPerson& Customer) {
    return At(Game.Catalogue.PersonTypes, Customer.TypeIndex).HeartCap +
           Game.Progress.Player.VitrineBonuses[1];
}

void GainFloatingHeart(const TPlay& Play, tPerson& Customer) {
    const TTick now = Now(Play);
    const TPersonType& type = At(Play.Game.Catalogue.PersonTypes, Customer.TypeIndex);
    // The sound is timed on the system tick and the effect below on the frame's tick, each 500 ms
    // on; the heart itself counts at once.
    Play.Host.Sound().EventAt(type.Luck, AddTicks(Play.Host.Time().SystemTick(), kLuckDelay));
    // Done before the offset is worked out, which uses the new count: a spacing of 12, 3 hearts
    // and a shift of -20 give 16.
    Customer.Hearts = HeartsAfterGain(Customer.Hearts, 1, HeartCap(Play.Game, Customer));
    Customer.FloatEffect = "efCustomerHeart_" + IntToStr(now);
    Customer.FloatDX = type.DeltaBetweenHeart * Customer.Hearts + type.HeartsShift.X;
    Customer.FloatDY = type.HeartsShift.Y;
    Play.Host.Effects().Add(kCoinsList, Customer.FloatEffect, "efCustomerHeart+1.xml",
                            AddTicks(now, kLuckDelay), {Customer.X, Customer.Y});
}

// The cap limits a gain but takes nothing away: 4 + 1 under a cap of 5 gives 5, while 7 hearts
// stay 7. The sum is made in 64 bits, so it cannot overflow before the clamp.
std::int32_t HeartsAfterGain(std::int32_t Hearts, std::int32_t Gain, std::int32_t Cap) {
    const std::int64_t gained = std::min<std::int64_t>(static_cast<std::int64_t>(Hearts) + Gain, Cap);
    return std::max(Hearts, ClampToInt32(gained));
}

void GenerateCharLadyPath(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPerson& cleaner = game.People.CharLady;
            // She is planned for just while she stands idle, so a walk or a cleaning in progress
            // is not replaced.
            if (!CleanerOnDuty(cleaner) || cleaner.Walking || cleaner.InService) return;
            const tZonesArr& zones = game.CurrentZones();
            std::int32_t dirty = -1;
            for (std::size_t i = 0; i < zones.size(); ++i) {
                const TZones& z = zones[i];
                if (!z.Dirty || z.BeingCleaned || z.Busy) continue;
                // The station that has been dirty longest comes first; at equal times the lower
                // index stays, as the comparison is strict.
                if (dirty < 0 || z.DirtySince < zones[static_cast<std::size_t>(dirty)].DirtySince)
                    dirty = static_cast<std::int32_t>(i);
            }
            const std::int32_t here = game.GetZoneByID(cleaner.TargetZone);
            if (here < 0) return;
            const std::int32_t from = zones[static_cast<std::size_t>(here)].PosRell;
            if (dirty < 0) {
                const std::int32_t home = game.Scene.CharLadyPos;
                // CharLadyPos is a zone ID, like TargetZone, so the two compare directly; already
                // at home, she needs no walk.
                if (cleaner.TargetZone == home) return;
                MovePers(Play, cleaner, from, RellNodeOfZoneID(game, home), home, WorkerGraph(game), 1, 0, {},
                         {}, 0);
                return;
            }
            // A station inside that the worker graph cannot reach is an error of the data: she stays
            // where she is, and the next plan tries again.
            const TZones& target = zones[static_cast<std::size_t>(dirty)];
            const TWalkGraph& graph = WorkerGraph(game);
            // Asked before MovePers, which would set her walking and change her target even
            // without a path.
            if (!HasRoute(graph, from, target.PosRellIn))
                throw EZelError("no route to station " + IntToStr(target.ID));
            MovePers(Play, cleaner, from, target.PosRellIn, target.ID, graph, 1, kActionToDirt, {}, {}, 0);
            // The job list holds zone indexes and is emptied by WorkerBack.
            game.People.CleanerJobs.push_back(dirty);
        },
        "TGame.GenerateCharLadyPath");
}

void WorkerArrivalAction(const TPlay& Play, tPerson& Worker, tPersonArr& Persons, std::int32_t,
                         tZonesArr& Zones) {
    // Customers have no worker actions, whatever their code says; they are just stood at their
    // zone.
    if (!IsWorker(Worker)) {
        StandAtTargetZone(Play, Worker, Zones, PersonNodes(Play.Game, Worker));
        return;
    }
    switch (Worker.Action) {
        case kActionEnter:
            WorkerMorning(Play, Worker);
            break;
        case kActionRellToStation:
            RellAtZone(Play, Worker, Persons, Zones);
            break;
        case kActionToDirt:
            WorkerInDirtyZone(Play, Worker, Zones);
            break;
        case kActionWorkerBack:
            WorkerBack(Play, Worker);
            break;
        case kActionCleanerBack:
            // Cleared first, because the planning returns at once for a cleaner who is still
            // walking.
            Worker.Walking = 0;
            GenerateCharLadyPath(Play);
            break;
        case kActionTakeBucket:
        case kActionPutBucket:
            RellAtBucket(Play, Worker, Zones);
            break;
        case kActionTakeBurger:
        case kActionPutBurger:
            RellAtBurger(Play, Worker, Zones);
            break;
        default:
            break;
    }
}

}  // namespace zel
