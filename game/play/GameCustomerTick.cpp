// The persons' tick: timed jobs, queues, patience, services' end, removals and the spawn clock.
#include "game/play/GameCustomerTick.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameMoney.h"
#include "game/play/GamePersPos.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTimers.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"

namespace zel {

namespace {

// The name given to Guarded and to RemoveStuckCustomer from this tick.
constexpr const char* kTickLine = "TGame.TickPers";

// A worker's idle clock starts again after this time.
constexpr std::int32_t kIdleRestart = 11000;
// A turned-away customer stands at the NoPlase spot this long; the door stays open meanwhile.
constexpr std::int32_t kTurnedAwayStand = 500;
constexpr std::int32_t kDoorAfterTurnedAway = 200;
// The patience period per PatientKoef per cent, the lowest factor of the ultimate mode, and the
// seats where patience runs at half speed.
constexpr double kPatiencePeriod = 2000;
constexpr double kLowestUltimateFactor = 0.2;
constexpr std::int32_t kSlowSeatFirst = 35;
constexpr std::int32_t kSlowSeatLast = 37;
// The ultimate game ends with this many customers lost.
constexpr std::int32_t kUltimateLostLimit = 4;
// The panel heart's effect is numbered by this minus the customers lost: the first loss plays
// "efPanelHeart5.xml".
constexpr std::int32_t kPanelHearts = 6;
// The heart falls half a second after the step.
constexpr std::int32_t kHeartEffectDelay = 500;

// The tutorial's steps that freeze patience.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> kFreezingSteps{
    {{1, 20}, {100, 105}, {110, 112}, {120, 122}, {125, 127}, {130, 136}, {170, 179}, {700, 719}}};
constexpr std::int32_t kStepDirtyBooth = 103;

bool Freezing(std::int32_t Step) {
    // Both ends of a range belong to it: step 20 freezes patience, step 21 doesn't. kNoTutorial
    // lies in none of the ranges, so patience runs in normal play.
    return std::any_of(kFreezingSteps.begin(), kFreezingSteps.end(),
                       [&](const auto& Range) { return Step >= Range.first && Step <= Range.second; });
}

// ---- Step 1: the tutorial's bookkeeping -----------------------------------------------------------

bool StandsOnShop(const tPersonArr& Persons, std::size_t Index) {
    // An index past the end counts as not standing, so a tutorial step simply waits until both
    // customers exist.
    return Index < Persons.size() && !Persons[Index].Walking && Persons[Index].Graph == 1;
}

bool NotWalking(const tPersonArr& Persons, std::size_t Index) {
    return Index < Persons.size() && !Persons[Index].Walking;
}

void TutorialBookkeeping(const TPlay& Play) {
    TGame& game = Play.Game;
    std::int32_t& step = game.Tutorial.TutorialStep;
    tPersonArr& persons = game.People.Persons;
    // Both customers standing on graph 1 move the step to 173 early enough for the call for 173
    // below to show hint 28 in this same tick.
    if (step == 172 && StandsOnShop(persons, 0) && StandsOnShop(persons, 1)) step = 173;
    const auto showAndMove = [&](std::int32_t At, std::int32_t Hint) {
        // The step is written after ShowHints, so At + 1 is what remains. Since the next step has
        // no entry of its own here, each hint is shown once.
        if (step != At) return;
        ShowHints(Play, Hint);
        step = At + 1;
    };
    showAndMove(177, 30);
    showAndMove(175, 29);
    showAndMove(173, 28);
    // The wider condition, on whichever graph they stand, comes after the hint calls. Step 173
    // reached here shows its hint on the next tick.
    if (step == 172 && NotWalking(persons, 0) && NotWalking(persons, 1)) step = 173;
    if (step == 3) {
        // The first customer's position is brought up to date before the hint appears. With nobody
        // there the hint is shown all the same.
        if (!persons.empty()) SetPersPos(Play, persons[0], persons, 0, game.CurrentZones());
        ShowHints(Play, 2);
        step = 4;
    }
    showAndMove(16, 11);
}

// ---- Steps 2 to 8: the workers --------------------------------------------------------------------

void EndRellService(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    tPerson& rell = game.People.Rell;
    // The service ends on the first tick after BusyUntil, not on BusyUntil itself. Clearing the
    // field makes the end run once.
    if (!Armed(rell.BusyUntil) || TickDiff(rell.BusyUntil, Now) >= 0) return;
    rell.BusyUntil = 0;
    IHostEffects& effects = Play.Host.Effects();
    if (!rell.ServiceEffect.empty() && effects.Present(kCoinsList, rell.ServiceEffect))
        effects.Delete(kCoinsList, rell.ServiceEffect);
    rell.ServiceEffect.clear();
    // BusyUntil is already 0 here, so the next queued action starts with her no longer busy.
    if (!game.People.RellActions.empty()) ActionRell(Play, game.People.RellActions.front().Zone);
}

// The end of a worker's cleaning: the zone is clean and she walks back out with Action.
void EndCleaning(const TPlay& Play, tPerson& Worker, std::int32_t Action) {
    TGame& game = Play.Game;
    Worker.CleaningStart = 0;
    Worker.InService = 0;
    // TargetZone holds a zone's ID, while the zone table is read by index, hence the lookup.
    TZones& zone = At(game.CurrentZones(), game.GetZoneByID(Worker.TargetZone));
    zone.Dirty = 0;
    zone.BeingCleaned = 0;
    TraceEvent(Play.Host.Trace(), Play.Host.Time().FrameTick(), game, "clean-end",
               {{"pers", PersonTraceName(game, Worker)}, {"zone", IntToStr(zone.ID)}});
    // The walk leads from the inner point of the zone to its outer one. TargetZone stays the same,
    // because she only steps out of the place.
    MovePers(Play, Worker, zone.PosRellIn, zone.PosRell, Worker.TargetZone,
             game.CurrentGraph(TWalkGraphKind::Rell), 1, Action, {}, {}, 0);
}

// A worker idle since Now unless she walks, works or has something queued.
void CountIdle(tPerson& Worker, bool Queued, TTick Now) {
    // A clock already running is left alone, so IdleSince keeps the moment the idling began.
    if (!Worker.Walking && !Worker.InService && !Queued && Worker.IdleSince == 0) Worker.IdleSince = Now;
}

void RestartIdle(tPerson& Worker, TTick Now) {
    // TickWorkers calls this after CountIdle, so a clock cleared here starts anew on the next tick
    // at the earliest.
    if (Armed(Worker.IdleSince) && Passed(Worker.IdleSince, kIdleRestart, Now)) Worker.IdleSince = 0;
}

void OpenInstructions(const TPlay& Play) {
    TGame& game = Play.Game;
    StopTimers(Play);
    // The old state must be saved before Menu overwrites it.
    game.Shell.PrevGameState = game.Shell.GameState;
    game.Shell.GameState = TGameState::Menu;
    IHostWidgets& widgets = Play.Host.Widgets();
    widgets.ShowModal("WGameMenu");
    // The instructions are opened through the menu button's own handler. ReturnMode and the widget
    // settings follow it, so they have the last word over what the handler sets.
    widgets.RunHandler("WGameMenu_BInstructions_MouseUp");
    game.Shell.ReturnMode = 7;
    widgets.Set("WInstructions_TFPage8_BNext", "Enabled", "False");
    widgets.Set("WInstructions_TFPage7_InterfaceEffect3", "Visible", "False");
    for (const char* name : {"WInstructions_TFPage8_InterfaceEffect1", "WInstructions_TFPage6_Label17",
                             "WInstructions_TFPage7_Label18", "WInstructions_TFPage8_Label19"})
        widgets.Set(name, "Visible", "True");
    widgets.Set("WGame_BMenu", "Enabled", "True");
    for (const char* name : {"WGame_BSkipDialog", "WGame_BSkipTutorial", "WGame_BNext", "WGame_IENext"})
        widgets.Set(name, "Visible", "False");
    // TickWorkers tests this flag, so the instructions open by themselves only once while it stays
    // set.
    game.Shell.InstructionsShown = 1;
}

void TickWorkers(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    tPerson& rell = game.People.Rell;
    tPerson& cleaner = game.People.CharLady;
    EndRellService(Play, Now);
    // She has gone back to walking by the time CountIdle runs below if MovePers started her walk,
    // so the end of cleaning is handled before the idle clocks.
    if (Armed(rell.CleaningStart) && Passed(rell.CleaningStart, CleaningTime(rell), Now))
        EndCleaning(Play, rell, kActionWorkerBack);
    if (Armed(cleaner.CleaningStart) && Passed(cleaner.CleaningStart, CleaningTime(cleaner), Now)) {
        TIntegers& jobs = game.People.CleanerJobs;
        EndCleaning(Play, cleaner, kActionCleanerBack);
        // The finished job is the front of the list. It is taken out only when the cleaning ends,
        // so it remains listed while she works on it.
        if (!jobs.empty()) jobs.erase(jobs.begin());
    }
    CountIdle(rell, !game.People.RellActions.empty(), Now);
    if (!game.Shell.InstructionsShown && game.Timers.DayStarted) OpenInstructions(Play);
    RestartIdle(rell, Now);
    // Her job list isn't consulted: only walking or cleaning keeps the cleaner's idle clock from
    // starting.
    CountIdle(cleaner, false, Now);
    RestartIdle(cleaner, Now);
}

// ---- Step 9: the cash queue moves up --------------------------------------------------------------

void MoveQueueUp(const TPlay& Play) {
    TGame& game = Play.Game;
    tZonesArr& zones = game.CurrentZones();
    tPersonArr& persons = game.People.Persons;
    // Places are visited in rising order, so a gap travels through the whole queue in one tick.
    // With cash places 4, 5 and 6 and 4 free, the customer at 5 moves to 4, then the one at 6
    // finds 5 free.
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].ZoneType != ztKassa) continue;
        for (tPerson& person : persons) {
            if (person.Walking || game.GetZoneByID(person.TargetZone) != static_cast<std::int32_t>(i))
                continue;
            std::int32_t free = -1;
            // Finds the free cash place with the lowest index, which is the front of the queue.
            for (std::size_t e = 0; e < zones.size() && free < 0; ++e)
                if (zones[e].ZoneType == ztKassa && !zones[e].Busy) free = static_cast<std::int32_t>(e);
            // A free place behind the customer is no reason to move: customers only go to a lower
            // index.
            if (free < 0 || free >= static_cast<std::int32_t>(i)) continue;
            TZones& place = zones[static_cast<std::size_t>(free)];
            MovePers(Play, person, zones[i].PosPers, place.PosPers, place.ID,
                     game.CurrentGraph(TWalkGraphKind::In), 1, kActionCashDesk, {}, {}, 0);
            // Both marks change when the walk starts, not when it ends. The target is thus
            // reserved at once and the place left is open to the next in line.
            zones[i].Busy = 0;
            place.Busy = 1;
        }
    }
}

