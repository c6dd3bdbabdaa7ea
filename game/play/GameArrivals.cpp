// The customers' arrival actions, the payment at the cash desk, and standing and poses.
#include "game/play/GameArrivals.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameMoney.h"
#include "game/play/GameMoneyEffect.h"
#include "game/play/GamePersPos.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"

namespace zel {

namespace {

// This table answers only HasArrivalAction. It is the union of kWorkerActions and the codes of the
// switch in ArrivalAction, so a new code has to be entered here as well as at the place that
// handles it.
constexpr std::array<std::int32_t, 16> kOwnActions{2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 18, 19, 20, 21, 22, 91};
// The workers' codes beside their code 2: to a station, to dirt, back, the bucket, the burger
// counter, the cleaner back.
constexpr std::array<std::int32_t, 8> kWorkerActions{3, 8, 9, 19, 20, 21, 22, 91};

// The tutorial's steps met by the customers' arrivals, and the hints they show.
constexpr std::int32_t kStepFirstSeat = 1;
// The seat steps lie far apart, and a matching arrival in SitDown raises the step by one. The hint
// therefore shows once, and a step just raised, such as 101, cannot match the next check for 200
// or 300.
constexpr std::int32_t kStepPairSeat = 100;
constexpr std::int32_t kStepPressSeat = 200;
constexpr std::int32_t kStepVipSeat = 300;
constexpr std::int32_t kStepHatNext = 6;
constexpr std::int32_t kStepLastWish = 9;
constexpr std::int32_t kStepAtDesk = 10;
// This step is met twice: BeginService shows hint 0 and leaves the step alone, and PayAtCashDesk
// then shows hint 12 and moves the step on to 18.
constexpr std::int32_t kStepIntoStation = 17;

// The service of a station in the demo, and the planned walk out after paying.
constexpr std::int32_t kDemoServiceTime = 1000;
constexpr std::int32_t kLeaveAfterPaying = 1000;
// The tip: a tenth of the bill per heart.
constexpr std::int32_t kTipPerHeart = 10;
// The cups of the tenth VIP, press customer and pair, and the share that wins one.
constexpr std::int32_t kVipCup = 3;
// The cup numbers are indexes into both the player's Caps and the level's CupMarks; CountSpecial
// enlarges Caps when the index lies beyond its end.
constexpr std::int32_t kPressCup = 4;
constexpr std::int32_t kPairCup = 7;
constexpr std::int32_t kCupEvery = 10;
// More hearts than this at payment is pleased; the histogram's last slot.
constexpr std::int32_t kPleasedAbove = 2;
// Hearts are used directly as the slot number, so 3 hearts count in slot 3, while 5, 6 or 7 hearts
// all count in slot 5.
constexpr std::int32_t kHeartCountCap = 5;
// The money pop-up's place above the customer.
constexpr TPoint kMoneyShift{20, -50};
// The flash of a photo, left of the station's middle.
constexpr std::int32_t kFlashLeft = 40;
// The idle worker's bored pose starts this long after she became idle.
constexpr std::int32_t kBoredAfter = 5000;
// The second of a turned-away pair stands beside the first.
constexpr std::int32_t kPairBeside = 30;

// Needed wherever a person stays where it arrived. The branches that call MovePers leave it out,
// because there a new walk follows at once.
void EndWalk(tPerson& Person) {
    Person.Walking = 0;
    Person.WalkStart = 0;
}

// Every start time and deadline set in these functions comes from this one clock, so the
// differences taken in the poses are between like values.
TTick Now(const TPlay& Play) { return Play.Host.Time().FrameTick(); }

// The index of the person's zone in Zones, -1 when its TargetZone names none.
std::int32_t ZoneOf(const TGame& Game, const tPerson& Person) { return Game.GetZoneByID(Person.TargetZone); }

// Puts the person on the node and places it there when the node lies in its node list.
void PlaceOn(const TPlay& Play, tPerson& Person, std::int32_t Node) {
    Person.CurrentNode = Node;
    PlacePers(Person, PersonNodes(Play.Game, Person));
}

// The walk along the street from the door to a random street end, passing by; a street without
// ends leaves the customer to the customer tick's removal.
void WalkToStreetEnd(const TPlay& Play, tPerson& Person, const tZonesArr& Zones, const std::string& Line) {
    std::vector<std::int32_t> ends;
    for (std::size_t i = 0; i < Zones.size(); ++i)
        if (Zones[i].ZoneType == ztOutSide) ends.push_back(static_cast<std::int32_t>(i));
    // Checked before the random draw, which needs at least one street end to choose from.
    if (ends.empty()) {
        RemoveStuckCustomer(Person, Line);
        return;
    }
    // Without a street door zone the walk starts at zone 0. That zone exists, because at least one
    // street end was found above.
    const std::int32_t door = std::max(0, LastZoneOfType(Zones, ztOutSideIn));
    const TZones& end =
        At(Zones, ends[static_cast<std::size_t>(RandomInt(static_cast<std::int32_t>(ends.size())))]);
    MovePers(Play, Person, At(Zones, door).PosPers, end.PosPers, 0,
             Play.Game.CurrentGraph(TWalkGraphKind::Out), 0, kActionPass, {}, {}, 0);
}

// ---- Code 2: at the shop door -------------------------------------------------------------------

void EnterShop(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
               tZonesArr& Zones) {
    TGame& game = Play.Game;
    // The customer leaves the lift queue before any of the branches below, so one who meets a
    // closed shop or finds no seat does not stay queued.
    std::erase(game.Floor.LiftQueue, Index);
    const std::int32_t entry = FirstZoneOfType(Zones, ztInSideOut);
    if (game.Timers.ShopClosed) {
        WalkToStreetEnd(Play, Person, Zones, SetPersPosLine(Person, kActionEnter));
        return;
    }
    // Without a door zone there is no node to start the walk from. The customer gets the same
    // state as from RemoveStuckCustomer, but no line is logged.
    if (entry < 0) {
        EndWalk(Person);
        Person.Action = kActionPass;
        return;
    }
    // The loop runs through all zones, because the number of free seats decides whether a pair may
    // enter; the seat taken is the first free one in zone order.
    std::int32_t free = 0, seat = -1;
    for (std::size_t i = 0; i < Zones.size(); ++i) {
        const TZones& zone = Zones[i];
        if (zone.ZoneType != ztBegin || zone.Busy || !zone.Active) continue;
        if (seat < 0) seat = static_cast<std::int32_t>(i);
        ++free;
    }
    // The first of a pair needs two free seats, so that the second is not left without one. Once
    // the partner's action is the sitting one, it has its seat and this person needs just one.
    // With a single free seat the first of a pair is turned away, though a lone customer would be
    // let in.
    const bool partnerSeated = Person.Pair && At(Persons, Person.Partner).Action == kActionSit;
    const std::int32_t needed = Person.Pair && !partnerSeated ? 2 : 1;
    Person.Path.clear();
    const TWalkGraph& shop = game.CurrentGraph(TWalkGraphKind::In);
    const TZones& door = At(Zones, entry);
    if (free >= needed) {
        TZones& target = At(Zones, seat);
        Person.TargetZone = target.ID;
        // The seat is taken at the door and not on arrival; otherwise the next customer to enter
        // during this walk would choose the same seat.
        target.Busy = 1;
        MovePers(Play, Person, door.PosPers, target.PosPers, Person.TargetZone, shop, 1, kActionSit, {}, {},
                 0);
        const bool ultimate = game.Progress.UltimateMode != 0;
        if (Person.Pair) {
            const tZoneTypes partnerWish = At(Persons, Person.Partner).Wish;
            if (partnerWish != ztNone)
                Person.Wish = partnerWish;
            else
                GeneratePersTabl(Play, Person, ultimate);
            Person.Wish = WishKinds(game)[0];
        } else {
            GeneratePersTabl(Play, Person, ultimate);
        }
        Person.PoseStart = Now(Play);
        return;
    }
    // The spot for turned-away customers is not marked busy, so several may be sent to it. The
    // customer gets no new target zone, and the one it already had is passed on.
    const std::int32_t spot = FirstZoneOfType(Zones, ztNoPlase);
    if (spot >= 0)
        MovePers(Play, Person, door.PosPers, At(Zones, spot).PosPers, Person.TargetZone, shop, 1,
                 kActionNoPlace, {}, {}, 0);
    // Set at the door even when the shop has no such spot. The time of being turned away is noted
    // only on arrival, in AtNoPlace.
    Person.TurnedAway = 1;
    TraceEvent(Play.Host.Trace(), Now(Play), Play.Game, "turned-away",
               {{"pers", PersonTraceName(Play.Game, Person)},
                {"seats", IntToStr(free)},
                {"needed", IntToStr(needed)}});
}

// ---- Code 10: at the waiting seat ---------------------------------------------------------------

void SitDown(const TPlay& Play, tPerson& Person, std::int32_t Index, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const std::int32_t seat = ZoneOf(game, Person);
    if (seat >= 0) Person.CurrentNode = At(Zones, seat).PosPers;
    PlacePers(Person, PersonNodes(game, Person));
    EndWalk(Person);
    Person.InService = 1;
    Person.HideHearts = 0;
    std::int32_t& step = game.Tutorial.TutorialStep;
    // The first tutorial customer's wish is replaced before the trace line and the effects below,
    // so that they already work with the tutorial's wish.
    if (step == kStepFirstSeat) {
        Person.Wish = ztKabinka;
        ShowHints(Play, 1, 0, 0, -1, Index);
        step = kStepFirstSeat + 1;
    }
    TraceEvent(Play.Host.Trace(), Now(Play), Play.Game, "sit",
               {{"pers", PersonTraceName(Play.Game, Person)},
                {"zone", IntToStr(Person.TargetZone)},
                {"wish", IntToStr(Person.Wish)}});
    CreatePersEffect(Play, Index, Play.Game.People.Persons);
    // Only the leader creates the pair's effect, so that two seated partners share one instead of
    // having one each.
    if (Person.Pair && Person.PairLeader) {
        CreateParaEffect(Play, Index);
        if (step == kStepPairSeat) {
            ShowHints(Play, 9);
            step = kStepPairSeat + 1;
        }
    }
    if (Person.Press && step == kStepPressSeat) {
        ShowHints(Play, 11);
        step = kStepPressSeat + 1;
    }
    if (Person.Vip && step == kStepVipSeat) {
        ShowHints(Play, 12);
        step = kStepVipSeat + 1;
    }
}

// ---- Code 6: inside a station -------------------------------------------------------------------

void BeginService(const TPlay& Play, tPerson& Person, tPersonArr& Persons, tZonesArr& Zones) {
    TGame& game = Play.Game;
    if (game.Tutorial.TutorialStep == kStepIntoStation) ShowHints(Play, 0);
    const TTick now = Now(Play);
    // The index goes straight into At, so Person.TargetZone must name an existing zone when this
    // action runs.
    const std::int32_t index = ZoneOf(game, Person);
    TZones& zone = At(Zones, index);
    Person.ServiceStart = now;
    Person.ServiceTime = zone.PersInZoneTime;
    tPerson& rell = game.People.Rell;
    TPlayer& player = game.Progress.Player;
    // The kinds listed here add their own counters, timers and flags. Any other kind passes
    // through the default and gets just the common part: service time, place and end of the walk.
    switch (zone.ZoneType) {
        case ztFootWears:
            ++player.LevelCounters[kFootwearServicesCounter];
            PlaceOn(Play, Person, zone.PosPersIn);
            Person.WaitsRell = 0;
            break;
        case ztFoto:
            ++player.LevelCounters[kPhotoServicesCounter];
            rell.CameraUntil = AddTicks(now, zone.PersInZoneTime);
            // The zone index in the name keeps the flashes of several photo stations apart: the
            // station at index 3 uses "efFoto3". The name is also kept on the heroine's record.
            rell.ServiceEffect = "efFoto" + IntToStr(index);
            // The flash stands 40 left of the picture's middle: a picture at X 200 with width 120
            // gives 200 + 60 - 40 = 220.
            Play.Host.Effects().Add(
                kCoinsList, rell.ServiceEffect, "efCameraFlash.xml", now,
                TPoint{zone.PosPicture.X + zone.PictureSize.Width / 2 - kFlashLeft, zone.PosPicture.Y});
            PlaceOn(Play, Person, zone.PosPersIn);
            Person.InService = 1;
            break;
        case ztPreview:
            PlaceOn(Play, Person, zone.PosPersIn);
            Person.InService = 1;
            Person.WaitsRell = 0;
            break;
        case ztKamera:
            // The product is formed in 64 bits and then clamped, so a long station time ends at
            // the 32-bit limit instead of overflowing. A station time of 1500 gives 150000.
            Person.ServiceTime = ClampToInt32(static_cast<std::int64_t>(zone.PersInZoneTime) * kCameraFactor);
            rell.BusyUntil = AddTicks(now, zone.PersInZoneTime);
            PlaceOn(Play, Person, zone.PosPersIn);
            Person.InService = 1;
            game.Floor.SelectTime = now;
            break;
        default:
            break;
    }
    // The demo's fixed time replaces the station's time for every kind, so this has to come after
    // the switch.
    if (game.Shell.GameState == TGameState::PlayDemo) Person.ServiceTime = kDemoServiceTime;
    // Comes last, so a partner's time above 0 wins over both the station's and the demo's. Only
    // the length is copied; ServiceStart stays this person's own.
    if (Person.Pair) {
        const tPerson& partner = At(Persons, Person.Partner);
        if (partner.ServiceTime > 0) Person.ServiceTime = partner.ServiceTime;
    }
    PlaceOn(Play, Person, zone.PosPersIn);
    EndWalk(Person);
    TraceEvent(Play.Host.Trace(), Now(Play), Play.Game, "service-start",
               {{"pers", PersonTraceName(Play.Game, Person)},
                {"zone", IntToStr(zone.ID)},
                {"kind", IntToStr(zone.ZoneType)},
                {"time", IntToStr(Person.ServiceTime)}});
}

// ---- Code 7: out of a station -------------------------------------------------------------------

void AfterService(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                  tZonesArr& Zones) {
    TGame& game = Play.Game;
    // The old wish's pictogram has to go before the new wish is drawn, because CreatePersEffect at
    // the end starts the display for the new one.
    DeletePictogram(Play, Person);
    const bool ultimate = game.Progress.UltimateMode != 0;
    // The two of a pair must end up with the same wish. If the partner's wish already differs, the
    // partner was here first and its wish is taken over; if it is still equal, this person draws
    // the next one. For example, both wished ztHat, the first draws ztGlass, and the second then
    // sees the difference and copies ztGlass.
    if (Person.Pair) {
        const tPerson& partner = At(Persons, Person.Partner);
        if (partner.Wish != Person.Wish)
            Person.Wish = partner.Wish;
        else
            GeneratePersTabl(Play, Person, ultimate);
        if (Person.Wish != ztNone) {
            if (Person.PairLeader)
                CreateParaEffect(Play, Index);
            else
                SetPosToParaEffect(Play, Person.Partner);
        }
    } else {
        GeneratePersTabl(Play, Person, false);
    }
    std::int32_t& step = game.Tutorial.TutorialStep;
    // The tutorial's wishes overrule the one just drawn, so they stand after the drawing and
    // before the first test that depends on the wish. Here the customer is sent to pay, whatever
    // was drawn.
    if (step == kStepLastWish) {
        step = kStepLastWish + 1;
        Person.Wish = ztNone;
    }
    if (step == kStepHatNext) {
        ShowHints(Play, 5);
        step = kStepHatNext + 1;
        Person.Wish = ztHat;
    }
    // While this flag is set, ShowPose advances the frame but leaves the customer's picture alone.
    if (Person.Wish == ztBurger) Person.WaitsRell = 1;
    const std::int32_t index = ZoneOf(game, Person);
    TZones& zone = At(Zones, index);
    IHostEffects& effects = Play.Host.Effects();
    if (!zone.ZoneEffect.empty() && effects.Present(zone.EffectList, zone.ZoneEffect))
        effects.Delete(zone.EffectList, zone.ZoneEffect);
    // A customer with a further wish steps to the station's outer node and goes on occupying the
    // station, as its Busy flag is not touched here.
    if (Person.Wish != ztNone) {
        PlaceOn(Play, Person, zone.PosPers);
        EndWalk(Person);
    } else {
        // The pair's effect is deleted by the leader alone, and only once there is no wish left.
        if (Person.Pair && Person.PairLeader && !Person.PairEffect.empty())
            effects.Delete(kParaEffectList, Person.PairEffect);
        // The search stops at the first free cash-desk place, so the queue fills in the order of
        // the zones.
        std::int32_t place = -1;
        for (std::size_t i = 0; i < Zones.size() && place < 0; ++i)
            if (Zones[i].ZoneType == ztKassa && !Zones[i].Busy) place = static_cast<std::int32_t>(i);
        if (place >= 0) {
            TZones& cash = At(Zones, place);
            MovePers(Play, Person, zone.PosPers, cash.PosPers, cash.ID, game.CurrentGraph(TWalkGraphKind::In),
                     1, kActionCashDesk, cash.PointsBuzy, {}, 0);
            // The station is released only when the customer really sets off, and the cash-desk
            // place is reserved in the same step, so that nobody else picks it during the walk.
            zone.Busy = 0;
            if (Person.SecondPlace) zone.Busy2 = 0;
            cash.Busy = 1;
        } else {
            // With every cash-desk place taken the customer waits at the station, which stays
            // busy, and the flag records that it still has to go and pay.
            Person.WaitsForCashDesk = 1;
            PlaceOn(Play, Person, zone.PosPers);
            EndWalk(Person);
            TraceEvent(Play.Host.Trace(), Now(Play), Play.Game, "cash-wait",
                       {{"pers", PersonTraceName(Play.Game, Person)}, {"zone", IntToStr(zone.ID)}});
        }
    }
    Person.InService = 0;
    CreatePersEffect(Play, Index, Persons);
}

// ---- Code 4: at a cash-desk place ---------------------------------------------------------------

bool AtCashZone(const TGame& Game, const tZonesArr& Zones, const tPerson& Person) {
    const std::int32_t zone = ZoneOf(Game, Person);
    return zone >= 0 && At(Zones, zone).ZoneType == ztKassa;
}

// Payment happens here only if the heroine already stands at the cash desk and the customer has
// reached the first place. In every other case the customer just stands in the queue.
void AtCashPlace(const TPlay& Play, tPerson& Person, tPersonArr& Persons, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const std::int32_t place = ZoneOf(game, Person);
    if (place >= 0) Person.CurrentNode = At(Zones, place).PosPers;
    PlacePers(Person, PersonNodes(game, Person));
    EndWalk(Person);
    std::int32_t& step = game.Tutorial.TutorialStep;
    if (step == kStepAtDesk) {
        ShowHints(Play, 6);
        step = kStepAtDesk + 1;
    }
    // The first zone of this kind is the desk itself; further zones of the same kind are queue
    // places, where nobody pays on arrival.
    const std::int32_t desk = FirstZoneOfType(Zones, ztKassa);
    std::int32_t waiting = 0;
    // Customers still walking are left out. The one arriving now had its walk ended above, so it
    // is counted along with the others that stand.
    for (const tPerson& other : Persons)
        if (!other.Walking && AtCashZone(game, Zones, other)) ++waiting;
    const tPerson& rell = game.People.Rell;
    if (rell.Walking) return;
    if (!AtCashZone(game, Zones, rell) || place != desk) return;
    // Customers leave the shop by the same zone kind through which EnterShop lets them in.
    const std::int32_t exit = FirstZoneOfType(Zones, ztInSideOut);
    // With two standing customers counted the heroine is busy for 800 * 2 + 800 = 2400 from now.
    const TTick busy = AddTicks(Now(Play), kDeskWaitPerCustomer * waiting + kDeskPay);
    PayAtCashDesk(Play, Person, Zones, desk, exit, desk, busy, THappyRule::FullHearts);
}

// ---- Code 12 and code 5: turned away, leaving ---------------------------------------------------

void AtNoPlace(const TPlay& Play, tPerson& Person) {
    // The waiting time of a turned-away customer starts on arrival at the spot, not at the door,
    // so a long way there does not shorten it.
    EndWalk(Person);
    Person.TurnedAway = 1;
    Person.TurnedAwaySince = Now(Play);
}

// ---- Code 18: a mini-game's person --------------------------------------------------------------

void MiniGameArrival(const TPlay& Play, tPerson& Person) {
    // This person is placed by the node its walk led to, not by a target zone.
    PlaceOn(Play, Person, Person.ToNode);
    EndWalk(Person);
    // Set before the script runs, so that an action the script gives the person is not overwritten
    // afterwards.
    Person.Action = kActionStand;
    ExecScript(Play, Person.ArrivalScript);
}

// ---- Payment ------------------------------------------------------------------------------------

// The tenth special customer of a kind (counted over the player's whole game) wins its cup.
void CountSpecial(const TPlay& Play, std::int32_t Total, std::int32_t& LevelCount, std::int32_t Cup) {
    // LevelCount is the caller's counter for this level and Total the count from before it. With
    // Total 17 and a third one in this level the sum is 20, which wins the cup and stores 2 tens.
    ++LevelCount;
    const std::int64_t count = static_cast<std::int64_t>(Total) + LevelCount;
    if (count % kCupEvery != 0) return;
    CreateCupEffect(Play, Cup);
    TGame& game = Play.Game;
    TIntegers& caps = game.Progress.Player.Caps;
    if (static_cast<std::size_t>(Cup) >= caps.size()) caps.resize(static_cast<std::size_t>(Cup) + 1, 0);
    const std::int32_t tens = ClampToInt32(count / kCupEvery);
    // The mark is set only when the number of tens is new. If Caps already holds the same number,
    // the cup effect still plays but the level's mark stays as it was.
    if (caps[static_cast<std::size_t>(Cup)] != tens) SetCupMark(game, Cup, 1);
    caps[static_cast<std::size_t>(Cup)] = tens;
}

// The numbers are the moods worked out in PayAtCashDesk; the names go only into its trace line.
const char* MoodName(std::int32_t Mood) {
    switch (Mood) {
        case 0:
            return "happy";
        case 1:
            return "pleased";
        default:
            return "sullen";
    }
}

// ---- Standing and poses -------------------------------------------------------------------------

// The pose a customer or the cleaner in service shows at that zone kind; none for the others.
const AnimePictures* ServicePose(const tPerson& Person, const TPersonType& Type, tZoneTypes Kind) {
    // The cleaner shows her cleaning pose at every zone kind. The heroine gets none here, because
    // HeroinePose chooses hers by the timers.
    if (IsWorker(Person)) return Person.IsRell ? nullptr : &Type.PictureGarbage;
    switch (Kind) {
        case ztFootWears:
            return &Type.PictureSit;
        case ztHat:
            return &Type.PictureHat;
        case ztGlass:
        case ztGlove:
        case ztBiju:
        case ztBags:
            return &Type.PictureGlove;
        default:
            return nullptr;
    }
}

// The heroine's pose while a timed service holds her at her zone.
const AnimePictures* HeroinePose(const TPersonType& Type, tZoneTypes Kind) {
    switch (Kind) {
        case ztFoto:
            return &Type.PictureHat;
        case ztKamera:
            return &Type.PictureBags;
        case ztMakeUp:
            return &Type.PictureSit;
        default:
            return nullptr;
    }
}

// Pictures and Sizes are parallel lists, so a pose needs a size for every frame it can show.
void ShowFrame(tPerson& Person, const AnimePictures& Pose, std::int32_t Frame) {
    Person.Picture = At(Pose.Pictures, Frame);
    const TSize size = At(Pose.Sizes, Frame);
    Person.PictureWidth = size.Width;
    Person.PictureHeight = size.Height;
}

// A pose timed from PoseStart: the frame, the picture unless the customer waits for the heroine,
// and the pose's shift for the episode.
void ShowPose(const TPlay& Play, tPerson& Person, const AnimePictures& Pose, TPoint& Offset) {
    const auto frames = static_cast<std::int32_t>(Pose.Pictures.size());
    // A pose without pictures is skipped here, since PoseFrame raises an error for a frame count
    // of 0.
    if (frames <= 0) return;
    Person.AnimFrame = PoseFrame(TickDiff(Now(Play), Person.PoseStart), Pose.ChangeTime, frames);
    if (Person.WaitsRell) return;
    ShowFrame(Person, Pose, Person.AnimFrame);
    // Episodes count from 1 and the shifts from 0, so episode 3 uses Shift[2]. An episode without
    // an entry leaves the caller's offset unchanged.
    const std::int32_t episode = Play.Game.Progress.Player.CurrentEpisod;
    if (episode >= 1 && static_cast<std::size_t>(episode) <= Pose.Shift.size())
        Offset = Pose.Shift[static_cast<std::size_t>(episode - 1)];
}

}  // namespace

void SetCupMark(TGame& Game, std::int32_t Index, std::int32_t Value) {
    if (Index < 0) return;
    TIntegers& marks = Game.Floor.CupMarks;
    // The list grows with zeros up to the index: setting mark 7 in an empty list makes eight
    // entries, the first seven of them 0.
    if (static_cast<std::size_t>(Index) >= marks.size()) marks.resize(static_cast<std::size_t>(Index) + 1, 0);
    marks[static_cast<std::size_t>(Index)] = Value;
}

void DeletePictogram(const TPlay& Play, tPerson& Person) {
    if (Person.PictogramEffect.empty()) return;
    IHostEffects& effects = Play.Host.Effects();
    if (!Person.EffectList.empty()) effects.Delete(Person.EffectList, Person.PictogramEffect);
    effects.Delete(kCoinsList, Person.PictogramEffect);
    // The cleared name makes a second call return at once, so callers need not know whether a
    // pictogram is still shown.
    Person.PictogramEffect.clear();
}

bool HasArrivalAction(std::int32_t Code) {
    return std::find(kOwnActions.begin(), kOwnActions.end(), Code) != kOwnActions.end();
}

void RemoveStuckCustomer(tPerson& Person, const std::string& Line) {
    LogError(Line);
    EndWalk(Person);
    Person.Action = kActionPass;
}

std::int32_t PoseFrame(std::int32_t Elapsed, std::int32_t ChangeTime, std::int32_t Frames) {
    if (ChangeTime == 0 || Frames <= 0) throw EZelError("division by zero");
    // The division comes before the absolute value, so a start in the future also gives a valid
    // frame. 950 ms at 200 ms each is step 4, which is frame 1 of 3; -450 ms gives -2 and so frame
    // 2.
    return std::abs(Elapsed / ChangeTime) % Frames;
}

void ArrivalAction(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                   tZonesArr& Zones) {
    // The code is read once at the start, because the handlers overwrite Person.Action when they
    // begin a new walk.
    const std::int32_t code = Person.Action;
    const bool worker = IsWorker(Person);
    // Code 2 is shared, so the kind of person decides it. The other workers' codes are handed on
    // by their number alone, and this has to happen before the customers' switch.
    if ((code == kActionEnter && worker) ||
        std::find(kWorkerActions.begin(), kWorkerActions.end(), code) != kWorkerActions.end()) {
        WorkerArrivalAction(Play, Person, Persons, Index, Zones);
        return;
    }
    switch (code) {
        case kActionEnter:
            EnterShop(Play, Person, Persons, Index, Zones);
            break;
        case kActionCashDesk:
            AtCashPlace(Play, Person, Persons, Zones);
            break;
        case kActionLeave:
            WalkToStreetEnd(Play, Person, Zones, SetPersPosLine(Person, kActionLeave));
            break;
        case kActionIntoStation:
            BeginService(Play, Person, Persons, Zones);
            break;
        case kActionOutOfStation:
            AfterService(Play, Person, Persons, Index, Zones);
            break;
        case kActionSit:
            SitDown(Play, Person, Index, Zones);
            break;
        case kActionNoPlace:
            AtNoPlace(Play, Person);
            break;
        case kActionMiniGame:
            MiniGameArrival(Play, Person);
            break;
        default:
            break;
    }
}

void PayAtCashDesk(const TPlay& Play, tPerson& Person, tZonesArr& Zones, std::int32_t Zone, std::int32_t Exit,
                   std::int32_t Desk, TTick BusyUntil, THappyRule Rule) {
    TGame& game = Play.Game;
    const TTick now = Now(Play);
    const TZones& place = At(Zones, Zone);
    const TZones& exit = At(Zones, Exit);
    const TIntegers afterGo = At(Zones, Desk).PointsAfterGo;
    // The walk out is only planned here, with a delay of 1000, and starts from the customer's own
    // cash-desk place. All the bookkeeping below is done at once and does not wait for it.
    WillMovePers(Play, Person, place.PosPers, exit.PosPers, exit.ID, game.CurrentGraph(TWalkGraphKind::In), 1,
                 kActionLeave, kLeaveAfterPaying, Zone, afterGo, {});
    const std::int32_t hearts = Person.Hearts, maxHearts = Person.MaxHearts;
    if (hearts < maxHearts) SetCupMark(game, 0, -1);
    if (maxHearts >= hearts) SetCupMark(game, 1, -1);
    TGameProgress& progress = game.Progress;
    // A type without hearts satisfies nobody: its share is 0, not a division by zero.
    const std::int32_t share = maxHearts > 0 ? RoundToInt32(hearts * 100.0 / maxHearts) : 0;
    // Sum and count are kept apart so that an average can be formed. 3 of 4 hearts add 75, and a
    // share of 0 still raises the count.
    progress.StageScoreSum += share;
    ++progress.StageScoreCount;
    std::int32_t& step = game.Tutorial.TutorialStep;
    if (step == kStepIntoStation) {
        ShowHints(Play, 12);
        step = kStepIntoStation + 1;
    }
    Person.Done = 1;
    game.People.Rell.BusyUntil = BusyUntil;
    Person.SaleRow1.clear();
    Person.SaleRow2.clear();
    Person.SaleRow3.clear();
    TPlayer& player = progress.Player;
    // Special customers count towards cups only outside the ultimate mode, and a pair counts once,
    // through its leader.
    if (!progress.UltimateMode) {
        if (Person.Vip) CountSpecial(Play, player.VipCount, player.LevelVipCount, kVipCup);
        if (Person.Press) CountSpecial(Play, player.PressCount, player.LevelPressCount, kPressCup);
        if (Person.Pair && Person.PairLeader)
            CountSpecial(Play, player.ParaCount, player.LevelParaCount, kPairCup);
    }
    if (hearts >= maxHearts) {
        if (Person.Vip) game.Run.Level.VipHappy.push_back(Person.TypeIndex);
        if (Person.Press) game.Run.Level.PressHappy.push_back(Person.TypeIndex);
    }
    ++player.LevelPersCount;
    // The rule matters only above the full number of hearts: with 5 hearts of 4, FullHearts gives
    // mood 1, pleased, while AtLeastFullHearts gives mood 0, happy.
    const bool happy = Rule == THappyRule::FullHearts ? hearts == maxHearts : hearts >= maxHearts;
    const std::int32_t mood = happy ? 0 : hearts > kPleasedAbove ? 1 : 2;
    ++(mood == 0 ? player.HappyCount : mood == 1 ? player.PleasedCount : player.SullenCount);
    std::span<std::int32_t> heartCounts(player.HeartCounts);
    ++At(heartCounts, std::min(kHeartCountCap, hearts));
    // A bill of 200 with 3 hearts gives 200 * 3 * 10 / 100 = 60, so 260 is added in all.
    // Calculating in double keeps the product from overflowing before it is rounded.
    const std::int32_t tip = RoundToInt32(static_cast<double>(Person.Bill) * hearts * kTipPerHeart / 100);
    player.LevelCounters[kTipsCounter] += tip;
    AddMoney(Play, Person.Bill + tip);
    Play.Host.Sound().Event("PersonCash");
    // Y is taken from the top of the picture: a customer at Y 400 with height 120 gets the pop-up
    // at 400 - 120 - 50 = 230.
    CreateMoneyEffect(Play, Person.Bill, tip, false,
                      TPoint{Person.X + kMoneyShift.X, Person.Y - Person.PictureHeight + kMoneyShift.Y});
    TraceEvent(Play.Host.Trace(), now, game, "pay",
               {{"pers", PersonTraceName(game, Person)},
                {"bill", IntToStr(Person.Bill)},
                {"tip", IntToStr(tip)},
                {"hearts", IntToStr(hearts)},
                {"mood", MoodName(mood)}});
}

// The steps build on each other: the type's plain picture first, then the poses, where a later one
// replaces an earlier one, then the node, the position with its shifts, and last the effects that
// hang on the position.
void StandingAndPoses(const TPlay& Play, tPerson& Person, tPersonArr&, std::int32_t, tZonesArr& Zones) {
    TGame& game = Play.Game;
    const TPersonType& type = At(game.Catalogue.PersonTypes, Person.TypeIndex);
    // Reset on every call, so that a pose that no longer applies disappears by itself.
    Person.Picture = type.PictureName;
    Person.PictureWidth = type.Size.Width;
    Person.PictureHeight = type.Size.Height;
    TPoint offset{0, 0};
    const std::int32_t zoneIndex = ZoneOf(game, Person);
    const TZones* zone = zoneIndex >= 0 ? &At(Zones, zoneIndex) : nullptr;
    const bool worker = IsWorker(Person);
    if (Person.InService) {
        // Cleaning ends the cleaner's idle time, so the bored pose below cannot cover her cleaning
        // pose.
        if (worker && !Person.IsRell) Person.IdleSince = 0;
        const AnimePictures* pose = ServicePose(Person, type, zone ? zone->ZoneType : ztNone);
        if (pose) ShowPose(Play, Person, *pose, offset);
    }
    const TTick now = Now(Play);
    // The frames count from the moment boredom sets in, not from the start of idleness. Idle since
    // 10000 and now 15600, with 200 ms per picture, is 600 ms into the pose: step 3.
    if (worker && Armed(Person.IdleSince) && Passed(Person.IdleSince, kBoredAfter, now)) {
        const AnimePictures& stay = type.PictureStay;
        const auto frames = static_cast<std::int32_t>(stay.Pictures.size());
        if (frames > 0) {
            Person.AnimFrame =
                PoseFrame(TickDiff(now, AddTicks(Person.IdleSince, kBoredAfter)), stay.ChangeTime, frames);
            ShowFrame(Person, stay, Person.AnimFrame);
        }
    }
    // Stands after the bored pose so that a timed service at a station with a heroine pose
    // replaces its picture.
    if (Person.IsRell && (Armed(Person.BusyUntil) || Armed(Person.CameraUntil)) && zone) {
        const AnimePictures* pose = HeroinePose(type, zone->ZoneType);
        if (pose) ShowPose(Play, Person, *pose, offset);
    }
    // Each place has an outer node and one for use in service, and the second customer of a
    // station has its own two. Workers go by the service flag alone. Without a zone the person
    // keeps its present node.
    if (zone) {
        if (worker)
            Person.CurrentNode = Person.InService ? zone->PosRellIn : zone->PosRell;
        else if (Person.SecondPlace)
            Person.CurrentNode = Person.InService ? zone->PosPersIn2 : zone->PosPers2;
        else
            Person.CurrentNode = Person.InService ? zone->PosPersIn : zone->PosPers;
    }
    const TPoints& nodes = PersonNodes(game, Person);
    // With a node outside the list the person keeps its last position, and none of the shifts
    // below is applied.
    if (Person.CurrentNode >= 0 && static_cast<std::size_t>(Person.CurrentNode) < nodes.size()) {
        const TPoint node = nodes[static_cast<std::size_t>(Person.CurrentNode)];
        // The position is worked out afresh from the node on each call, so the shifts added to it
        // do not pile up from frame to frame.
        Person.X = node.X + offset.X;
        Person.Y = node.Y + offset.Y;
        if (Person.Pair && !Person.PairLeader && Person.TurnedAway) Person.X += kPairBeside;
        if (Person.Vip && Person.InService && zone && zone->ZoneType == ztMakeUp) {
            // The prefixes are compared with the picture chosen above, pose included, so this test
            // has to stay behind the poses. A picture with neither prefix is not shifted.
            const bool men = Person.Picture.starts_with("Men3"), girl = Person.Picture.starts_with("Girl3");
            const TPoint shift = zone->VIP ? (men    ? TPoint{9, -5}
                                              : girl ? TPoint{5, 0}
                                                     : TPoint{0, 0})
                                           : (men    ? TPoint{-5, -5}
                                              : girl ? TPoint{0, 5}
                                                     : TPoint{0, 0});
            Person.X += shift.X;
            Person.Y += shift.Y;
        }
    }
    // Both effects are moved only now, when X and Y have their final values for this call; moved
    // earlier, they would lag behind the person.
    if (!Person.FloatEffect.empty() && game.Shell.GameState == TGameState::PlayDemo)
        Play.Host.Effects().Move("Demo", Person.FloatEffect,
                                 TPoint{Person.X + Person.FloatDX, Person.Y + Person.FloatDY});
    MoveFollowingEffect(Play, Person);
}

}  // namespace zel
