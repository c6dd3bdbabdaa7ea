// The left press in the shop, picking up, queueing the heroine, and the questions of the drawing.
#include "game/play/FloorInput.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorCoupon.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorShared.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"

namespace zel {

namespace {

// The pictogram of the group's leader is drawn this far off while carried.
constexpr std::int32_t kLeaderPictogramOffset = 1000;
// The hit squares of a customer's pictogram, from its offset.
constexpr std::int32_t kPictogramNear = 20;
// With 20 and 60 the square is 40 px wide and high, and starts 20 px right of and below the
// pictogram's offset.
constexpr std::int32_t kPictogramFar = 60;
// A press on a waiting customer also counts this far right and left of its body.
constexpr std::int32_t kClickMargin = 10;
// The camera's zone is the nearest one closer than this.
constexpr std::int32_t kKameraReach = 10000;
// The pictogram's carried particle system is moved out of sight.
constexpr std::int32_t kPictogramSystem = 1;
constexpr double kOutOfSight = 10000.0;

// Tutorial steps met here.
constexpr std::int32_t kStepPressToEnd = 703;
constexpr std::int32_t kStepDialogShown = 708;
constexpr std::int32_t kStepAfterDialog = 720;
constexpr std::int32_t kStepSpawnOnPress = 14;
// Two presses are needed here: the first moves step 13 to 14 and shows a hint, the second lets the
// customer in.
constexpr std::int32_t kStepBeforeSpawn = 13;
constexpr std::int32_t kStepFirstOnly = 174;
constexpr std::int32_t kStepSecondOnly = 176;
constexpr std::int32_t kStepFirstPick = 705;
constexpr std::int32_t kStepSecondPick = 706;
constexpr std::int32_t kStepPairPick = 101;

// Episode and level of the running day.
bool AtLevel(const TGame& Game, std::int32_t Episode, std::int32_t Level) {
    const TPlayer& player = Game.Progress.Player;
    return player.CurrentEpisod == Episode && player.CurrentLevel == Level;
}

// A linear search through a short literal list; the order of the steps in it does not matter.
bool StepAmong(std::int32_t Step, std::initializer_list<std::int32_t> Steps) {
    return std::find(Steps.begin(), Steps.end(), Step) != Steps.end();
}

// The carried form of a carried customer's pictogram, at the mouse (far off for the leader).
void CarryPictogram(const TPlay& Play, tPerson& Person, TPoint Mouse, bool Leader) {
    IHostEffects& effects = Play.Host.Effects();
    const std::string& list = Person.EffectList;
    // The old effect goes before a free number is looked for. Its name is about to be overwritten,
    // and after that nothing here could delete it; its number also becomes free again.
    if (!Person.PictogramEffect.empty() && effects.Present(list, Person.PictogramEffect))
        effects.Delete(list, Person.PictogramEffect);
    // Takes the lowest number not in use in this effect list, so an effect already there is never
    // replaced. With efPictogramMove0 and efPictogramMove1 present, the new one is
    // efPictogramMove2.
    std::int32_t n = 0;
    while (effects.Present(list, "efPictogramMove" + IntToStr(n))) ++n;
    Person.PictogramEffect = "efPictogramMove" + IntToStr(n);
    Person.PictogramTemplate = "efPictogramMove.xml";
    // The leader's pictogram is added like any other but 1000 px further right and down, so the
    // rest of the function needs no special case.
    const std::int32_t offset = Leader ? kLeaderPictogramOffset : 0;
    // The pictogram offsets count from the customer's feet. The carried picture hangs around the
    // pointer, so half its height is added to Mouse.Y to reach the feet.
    effects.Add(list, Person.PictogramEffect, Person.PictogramTemplate, FrameNow(Play),
                {Mouse.X + Person.PictogramDX + offset,
                 Mouse.Y + Person.PictureHeight / 2 + Person.PictogramDY + offset});
    effects.SetResource(list, Person.PictogramEffect, "Picture", Person.PictogramPicture);
    // Asked again after the Add, so that the system is moved only if the effect is really in the
    // list.
    if (effects.Present(list, Person.PictogramEffect))
        effects.SetSystemPosition(list, Person.PictogramEffect, kPictogramSystem, kOutOfSight, kOutOfSight,
                                  0.0);
}

// The mark over zone Index: the sparkle of its frame picture.
void MarkZone(const TPlay& Play, const TZones& Zone, std::size_t Index) {
    IHostEffects& effects = Play.Host.Effects();
    const std::string name = SparkleName(Index);
    // Deleting first makes marking repeatable: a station marked twice still has one sparkle under
    // its name, with the newest start time.
    effects.Delete(Zone.EffectList, name);
    // The centre of the station's picture, shifted by half the frame offset. A picture at X 100,
    // 80 wide, with FramePos.X 10 puts the sparkle at 100 + 40 + 5 = 145.
    effects.Add(Zone.EffectList, name, "efSparkleFrame.xml", FrameNow(Play),
                {Zone.PosPicture.X + Zone.PictureSize.Width / 2 + Zone.FramePos.X / 2,
                 Zone.PosPicture.Y + Zone.PictureSize.Height / 2 + Zone.FramePos.Y / 2});
    effects.SetResource(Zone.EffectList, name, "Picture", Zone.PictureFrame);
}

void PlayStartDrag(const TPlay& Play, const tPerson& Person) {
    Play.Host.Sound().Event(At(Play.Game.Catalogue.PersonTypes, Person.TypeIndex).StartDrag);
}

// Puts customer Index into the carried group, as the press at Mouse picked it.
void PickUp(const TPlay& Play, std::int32_t Index, TPoint Mouse) {
    TGame& game = Play.Game;
    TGameCarrying& carrying = game.Carrying;
    std::int32_t& step = game.Tutorial.TutorialStep;
    tPersonArr& persons = FloorPersons(game);
    tPerson& picked = At(persons, Index);
    // Both facts are read before any slot changes, because they choose the slot: nobody carried
    // fills DragPers1 (and DragPers2 for a pair), one carried fills DragPers2, two fill DragPers3.
    // CanTakePersonAt refuses once DragPers3 is set, so a third member is never overwritten.
    const bool wasCarried = carrying.DragPers1 >= 0;
    const bool hadSecond = carrying.DragPers2 >= 0;
    std::int32_t second = -1;
    if (!wasCarried) {
        if (step == kStepFirstPick) {
            step = kStepSecondPick;
            // Looks for the first customer on one of the second seats, for the hint to point at;
            // it stays -1 when nobody stands there.
            std::int32_t pointed = -1;
            for (std::size_t i = 0; i < persons.size() && pointed < 0; ++i) {
                const std::int32_t zone = persons[i].TargetZone;
                if (zone == kSecondSeatID || zone == kSecondSeatLaterID)
                    pointed = static_cast<std::int32_t>(i);
            }
            ShowHints(Play, 31, 0, 0, -1, pointed);
        }
        // The step moves on by one, 201 to 202 or 301 to 302. The new value never equals the other
        // entry, so the loop acts once at most.
        for (const std::int32_t from : {201, 301})
            if (step == from) {
                ShowHints(Play, -1);
                step = from + 1;
            }
        // A pair is taken whole, with its leader in DragPers1 whichever of the two was pressed. If
        // leader 4 has partner 7, a press on 7 gives DragPers1 = 4 and second = 7, the same as a
        // press on 4.
        if (picked.Pair) {
            carrying.DragPers1 = picked.PairLeader ? Index : picked.Partner;
            second = picked.PairLeader ? picked.Partner : Index;
            if (step == kStepPairPick) {
                ShowHints(Play, -1);
                step = kStepPairPick + 1;
            }
        } else {
            carrying.DragPers1 = Index;
        }
        tPerson& leader = At(persons, carrying.DragPers1);
        PlayStartDrag(Play, leader);
        // The kind of station the whole group looks for. It starts as the leader's wish and, while
        // it is ztAny, is replaced by the wish of a member who joins.
        carrying.DragWish = leader.Wish;
        CarryPictogram(Play, leader, Mouse, true);
        // When the tutorial has just reached step 706 with a single customer, no station is marked
        // yet; the marks wait until the second one is picked.
        if (!(step == kStepSecondPick && carrying.DragPers2 < 0)) MarkSingleTargets(Play);
    } else if (!hadSecond) {
        second = Index;
    }
    bool grown = false;
    // Reached both by a pair's partner, in the same press as its leader, and by a second single
    // customer in a later press.
    if (second >= 0) {
        if (step == kStepSecondPick) {
            step = kStepSecondPick + 1;
            ShowHints(Play, 32);
        }
        carrying.DragPers2 = second;
        tPerson& member = At(persons, second);
        PlayStartDrag(Play, member);
        // Only an open wish is replaced. A leader with ztAny and a second with ztHat make the
        // group's wish ztHat; a leader with ztBiju keeps ztBiju whatever the second wants.
        if (carrying.DragWish == ztAny) carrying.DragWish = member.Wish;
        CarryPictogram(Play, member, Mouse, false);
        grown = true;
    } else if (wasCarried && hadSecond) {
        carrying.DragPers3 = Index;
        PlayStartDrag(Play, picked);
        if (carrying.DragWish == ztAny) carrying.DragWish = picked.Wish;
        CarryPictogram(Play, picked, Mouse, false);
        grown = true;
    }
    if (grown) {
        // A bigger group has other targets, so the old sparkles go first. MarkSingleTargets can
        // mark a half-filled station for two, which MarkGroupTargets skips as busy, and its mark
        // would otherwise stay.
        RemoveTargetMarks(Play);
        if (!(step == kStepSecondPick && carrying.DragPers2 < 0)) MarkGroupTargets(Play);
    }
    TraceFloor(Play, "pick", {{"pers", IntToStr(Index)}});
}

bool QueueNames(const tRellActionList& Queue, std::int32_t Zone) {
    // Jobs name a station by its index in the current stations, not by its ID; pass the result of
    // GetZoneByID, not a TargetZone.
    return std::any_of(Queue.begin(), Queue.end(), [&](const TRellAction& A) { return A.Zone == Zone; });
}

// Zone is an index, and only the trace turns it into the station's ID. This does not look for
// duplicates or start the heroine: callers check QueueNames before and call ActionRell after.
void AppendJob(const TPlay& Play, TPoint Mouse, std::int32_t Zone, bool Sound) {
    PushRellAction(Play.Game.People.RellActions, Mouse, Zone);
    if (Sound) Play.Host.Sound().Event("ClickOnZone");
    TraceFloor(Play, "queue", {{"zone", IntToStr(At(Play.Game.CurrentZones(), Zone).ID)}});
}

bool HeroineFree(const TGame& Game) { return !Game.People.Rell.Walking && !Game.People.Rell.InService; }

// A press on customer Index waiting at its station.
void QueueAtCustomer(const TPlay& Play, std::int32_t Index, TPoint Mouse) {
    TGame& game = Play.Game;
    tPersonArr& persons = FloorPersons(game);
    const tZonesArr& zones = game.CurrentZones();
    const tPerson& customer = At(persons, Index);
    // TargetZone holds a station ID and must be turned into an index. The result can be used
    // unchecked because CanClickOnPersonAt, which runs before this, refuses a customer whose
    // station is not found.
    const std::int32_t k = game.GetZoneByID(customer.TargetZone);
    const TZones& zone = At(zones, k);
    if (!zone.Busy || !OneOfKinds(zone.ZoneType,
                                  {ztKabinka, ztFootWears, ztHat, ztKassa, ztGlass, ztGlove, ztBiju, ztBags}))
        return;
    tRellActionList& queue = game.People.RellActions;
    bool queued = QueueNames(queue, k);
    // All cash desks share one job: with desk 3 queued, a press on a customer at desk 5 adds
    // nothing, though index 5 is not in the queue.
    if (zone.ZoneType == ztKassa)
        queued = queued || std::any_of(queue.begin(), queue.end(), [&](const TRellAction& A) {
                     return At(zones, A.Zone).ZoneType == ztKassa;
                 });
    if (!queued) {
        // One job serves both halves of a pair, so a job already queued for the partner's station
        // counts for this customer too.
        const bool partnerQueued =
            customer.Pair && QueueNames(queue, game.GetZoneByID(At(persons, customer.Partner).TargetZone));
        if (!partnerQueued) AppendJob(Play, Mouse, k, true);
    }
    // Runs even when the press added nothing, and starts the front of the queue rather than k, so
    // jobs queued earlier keep their turn.
    if (HeroineFree(game) && !queue.empty()) ActionRell(Play, queue.front().Zone);
}

// A press on station C.
void QueueAtZone(const TPlay& Play, std::int32_t C, TPoint Mouse) {
    TGame& game = Play.Game;
    std::int32_t& step = game.Tutorial.TutorialStep;
    const tZonesArr& zones = game.CurrentZones();
    const TZones& zone = At(zones, C);
    // In this tutorial step only a dirty station reacts; any other press ends here without
    // changing the step.
    if (step == kStepCouponsOff && !zone.Dirty) return;
    if (!OneOfKinds(zone.ZoneType, {ztKabinka, ztFootWears, ztHat, ztMakeUp, ztFoto, ztKassa, ztGlove, ztBiju,
                                    ztBags, ztPreview, ztKamera}))
        return;
    const tPersonArr& persons = FloorPersons(game);
    // Customers are matched by the station's ID, while the queue below is matched by the index C.
    // The two must not be mixed up.
    const bool waiting = std::any_of(persons.begin(), persons.end(), [&](const tPerson& P) {
        return P.WaitsRell && !P.WaitsForCashDesk && P.TargetZone == zone.ID;
    });
    // There are three reasons to come: a customer waits for the heroine at a busy station, an
    // empty station needs cleaning, or it is a cash desk, which needs neither. A dirty station
    // that is still busy is accepted only through a waiting customer.
    const bool accepted = (zone.Busy && waiting) || (zone.Dirty && !zone.Busy) || zone.ZoneType == ztKassa;
    if (!accepted) return;
    // Placed after the acceptance test, so the tutorial moves on only with a press that counts.
    if (zone.Dirty && step == kStepCouponsOff) {
        ShowHints(Play, -1);
        step = kStepCouponsOff + 1;
    }
    tRellActionList& queue = game.People.RellActions;
    // A repeated press on the station queued last ends here and does not even start the heroine.
    // If C stands earlier in the queue, no second job is added but the start below is still tried.
    if (!queue.empty() && queue.back().Zone == C) return;
    if (!QueueNames(queue, C)) {
        const tPerson& heroine = game.People.Rell;
        // No click sound when the heroine already stands at a cash desk and a cash desk is
        // pressed; the job is queued all the same.
        const bool silent =
            zone.ZoneType == ztKassa && !heroine.Walking && TargetZoneType(game, heroine) == ztKassa;
        AppendJob(Play, Mouse, C, !silent);
    }
    if (HeroineFree(game)) ActionRell(Play, C);
}

}  // namespace

TPoint PressPoint(const TPlay& Play) { return Play.Host.Shell().MousePos(); }

bool IsCarried(const TGame& Game, std::int32_t Index) {
    const TGameCarrying& c = Game.Carrying;
    // The test against zero matters because empty slots hold negative values: without it, an Index
    // of -1 would match an empty slot and count as carried.
    return Index >= 0 && (Index == c.DragPers1 || Index == c.DragPers2 || Index == c.DragPers3);
}

bool CanClickOnPersonAt(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Index,
                        TPoint Mouse) {
    return Guarded(
        [&] {
            const TGame& game = Play.Game;
            const tPerson& p = At(Persons, Index);
            if (p.Done || p.WaitsForCashDesk) return false;
            const std::int32_t zone = game.GetZoneByID(p.TargetZone);
            // A customer without a known station, or one being served, cannot be clicked. The
            // first half also keeps the At below within range.
            if (zone < 0 || p.InService) return false;
            const tZoneTypes type = At(Zones, zone).ZoneType;
            // Elsewhere a customer must be waiting for the heroine; at shoes, the cash desk and
            // the preview a press counts without that.
            if (!p.WaitsRell && !OneOfKinds(type, {ztFootWears, ztKassa, ztPreview})) return false;
            if (type == ztBegin) return false;
            const TSize size = At(game.Catalogue.PersonTypes, p.TypeIndex).Size;
            // X is the middle of the body and Y its feet. A type 60 wide and 120 high standing at
            // (200, 300) gives 160 to 240 across, margin included, and 180 to 300 down.
            const TRect body{p.X - size.Width / 2 - kClickMargin, p.Y - size.Height,
                             p.X + size.Width / 2 + kClickMargin, p.Y};
            const TRect pictogram{p.X + p.PictogramDX + kPictogramNear, p.Y + p.PictogramDY + kPictogramNear,
                                  p.X + p.PictogramDX + kPictogramFar, p.Y + p.PictogramDY + kPictogramFar};
            return PointInRect(body, Mouse) || PointInRect(pictogram, Mouse);
        },
        "TGame.CanClickOnPerson", false);
}

bool CanClickOnPerson(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t Index) {
    return CanClickOnPersonAt(Play, Persons, Zones, Index, PressPoint(Play));
}

bool CanTakePersonAt(const TPlay& Play, std::int32_t Index, TPoint Mouse) {
    return Guarded(
        [&] {
            TGame& game = Play.Game;
            const TGameCarrying& carrying = game.Carrying;
            const tPersonArr& persons = FloorPersons(game);
            const tPerson& p = At(persons, Index);
            const bool ultimate = game.Progress.UltimateMode != 0;
            // This flag splits the function into two modes. With empty hands the pointer must hit
            // the customer; with someone carried, the carried picture must touch the customer's
            // body.
            const bool carried = carrying.DragPers1 >= 0;
            // 1. Who may join a carried customer.
            if (carried) {
                // Outside ultimate mode groups are not allowed in episode 1 or on level 0 of
                // episode 2, so there a second customer is always refused.
                if (!ultimate && (game.Progress.Player.CurrentEpisod == 1 || AtLevel(game, 2, 0)))
                    return false;
                // A pair counts as a full group: it cannot join anyone, and nobody can join it.
                if (p.Pair || At(persons, carrying.DragPers1).Pair) return false;
            }
            // 2. Another window on top.
            const std::int32_t step = game.Tutorial.TutorialStep;
            // An empty name means no modal window. The shop's own window does not block, and the
            // advice window lets the press through only in the steps AdviceStep accepts.
            const std::string top = Play.Host.Widgets().TopModal();
            if (!top.empty() && top != "WGame" && !(top == "WGrannyAdvice" && AdviceStep(step))) return false;
            // 3. The tutorial's steps.
            if (step == kStepFirstPick && p.TargetZone != kFirstSeatID && p.TargetZone != kFirstSeatLaterID)
                return false;
            if (step == kStepSecondPick && p.TargetZone != kSecondSeatID &&
                p.TargetZone != kSecondSeatLaterID)
                return false;
            if (step >= 701 && step <= 704) return false;
            // 4. The customer and the floor.
            if (p.TurnedAway || p.Walking) return false;
            if (game.Floor.SelectTime > 0) return false;
            // All three slots are taken, so PickUp would have no place for another.
            if (carrying.DragPers3 >= 0) return false;
            if (AtLevel(game, 1, 0) && p.TargetZone == kFirstLevelLockedZoneID) return false;
            // 5. The hit.
            const TSize size = At(game.Catalogue.PersonTypes, p.TypeIndex).Size;
            // The body has no side margin here, unlike in CanClickOnPersonAt. It serves twice: for
            // the pointer hit and as the area the carried picture must touch.
            const TRect body{p.X - size.Width / 2, p.Y - size.Height, p.X + size.Width / 2, p.Y};
            bool hit = PointInRect(body, Mouse);
            const std::int32_t zoneIndex = game.GetZoneByID(p.TargetZone);
            const tZonesArr& zones = game.CurrentZones();
            if (zoneIndex >= 0) {
                const tZoneTypes type = At(zones, zoneIndex).ZoneType;
                const TPoint icon{p.X + p.PictogramDX, p.Y + p.PictogramDY};
                // In the queue and at the cash desk the square is centred on the offset, elsewhere
                // it lies right of and below it. For an offset point of (100, 50) that is 80 to
                // 120 by 30 to 70, or 120 to 160 by 70 to 110.
                const TRect square = type == ztBegin || type == ztKassa
                                         ? TRect{icon.X - kPictogramNear, icon.Y - kPictogramNear,
                                                 icon.X + kPictogramNear, icon.Y + kPictogramNear}
                                         : TRect{icon.X + kPictogramNear, icon.Y + kPictogramNear,
                                                 icon.X + kPictogramFar, icon.Y + kPictogramFar};
                hit = hit || PointInRect(square, Mouse);
            }
            // 6. Free to go.
            const bool base =
                !p.WaitsRell && !p.WaitsForCashDesk &&
                (!p.InService || (zoneIndex >= 0 && At(zones, zoneIndex).ZoneType == ztBegin)) &&
                zoneIndex >= 0 && At(zones, zoneIndex).ZoneType != ztKassa;
            // 7. Joining the carried group.
            bool overlap = false;
            // The carried customers are left out, since their own bodies still count where they
            // stand and could touch the carried picture.
            if (carried && !IsCarried(game, Index)) {
                const tZoneTypes t1 = At(persons, carrying.DragPers1).Wish;
                const tZoneTypes t2 = carrying.DragPers2 >= 0 ? At(persons, carrying.DragPers2).Wish : ztAny;
                // An empty second slot reads as ztAny, so one carried customer with an open wish
                // accepts everybody. Once a second with ztHat is carried, the last test fails and
                // only ztHat or ztAny may join.
                const bool matches =
                    p.Wish == t1 || p.Wish == t2 || p.Wish == ztAny || (t1 == ztAny && t2 == ztAny);
                if (matches) {
                    TRect full{}, inner{};
                    // Only the first carried customer's whole picture is compared; the inner third
                    // is filled in but plays no part here.
                    GetPersonRectAt(Play, carrying.DragPers1, persons, Mouse, full, inner);
                    overlap = RectsOverlap(full, body);
                }
            }
            const bool result = base && ((!carried && hit) || (carried && overlap));
            if (result) LogHint("TGame.CanTakePerson result=true");
            return result;
        },
        [&] { return "TGame.CanTakePerson (" + IntToStr(Index) + ")"; }, false);
}

bool CanTakePerson(const TPlay& Play, std::int32_t Index) {
    return CanTakePersonAt(Play, Index, PressPoint(Play));
}

void GetPersonRect(const TPlay& Play, std::int32_t Index, const tPersonArr& Persons, TRect& Full,
                   TRect& Inner) {
    GetPersonRectAt(Play, Index, Persons, PressPoint(Play), Full, Inner);
}

void GetPersonRectAt(const TPlay& Play, std::int32_t Index, const tPersonArr& Persons, TPoint Mouse,
                     TRect& Full, TRect& Inner) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            // While the demo plays, its own pointer replaces the Mouse passed in, so callers
            // asking about another point get the demo's position.
            const TPoint c = game.Shell.GameState == TGameState::PlayDemo ? game.Demo.DemoMousePos : Mouse;
            const tPerson& p = At(Persons, Index);
            const std::int32_t w = p.PictureWidth, h = p.PictureHeight;
            // The picture is centred 25 px right of and below the pointer. With the pointer at
            // (300, 200), a picture of 80 by 120 covers 285 to 365 and 165 to 285.
            const TPoint tl{c.X + 25 - w / 2, c.Y + 25 - h / 2};
            const TPoint br{tl.X + w, tl.Y + h};
            Full = TRect{tl.X, tl.Y, br.X, br.Y};
            const TPoint mid{(tl.X + br.X) / 2, (tl.Y + br.Y) / 2};
            // A third of the way from the centre to each edge, in whole pixels. For that 80 by 120
            // picture the centre is (325, 225) and Inner runs 312 to 338 across and 205 to 245
            // down.
            Inner = TRect{mid.X - (mid.X - tl.X) / 3, mid.Y - (mid.Y - tl.Y) / 3, (br.X - mid.X) / 3 + mid.X,
                          (br.Y - mid.Y) / 3 + mid.Y};
        },
        [&] { return "TGame.GetPersonRect (" + IntToStr(Index) + ")"; });
}