// ---- Step 10: each customer ---------------------------------------------------------------------

// A VIP or press customer turned away comes again after those not yet sent.
void PutBack(TIntegers& Types, TIntegers& Spawned, std::int32_t Type) {
    // The front entry gives way to the customer at the back: {2, 5, 9} with Type 2 becomes {5, 9,
    // 2}. The last record of those sent is dropped to match. Empty lists are left alone.
    if (!Types.empty()) Types.erase(Types.begin());
    Types.push_back(Type);
    if (!Spawned.empty()) Spawned.pop_back();
}

// True when the customer was sent out from the NoPlase spot in this tick.
bool TurnedAwayStep(const TPlay& Play, tPerson& Person, TTick Now) {
    TGame& game = Play.Game;
    // Pushed forward on every tick of the stand, so closing falls due 200 ms after the last of
    // them.
    if (Armed(Person.TurnedAwaySince)) game.Floor.DoorCloseTick = AddTicks(Now, kDoorAfterTurnedAway);
    if (!Armed(Person.TurnedAwaySince) || !Passed(Person.TurnedAwaySince, kTurnedAwayStand, Now))
        return false;
    Person.TurnedAwaySince = 0;
    const TWalkGraph& shop = game.CurrentGraph(TWalkGraphKind::In);
    // The walk goes from the NoPlase spot (node 1) to the inside door (node 0).
    if (shop.Points.size() < 2)
        RemoveStuckCustomer(Person, kTickLine);
    else
        MovePers(Play, Person, 1, 0, 0, shop, 1, kActionLeave, {}, {}, 0);
    TLevel& level = game.Run.Level;
    if (Person.Vip) PutBack(level.VipIndexes, level.VipSpawned, Person.TypeIndex);
    if (Person.Press) PutBack(level.PressIndexes, level.PressSpawned, Person.TypeIndex);
    // The result makes TickCustomer skip patience, service and cash desk for someone already on
    // the way out.
    return true;
}

void MoveCustomerEffects(const TPlay& Play, const tPerson& Person, TTick Now) {
    if (Person.EffectList.empty()) return;
    IHostEffects& effects = Play.Host.Effects();
    // The effects are placed one picture height above the customer's own point and follow it every
    // tick.
    const TPoint above{Person.X, Person.Y - Person.PictureHeight};
    for (const char* name : {"efCustomerHeart", "efBaks"})
        if (effects.Present(Person.EffectList, name)) effects.Move(Person.EffectList, name, above);
    effects.Update(Person.EffectList, Now);
}

double PatienceFactor(const TPlay& Play, const tPerson& Person) {
    TGame& game = Play.Game;
    double h = 1;
    // The factor stretches or shortens the patience period, so smaller means less patient. With a
    // parameter of 0.1, stage 3 gives 0.7, while stage 9 would give 0.1 and is held at 0.2.
    if (game.Progress.UltimateMode)
        h = std::max(kLowestUltimateFactor, 1 - game.Progress.Player.UltimateStage *
                                                    Play.Host.Shell().Params().PersTimeProcInUltimateMode);
    const std::int32_t zone = game.GetZoneByID(Person.TargetZone);
    if (zone >= 0) {
        const std::int32_t id = At(game.CurrentZones(), zone).ID;
        // The doubling comes after the lower limit, so on these seats the factor is at least 0.4.
        if (id >= kSlowSeatFirst && id <= kSlowSeatLast) h *= 2;
    }
    return h;
}