bool CheckZoneAndPerson(const TPlay&, tZonesArr& Zones, tPersonArr& Persons, std::int32_t Zone,
                        std::int32_t Person) {
    return Guarded(
        [&] {
            const TZones& zone = At(Zones, Zone);
            const tPerson& p = At(Persons, Person);
            // Must stay above the VIP test: a free shoe station takes anyone who wishes for shoes,
            // even if the station is VIP.
            if (!zone.Busy && zone.ZoneType == ztFootWears && p.Wish == ztFootWears) return true;
            // A busy station still has room when it is made for two and its second place is free.
            // Neither Active nor Dirty is looked at here, so callers must test them.
            if (zone.Busy && (!zone.TwoPers || zone.Busy2)) return false;
            // The kinds must be equal; a wish of ztAny is no wildcard here.
            if (zone.ZoneType != p.Wish) return false;
            if (zone.VIP && !p.Vip) return false;
            return true;
        },
        "CheckZoneAndPerson()", false);
}

std::int32_t GetZoneForKamera(const TPlay& Play, TKamera Camera) {
    return Guarded(
        [&] {
            if (Camera.DragZone == -1) return -1;
            const tZonesArr& zones = Play.Game.CurrentZones();
            std::int32_t best = -1;
            // Starting at the reach makes it the limit: a station exactly 10000 away is not taken.
            // The strict comparison below gives a tie to the lower index.
            std::int32_t bestDistance = kKameraReach;
            for (std::size_t i = 0; i < zones.size(); ++i) {
                const TZones& zone = zones[i];
                if (zone.ZoneType != ztKabinka && zone.ZoneType != ztMakeUp) continue;
                // KameraPos is relative to the station's picture, so the picture's corner is added
                // before measuring.
                const TPoint point{zone.PosPicture.X + zone.KameraPos.X,
                                   zone.PosPicture.Y + zone.KameraPos.Y};
                const std::int32_t distance = PointDistance(point, Camera.Pos);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<std::int32_t>(i);
                }
            }
            return best;
        },
        "TGame.GetZoneForKamera ()", -1);
}