bool Carried(const TGame& Game, std::int32_t Index) {
    const TGameCarrying& carrying = Game.Carrying;
    return Index == carrying.DragPers1 || Index == carrying.DragPers2 || Index == carrying.DragPers3;
}

void PatienceStep(const TPlay& Play, tPerson& Person, std::int32_t Index, TTick Now) {
    TGame& game = Play.Game;
    const TPersonType& type = At(game.Catalogue.PersonTypes, Person.TypeIndex);
    // The time for one tenth of a heart: PatientKoef 100 and factor 1 give 100 * 2000 * 1 / 100 =
    // 2000 ms, so a full heart lasts about 20 seconds.
    const double period = type.PatientKoef * kPatiencePeriod * PatienceFactor(Play, Person) / 100;
    if (!(static_cast<double>(TickDiff(Now, Person.PatienceTick)) > period)) return;
    // These exits leave PatienceTick as it is. Unless it is reset elsewhere, the overdue step is
    // taken on the first tick after the hindrance ends.
    if (Carried(game, Index) || Person.Done || Person.Walking) return;
    if (Index == game.Floor.SelectPerson || Index == game.Floor.SelectPartner) return;
    if (Freezing(game.Tutorial.TutorialStep)) return;
    // Service stops patience, except in a ztBegin zone, where the customer goes on losing it.
    if (Person.InService) {
        const std::int32_t zone = game.GetZoneByID(Person.TargetZone);
        if (zone < 0 || At(game.CurrentZones(), zone).ZoneType != ztBegin) return;
    }
    // Counted from Now rather than from the planned moment, so a long gap costs one tenth and not
    // several.
    Person.PatienceTick = Now;
    --Person.Patience;
    // The heart is lost when its last tenth goes. The next heart then starts with the full ten.
    if (Person.Patience >= 1) return;
    --Person.Hearts;
    Person.Patience = kFullPatience;
    // Tick and index together keep the names of several falling hearts apart in the shared list.
    Person.FloatEffect = "efCustomerHeart-05_" + IntToStr(Now) + "_" + IntToStr(Index);
    // Hearts is already lowered, so this is the offset of the heart just lost. Going from 3 to 2
    // with a spacing of 20 and a shift of -22 gives 20 * 2 - 22 = 18.
    Person.FloatDX = type.DeltaBetweenHeart * Person.Hearts + type.HeartsShift.X;
    Person.FloatDY = type.HeartsShift.Y;
    Play.Host.Effects().Add(kCoinsList, Person.FloatEffect, "efCustomerHeart-05.xml",
                            AddTicks(Now, kHeartEffectDelay),
                            TPoint{Person.X + Person.FloatDX, Person.Y + Person.FloatDY});
    PlayPersSound(Play, type.MinusHeart);
    TraceEvent(Play.Host.Trace(), Now, Play.Game, "heart",
               {{"pers", IntToStr(Index)}, {"hearts", IntToStr(Person.Hearts)}});
}

void StartDissatisfiedEffect(const TPlay& Play, tPerson& Person, std::int32_t Index, TTick Now) {
    // The index and the tick in the name keep the effects of different customers, such as the two
    // of a pair, apart.
    Person.DissatisfiedEffect = "efDissatisfiedCustomer" + IntToStr(Index) + IntToStr(Now);
    Play.Host.Effects().Add(kCoinsList, Person.DissatisfiedEffect, "efDissatisfiedCustomer.xml", Now,
                            TPoint{0, 0});
}

void DeletePairEffect(const TPlay& Play, tPerson& Person) {
    IHostEffects& effects = Play.Host.Effects();
    // The name stays in the record, so the Present test is what lets this be called again after
    // the effect has gone.
    if (!Person.PairEffect.empty() && effects.Present(kParaEffectList, Person.PairEffect))
        effects.Delete(kParaEffectList, Person.PairEffect);
}

// The walk of a dissatisfied customer from its zone to the exit, its zone freed.
void WalkOut(const TPlay& Play, tPerson& Person) {
    TGame& game = Play.Game;
    tZonesArr& zones = game.CurrentZones();
    const std::int32_t index = game.GetZoneByID(Person.TargetZone);
    // A customer without a zone has no starting point for the walk, and no place to free.
    if (index < 0) return;
    TZones& zone = At(zones, index);
    const std::int32_t exit = FirstZoneOfType(zones, ztInSideOut);
    if (exit < 0) {
        RemoveStuckCustomer(Person, kTickLine);
    } else {
        const TZones& door = At(zones, exit);
        MovePers(Play, Person, zone.PosPers, door.PosPers, door.ID, game.CurrentGraph(TWalkGraphKind::In), 1,
                 kActionLeave, {}, {}, 0);
    }
    // The place is freed as the walk begins, and also when no exit zone exists and the customer is
    // removed instead.
    zone.Busy = 0;
}