void MarkSingleTargets(const TPlay& Play) {
    TGame& game = Play.Game;
    tZonesArr& zones = game.CurrentZones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const TZones& zone = zones[i];
        // A station without an effect list has nowhere to put a sparkle, so it is skipped along
        // with inactive and dirty ones.
        if (!zone.Active || zone.EffectList.empty() || zone.Dirty) continue;
        if (!CheckZoneAndPerson(Play, zones, FloorPersons(game), static_cast<std::int32_t>(i),
                                game.Carrying.DragPers1))
            continue;
        MarkZone(Play, zone, i);
    }
}

void MarkGroupTargets(const TPlay& Play) {
    const TGame& game = Play.Game;
    const tZonesArr& zones = game.CurrentZones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const TZones& zone = zones[i];
        if (!zone.Active || zone.Busy || zone.Dirty || zone.EffectList.empty()) continue;
        // Goes by the group's shared wish, not by each member's. While that is still ztAny nothing
        // is marked, because ztAny is not among the kinds below.
        if (zone.ZoneType != game.Carrying.DragWish) continue;
        if (!OneOfKinds(zone.ZoneType,
                        {ztKabinka, ztFootWears, ztHat, ztMakeUp, ztFoto, ztGlass, ztGlove, ztBiju, ztBags}))
            continue;
        MarkZone(Play, zone, i);
    }
}