void Dissatisfied(const TPlay& Play, tPerson& Person, std::int32_t Index, TTick Now) {
    TGame& game = Play.Game;
    // Done guards both ways: a customer already finished can't be lost, and a lost one is counted
    // once.
    if (Person.Hearts >= 1 || Person.Done) return;
    Person.Done = 1;
    SetCupMark(game, 0, -1);
    SetCupMark(game, 1, -1);
    TPlayer& player = game.Progress.Player;
    // Must come before the panel heart's name and the limit test below, since both use the new
    // count.
    ++player.GoneCount;
    StartDissatisfiedEffect(Play, Person, Index, Now);
    IHostEffects& effects = Play.Host.Effects();
    if (!Person.PictogramEffect.empty()) effects.Delete(kCoinsList, Person.PictogramEffect);
    Person.PictogramEffect.clear();
    DeletePairEffect(Play, Person);
    if (game.Progress.UltimateMode) {
        const std::string heart = "efPanelHeart" + IntToStr(kPanelHearts - player.GoneCount) + ".xml";
        effects.Add(kHighList, heart, heart, Now, TPoint{0, 0});
        ChangeVisibleHearts(Play);
        // The test is strict: four losses are allowed and the fifth completes the level.
        // LevelCompleteTime keeps a later loss from completing it again.
        if (player.GoneCount > kUltimateLostLimit && game.Timers.LevelCompleteTime == 0)
            CompleteUltimateLevel(Play);
    }
    TraceEvent(Play.Host.Trace(), Now, Play.Game, "gone",
               {{"pers", IntToStr(Index)}, {"zone", IntToStr(Person.TargetZone)}});
    WalkOut(Play, Person);
    // A pair leaves together but adds one to GoneCount, because the partner is handled here and
    // not through its own pass of this method.
    if (!Person.Pair) return;
    tPerson& partner = At(game.People.Persons, Person.Partner);
    // Set so that the partner's own turn returns at the first test, even though its hearts are set
    // to 0 below.
    partner.Done = 1;
    WalkOut(Play, partner);
    partner.Hearts = 0;
    PlayPersSound(Play, At(game.Catalogue.PersonTypes, partner.TypeIndex).MinusHeart);
    StartDissatisfiedEffect(Play, partner, Person.Partner, Now);
    DeletePairEffect(Play, partner);
}

bool DirtyKind(tZoneTypes Kind) {
    // Zones of the other kinds are never made dirty by ServiceEnd, whatever the level's PGarbage.
    switch (Kind) {
        case ztKabinka:
        case ztFootWears:
        case ztHat:
        case ztGlove:
        case ztBiju:
        case ztBags:
            return true;
        default:
            return false;
    }
}

void ServiceEnd(const TPlay& Play, tPerson& Person, std::int32_t Index, TTick Now) {
    if (!Person.InService || !Armed(Person.ServiceStart) ||
        !Passed(Person.ServiceStart, Person.ServiceTime, Now))
        return;
    TGame& game = Play.Game;
    // Cleared first, so the end of one service is handled a single time even when the customer
    // stays in the zone.
    Person.ServiceStart = 0;
    const std::int32_t index = game.GetZoneByID(Person.TargetZone);
    TZones& zone = At(game.CurrentZones(), index);
    tPerson& rell = game.People.Rell;
    IHostEffects& effects = Play.Host.Effects();
    TraceEvent(Play.Host.Trace(), Now, Play.Game, "service-end",
               {{"pers", IntToStr(Index)}, {"zone", IntToStr(zone.ID)}});
    if (zone.ZoneType == ztKamera) {
        // The camera time is released before the queued action is run, so that action doesn't find
        // it still set.
        rell.CameraUntil = 0;
        if (!game.People.RellActions.empty()) ActionRell(Play, game.People.RellActions.front().Zone);
    }
    // The wish decides what follows: after ztFoto no walk is started here, after ztPreview the
    // customer gets a new wish on the spot, and otherwise walks out of the station.
    if (Person.Wish == ztFoto) {
        rell.CameraUntil = 0;
        if (!rell.ServiceEffect.empty()) effects.Delete(kCoinsList, rell.ServiceEffect);
        rell.ServiceEffect.clear();
        game.Floor.SelectTime = Now;
    } else if (Person.Wish == ztPreview) {
        if (!zone.ZoneEffect.empty()) effects.Delete(zone.EffectList, zone.ZoneEffect);
        DeletePictogram(Play, Person);
        GeneratePersTabl(Play, Person, false);
        // The customer stays in the zone, no longer in service, so patience can run again while
        // waiting.
        Person.WaitsRell = 1;
        Person.InService = 0;
        // If she already stands at this zone, the customer is selected at once and the wait is
        // withdrawn.
        if (!rell.Walking && rell.TargetZone == zone.ID) {
            game.Floor.SelectPerson = Index;
            game.Floor.SelectZone = index;
            game.Floor.SelectTime = Now;
            Person.WaitsRell = 0;
        }
    } else {
        MovePers(Play, Person, zone.PosPersIn, zone.PosPers, Person.TargetZone,
                 game.CurrentGraph(TWalkGraphKind::In), 1, kActionOutOfStation, {}, {}, 0);
    }
    const std::int32_t garbage = game.Run.Level.PGarbage;
    // PGarbage is the chance in per cent. The random number is drawn last, so a level without
    // garbage or a zone of another kind uses none.
    bool dirtied = garbage > 0 && DirtyKind(zone.ZoneType) && RandomInt(100) < garbage;
    // The tutorial needs a dirty zone to show cleaning, so chance is overruled here. Moving on to
    // step 104 limits this to one service.
    if (!Person.Pair && game.Tutorial.TutorialStep == kStepDirtyBooth && zone.ZoneType == ztKabinka) {
        dirtied = true;
        game.Tutorial.TutorialStep = kStepDirtyBooth + 1;
    }
    if (!dirtied) return;
    zone.Dirty = 1;
    zone.DirtySince = Now;
    TraceEvent(Play.Host.Trace(), Now, Play.Game, "dirt",
               {{"pers", IntToStr(Index)}, {"zone", IntToStr(zone.ID)}});
}

void WaitForCashDesk(const TPlay& Play, tPerson& Person) {
    if (!Person.WaitsForCashDesk) return;
    TGame& game = Play.Game;
    tZonesArr& zones = game.CurrentZones();
    // A newcomer joins at the last cash place, and MoveQueueUp then brings them forward. While
    // that place is taken the customer keeps waiting, even if one further ahead is free.
    const std::int32_t last = LastZoneOfType(zones, ztKassa);
    if (last < 0 || zones[static_cast<std::size_t>(last)].Busy) return;
    TZones& place = zones[static_cast<std::size_t>(last)];
    TZones& old = At(zones, game.GetZoneByID(Person.TargetZone));
    MovePers(Play, Person, old.PosPers, place.PosPers, place.ID, game.CurrentGraph(TWalkGraphKind::In), 1,
             kActionCashDesk, place.PointsBuzy, {}, 0);
    IHostEffects& effects = Play.Host.Effects();
    if (!Person.PictogramEffect.empty()) {
        effects.Delete(kCoinsList, Person.PictogramEffect);
        // The pictogram is removed from the customer's own effect list as well as from the shared
        // one.
        if (!Person.EffectList.empty()) effects.Delete(Person.EffectList, Person.PictogramEffect);
    }
    // The old place stays taken during the whole wait and is freed only now, as the customer
    // leaves for the cash desk.
    old.Busy = 0;
    place.Busy = 1;
    Person.WaitsForCashDesk = 0;
}