void RemoveTargetMarks(const TPlay& Play) {
    const tZonesArr& zones = Play.Game.CurrentZones();
    // Sparkles are found again by the station's index, so the stations must keep their order
    // between marking and this call. Stations without a mark are tried too.
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (!zones[i].EffectList.empty()) Play.Host.Effects().Delete(zones[i].EffectList, SparkleName(i));
}

void LeftMouseDownInGame(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameCarrying& carrying = game.Carrying;
            std::int32_t& step = game.Tutorial.TutorialStep;
            const TTick now = FrameNow(Play);
            const TPoint mouse = PressPoint(Play);
            // Cleared on every press and set again only when the press turns into a drop below.
            carrying.DropOnRelease = 0;
            if (step == kStepPressToEnd) step = kStepPressToEnd + 1;
            if (step == kStepDialogShown) {
                step = kStepAfterDialog;
                Play.Host.Widgets().Set("WGame_LDialog1", "Visible", "False");
                game.Timers.LevelStartTime = now;
            }
            // Coupons get the press before the floor does, and also before the day has started; a
            // press they take goes no further.
            if (PressOnCoupons(Play, mouse)) return;
            if (step == kStepCoupon) {
                ShowHints(Play, -1);
                step = kStepCoupon + 1;
            }
            // Up to here tutorial steps and coupons work before opening time; customers and
            // stations react only once the day has started.
            if (!game.Timers.DayStarted) return;
            if (step == kStepSpawnOnPress) {
                Play.Host.Widgets().Set("WGame_BSkipDialog", "Visible", "False");
                Play.Host.Widgets().Set("WGame_BSkipTutorial", "Visible", "False");
                ShowHints(Play, -1);
                step = kStepSpawnOnPress + 1;
                // Both clocks are set back to 100 ticks more than the level's entry gap ago,
                // before the customer is added. At tick 10000 with a gap of 3000 they become 6900.
                const TTick due = AddTicks(now, -game.Run.Level.EnterGap - 100);
                game.Floor.LastSpawnTick = due;
                game.Floor.LastEntryTick = due;
                AddNewPersOut(Play);
                game.Timers.LevelStartTime = now;
                return;
            }
            if (step == kStepBeforeSpawn) {
                ShowHints(Play, 8);
                step = kStepSpawnOnPress;
                return;
            }
            tPersonArr& persons = FloorPersons(game);
            bool taken = false;
            for (std::size_t k = 0; k < persons.size(); ++k) {
                const auto i = static_cast<std::int32_t>(k);
                // Asked before the pick-up test, and the order matters: an idle customer at the
                // shoe station can pass both, and then the heroine's job wins. It needs empty
                // hands and is off in the listed tutorial steps.
                if (!StepAmong(step, {0, 1, 2, 6, 9, 10, kStepCouponsOff}) && carrying.DragPers1 < 0 &&
                    CanClickOnPersonAt(Play, persons, game.CurrentZones(), i, mouse)) {
                    QueueAtCustomer(Play, i, mouse);
                    return;
                }
                if (!CanTakePersonAt(Play, i, mouse)) continue;
                // Set even in the step below that picks nobody up, so such a press is not mistaken
                // for a miss that puts the group down.
                taken = true;
                if (step == kStepCouponsOff) continue;
                if (step == kStepFirstOnly || step == kStepSecondOnly) {
                    // Steps 174 and 176 let only customer 0 and customer 1 be picked; a press that
                    // reaches anyone else ends here with the step unchanged.
                    if (i != (step == kStepFirstOnly ? 0 : 1)) return;
                    ShowHints(Play, -1);
                    ++step;
                }
                PickUp(Play, i, mouse);
                break;
            }
            if (!taken && carrying.DragPers1 >= 0) {
                // Set before the call, so that LeftUpInGame already finds it. This lets a group be
                // put down by a second press as well as by a release.
                carrying.DropOnRelease = 1;
                LeftUpInGame(Play);
                return;
            }
            // Also stops a press that has just picked somebody up, as DragPers1 is set by then;
            // otherwise it would queue the station behind the customer too.
            if (StepAmong(step, {0, 1, 2}) || (step >= 6 && step <= 11) || carrying.DragPers1 >= 0) return;
            const tZonesArr& zones = game.CurrentZones();
            for (std::size_t c = 0; c < zones.size(); ++c) {
                const TZones& zone = zones[c];
                // The first active station in index order that contains the pointer gets the
                // press, and the search ends even if QueueAtZone then refuses it.
                if (zone.Active && zone.ZoneType != ztBegin && PointInRect(zone.ClickRect, mouse)) {
                    QueueAtZone(Play, static_cast<std::int32_t>(c), mouse);
                    return;
                }
            }
        },
        "TGame.LeftMouseDownInGame");
}

void MouseMoveInGame(const TPlay& Play) {
    Guarded(
        [&] {
            if (Play.Game.Carrying.DragPers1 < 0) return;
            const std::size_t count = FloorPersons(Play.Game).size();
            // A move changes no slot of the carried group: CanTakePerson only tests, and logs a
            // hint when the answer is true. Joining takes a press.
            for (std::size_t i = 0; i < count; ++i) CanTakePerson(Play, static_cast<std::int32_t>(i));
        },
        "TGame.MouseMoveInGame");
}

}  // namespace zel