void TickCustomer(const TPlay& Play, std::int32_t Index, TTick Now) {
    TGame& game = Play.Game;
    tPerson& person = At(game.People.Persons, Index);
    // A walk planned for later begins on the first tick after WalkStart. Only then does the
    // customer take over the new target.
    if (Armed(person.WalkStart) && !person.Walking && TickDiff(person.WalkStart, Now) < 0) {
        person.Walking = 1;
        person.TargetZone = person.NextTargetZone;
        // FreeZoneOnStart is used directly as an index, unlike TargetZone, which needs
        // GetZoneByID. The zone counts as busy until the delayed walk really starts.
        At(game.CurrentZones(), person.FreeZoneOnStart).Busy = 0;
    }
    if (TurnedAwayStep(Play, person, Now)) return;
    MoveCustomerEffects(Play, person, Now);
    // Patience comes before Dissatisfied, so a customer who loses the last heart leaves in the
    // same tick.
    PatienceStep(Play, person, Index, Now);
    Dissatisfied(Play, person, Index, Now);
    ServiceEnd(Play, person, Index, Now);
    WaitForCashDesk(Play, person);
}

// ---- Steps 11 to 13 -----------------------------------------------------------------------------

void StepEveryone(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    tPerson& cleaner = game.People.CharLady;
    // The cleaner isn't in the persons list, so -1 is passed in place of an index.
    if (CleanerOnDuty(cleaner)) SetPersPos(Play, cleaner, game.People.Persons, -1, game.CurrentZones());
    tPersonArr& persons = game.People.Persons;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(persons.size());) {
        tPerson& person = persons[static_cast<std::size_t>(i)];
        SetPersPos(Play, person, persons, i, game.CurrentZones());
        // After SetPersPos, the first carried customer gets the type's own picture and size again,
        // whichever picture the step chose.
        if (i == game.Carrying.DragPers1) {
            const TPersonType& type = At(game.Catalogue.PersonTypes, person.TypeIndex);
            person.Picture = type.PictureName;
            person.PictureWidth = type.Size.Width;
            person.PictureHeight = type.Size.Height;
        }
        if (!person.Walking && person.Action == kActionPass) {
            TraceEvent(Play.Host.Trace(), Now, Play.Game, "removed", {{"pers", IntToStr(i)}});
            // The next customer slides into this index, so it isn't raised. The reference to the
            // removed one must not be used after this call.
            DeletePers(Play, persons, i);
            continue;
        }
        ++i;
    }
}

void SpawnClock(const TPlay& Play, TTick Now) {
    TGameFloor& floor = Play.Game.Floor;
    // The extra customer is a single event: clearing the tick switches it off until it is armed
    // again.
    if (Armed(floor.ExtraSpawnTick) && Passed(floor.ExtraSpawnTick, kExtraSpawnDelay, Now)) {
        AddNewPersOut(Play);
        floor.ExtraSpawnTick = 0;
    }
    // The regular clock is separate from the extra one, so both can add a customer in the same
    // tick. A LastSpawnTick of 0 keeps it off.
    if (Armed(floor.LastSpawnTick) && Passed(floor.LastSpawnTick, Play.Game.Run.Level.SpawnInterval, Now))
        AddNewPersOut(Play);
}

}  // namespace

void TickPers(const TPlay& Play, TTick Now) {
    TutorialBookkeeping(Play);
    Guarded(
        [&] {
            // The order matters. The queue moves up before the customers' turns, so a last cash
            // place freed there can be taken by a waiting customer in the same tick.
            TickWorkers(Play, Now);
            MoveQueueUp(Play);
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(Play.Game.People.Persons.size()); ++i)
                TickCustomer(Play, i, Now);
            // Finished customers are removed after everyone has had a turn, and new ones are added
            // by the clock last of all, so neither shifts the indexes of the loop above.
            StepEveryone(Play, Now);
            SpawnClock(Play, Now);
        },
        kTickLine);
}

}  // namespace zel
