// The carried customers put down on stations, the combos, putting back and the right button.
#include "game/play/FloorDrop.h"

#include <algorithm>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorInput.h"
#include "game/play/FloorShared.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"

namespace zel {

namespace {

// A station's click rectangle counts this far in on every side for a put-down.
constexpr std::int32_t kDropInset = 15;
// The combo effects start this long after the put-down; the EndDrag sounds of the second and the
// third customer come this long after the first's.
constexpr std::int32_t kComboDelay = 500;
constexpr std::int32_t kSecondEndDrag = 200;
constexpr std::int32_t kThirdEndDrag = 400;
// The award counters of the combos among the profile's cups.
constexpr std::int32_t kCombo2Cup = 5;
constexpr std::int32_t kCombo3Cup = 6;

// Tutorial steps met here.
constexpr std::int32_t kStepNoRelease = 706;
constexpr std::int32_t kStepSecondDown = 707;
constexpr std::int32_t kStepPairCarried = 102;
constexpr std::int32_t kStepNoDrop = 176;
constexpr std::int32_t kStepFirstDown = 2;

// A customer put down: where its heart rises from and the path of the rising heart.
struct THeartPath {
    // Half the picture's width to the right of the station's front node and one picture height
    // above it; the combo's centre is averaged from these points.
    TPoint Point{};
    std::string Path;
};

// CountCombo awards nothing on this level.
bool FirstLevel(const TGame& Game) {
    return Game.Progress.Player.CurrentEpisod == 1 && Game.Progress.Player.CurrentLevel == 0;
}

// The customer's pictogram instance deleted from its own list and the name forgotten.
void DropPictogram(const TPlay& Play, tPerson& Person) {
    // The instance is deleted by its name, so the name may be cleared only afterwards.
    if (!Person.PictogramEffect.empty())
        Play.Host.Effects().Delete(Person.EffectList, Person.PictogramEffect);
    Person.PictogramEffect.clear();
}

// Node is an index into the points of the In walk graph, the same numbering a station's PosPers
// uses.
const TPoint& InPoint(const TGame& Game, std::int32_t Node) {
    return At(Game.CurrentGraph(TWalkGraphKind::In).Points, Node);
}

// The customer takes station Zone: waits there for the heroine, standing on its front node.
void TakeStation(const TPlay& Play, tPerson& Person, TZones& Zone) {
    Zone.Busy = 1;
    Person.InService = 0;
    // FreeHeldZone finds the old station through TargetZone, so callers must free it before they
    // come here. In the other order the new station would be freed and the old one would stay
    // busy.
    Person.TargetZone = Zone.ID;
    Person.WaitsRell = 1;
    DropPictogram(Play, Person);
    Person.PictogramTemplate.clear();
    Person.CurrentNode = Zone.PosPers;
    // The customer is moved at once, without walking. AimPairHeart and CreatePersEffect are called
    // after this so that they meet the new position.
    const TPoint& node = InPoint(Play.Game, Zone.PosPers);
    Person.X = node.X;
    Person.Y = node.Y;
}

// The station the customer held is free again.
TZones& FreeHeldZone(TGame& Game, const tPerson& Person) {
    // TargetZone holds a station's ID, not its index, so it is looked up first.
    TZones& held = At(Game.CurrentZones(), Game.GetZoneByID(Person.TargetZone));
    held.Busy = 0;
    return held;
}

// With the front node at (200, 300) and a picture of 60 by 120, the point is (230, 180). The path
// starts 50 px above it at (230, 130), rises to (230, 105) and comes back down to the point.
THeartPath HeartPathOf(const TPlay& Play, const tPerson& Person, const TZones& Zone) {
    const TSize size = Play.Host.Drawing().SurfaceSize(Person.Picture);
    const TPoint& node = InPoint(Play.Game, Zone.PosPers);
    const TPoint p{node.X + size.Width / 2, node.Y - size.Height};
    return {p, "Path " + PathPoint({p.X, p.Y - 50}) + " --\"0.5\" " + PathPoint({p.X, p.Y - 75}) +
                   " --\"0.5\" " + PathPoint(p) + "; Ending Stop;"};
}

// From (280, 190) with a Rise of 25 the path ends at (280, 165).
std::string ComboPath(TPoint At, std::int32_t Rise, const char* Seconds) {
    return "Path " + PathPoint(At) + " --\"" + Seconds + "\" " + PathPoint({At.X, At.Y - Rise}) +
           "; Ending Stop;";
}

// A combo effect in "Coins", moved by Shift, with its path scripts, each given to its function when
// the effect is there (a missing effect file leaves only the effect engine's warning).
void AddComboEffect(const TPlay& Play, const std::string& Name, const std::string& Template,
                    std::initializer_list<std::pair<const char*, std::string>> Scripts, TPoint Shift = {}) {
    IHostEffects& effects = Play.Host.Effects();
    effects.Add(kCoinsList, Name, Template, AddTicks(FrameNow(Play), kComboDelay), {0, 0});
    if (!effects.Present(kCoinsList, Name)) return;
    // No shift means the effect stays where its paths put it; the echo of the triple combo is the
    // one that passes a shift.
    if (Shift != TPoint{}) effects.Move(kCoinsList, Name, Shift);
    for (const auto& [function, script] : Scripts) effects.SetPathScript(kCoinsList, Name, function, script);
}

// Cup picks the profile's award counter, and Counter is the matching combo count in the carrying
// state, raised in place. On the first level neither changes, but the combo is still traced.
void CountCombo(const TPlay& Play, std::int32_t Cup, std::int32_t& Counter, std::int32_t Size) {
    TGame& game = Play.Game;
    if (!FirstLevel(game)) {
        ++At(game.Progress.Player.Caps, Cup);
        // The result window shows the combo's cup (its mark is the cup's "Caps" entry).
        At(game.Floor.CupMarks, Cup) = 1;
        ++Counter;
    }
    TraceFloor(Play, "combo", {{"size", IntToStr(Size)}});
}

// Runs after the put-down, so station and hearts are the new ones, written like "2->3". The caller
// must note HeartsBefore earlier, because PutDownFirst already raises the hearts of everyone
// carried in a combo.
void TracePlaced(const TPlay& Play, std::int32_t Index, std::int32_t HeartsBefore) {
    const tPerson& p = At(FloorPersons(Play.Game), Index);
    TraceFloor(Play, "drop",
               {{"pers", IntToStr(Index)},
                {"zone", IntToStr(p.TargetZone)},
                {"hearts", IntToStr(HeartsBefore) + "->" + IntToStr(p.Hearts)}});
}

// The leader of the pair that customer Index belongs to.
std::int32_t PairLeaderOf(const tPersonArr& Persons, std::int32_t Index) {
    const tPerson& p = At(Persons, Index);
    // A follower's Partner is the index of its leader.
    return p.PairLeader ? Index : p.Partner;
}

// Records where this member stands now, then has the shared heart placed through the leader. It
// must follow TakeStation when the member changes station, or the old position would be used.
void AimPairHeart(const TPlay& Play, tPerson& Person, std::int32_t Leader) {
    Person.PairEffectPos = {Person.X, Person.Y};
    SetPosToParaEffect(Play, Leader);
}

void PairHint(const TPlay& Play) {
    std::int32_t& step = Play.Game.Tutorial.TutorialStep;
    // Acts at step 102 alone and leaves 101, so calling it twice for one release, as a failed pair
    // drop does, shows the hint once.
    if (step != kStepPairCarried) return;
    ShowHints(Play, 9);
    step = kStepPairCarried - 1;
}

// The first customer on zone A; the heart path of the first for a combo.
THeartPath PutDownFirst(const TPlay& Play, std::int32_t A) {
    // Expects DragPers1 to be a valid customer and A a station that DropTargetAt accepted. The
    // slots of the second and third are still filled here, which is how a combo is recognised.
    TGame& game = Play.Game;
    TGameCarrying& carrying = game.Carrying;
    std::int32_t& step = game.Tutorial.TutorialStep;
    tPersonArr& persons = FloorPersons(game);
    tZonesArr& zones = game.CurrentZones();
    const TTick now = FrameNow(Play);
    const std::int32_t index = carrying.DragPers1;
    tPerson& p = At(persons, index);
    TZones& zone = At(zones, A);
    // A successful drop moves these tutorial steps forward, 202 to 203 or 302 to 303;
    // PutBackCarried moves them one back instead.
    if (step == 202 || step == 302) ++step;
    DropPictogram(Play, p);
    p.Wish = zone.ZoneType;
    Play.Host.Sound().Event(At(game.Catalogue.PersonTypes, p.TypeIndex).EndDrag);
    // Must come before TakeStation overwrites TargetZone. The old station is kept at hand because
    // a VIP customer leaving a VIP station gets full patience and a floating heart.
    const TZones& held = FreeHeldZone(game, p);
    if (p.Vip && held.VIP) {
        p.Patience = kFullPatience;
        GainFloatingHeart(Play, p);
    }
    // Asked after the old station was freed, so the customer now leaving does not count. When no
    // active ztBegin station is occupied any more, the tick is noted once; 0 means none is noted
    // yet, and an earlier tick is not overwritten.
    const bool seated = std::any_of(zones.begin(), zones.end(), [](const TZones& Z) {
        return Z.ZoneType == ztBegin && Z.Active && Z.Busy;
    });
    if (!seated && game.Floor.ExtraSpawnTick == 0) game.Floor.ExtraSpawnTick = now;
    // A pair earns no combo hearts. Two single customers get one heart each and three get two
    // each, held to their caps. This happens before stations for the others are sought, so the
    // gain does not depend on finding one.
    if (!p.Pair && carrying.DragPers2 >= 0) {
        tPerson& second = At(persons, carrying.DragPers2);
        std::int32_t gain = 1;
        if (carrying.DragPers3 >= 0) {
            tPerson& third = At(persons, carrying.DragPers3);
            third.Hearts = HeartsAfterGain(third.Hearts, 2, HeartCap(game, third));
            gain = 2;
        }
        for (tPerson* member : {&p, &second})
            for (std::int32_t k = 0; k < gain; ++k)
                member->Hearts = HeartsAfterGain(member->Hearts, 1, HeartCap(game, *member));
    }
    TakeStation(Play, p, zone);
    // Needs the position TakeStation has just set.
    if (p.PairLeader) AimPairHeart(Play, p, index);
    CreatePersEffect(Play, index, Play.Game.People.Persons);
    if (step == kStepFirstDown) {
        ShowHints(Play, 0);
        step = kStepFirstDown + 1;
    }
    THeartPath heart;
    // Only combo effects use this path, so it stays empty when nobody else is carried.
    if (carrying.DragPers2 >= 0) heart = HeartPathOf(Play, p, zone);
    RemoveTargetMarks(Play);
    // An emptied slot marks its customer as placed: the PutBackCarried that ends the release then
    // passes over it, and returns whoever still has a slot.
    carrying.DragPers1 = -1;
    carrying.DragWish = ztAny;
    if (carrying.DragPers2 >= 0) DropPictogram(Play, At(persons, carrying.DragPers2));
    return heart;
}

// Four kinds of station get the icon; at any other kind the picture name is emptied.
std::string ServicePictogram(tZoneTypes Type) {
    return OneOfKinds(Type, {ztKabinka, ztMakeUp, ztFoto, ztKamera}) ? "i_icon.png" : "";
}

// The second customer on the next free station of zone A's kind; false when there is none.
bool PutDownSecond(const TPlay& Play, std::int32_t A, const THeartPath& First, THeartPath& Second) {
    TGame& game = Play.Game;
    TGameCarrying& carrying = game.Carrying;
    std::int32_t& step = game.Tutorial.TutorialStep;
    tPersonArr& persons = FloorPersons(game);
    tZonesArr& zones = game.CurrentZones();
    const std::int32_t index = carrying.DragPers2;
    tPerson& q = At(persons, index);
    // Queued before the station is sought, so it sounds even when the customer has to go back.
    Play.Host.Sound().EventAt(At(game.Catalogue.PersonTypes, q.TypeIndex).EndDrag,
                              AddTicks(Play.Host.Time().SystemTick(), kSecondEndDrag));
    // Zone A cannot come up again, as the search starts beside it. Without a station the slot
    // keeps its customer, and the release puts them back.
    const std::int32_t b = GetZoneNear(Play, A, -1, true, q.Vip);
    if (b < 0) return false;
    // The station found has the same type as A, so A's type serves for the wish.
    q.Wish = At(zones, A).ZoneType;
    q.PictogramPicture = ServicePictogram(q.Wish);
    if (step == kStepSecondDown) {
        step = kStepSecondDown + 1;
        ShowHints(Play, 33);
    }
    TZones& held = FreeHeldZone(game, q);
    // On a station for two, the second place has its own flag, which FreeHeldZone does not touch.
    if (held.TwoPers && q.SecondPlace) held.Busy2 = 0;
    TZones& zone = At(zones, b);
    TakeStation(Play, q, zone);
    if (q.Pair) AimPairHeart(Play, q, PairLeaderOf(persons, index));
    CreatePersEffect(Play, index, Play.Game.People.Persons);
    // With a third customer in hand this sound is left out, since PutDownThird plays the triple's
    // own.
    if (carrying.DragPers3 < 0) Play.Host.Sound().Event("Combo2");
    Second = HeartPathOf(Play, q, zone);
    // Looked up after this customer has taken its station, so that one no longer counts as free.
    // If the third will find a place, the double combo is neither shown nor counted, and
    // PutDownThird counts a triple instead.
    const bool thirdStays =
        carrying.DragPers3 < 0 || GetZoneNear(Play, A, -1, true, At(persons, carrying.DragPers3).Vip) < 0;
    if (!q.Pair && thirdStays) {
        // Halfway between the two heart points: (230, 180) and (330, 200) give (280, 190).
        const TPoint mid{(First.Point.X + Second.Point.X) / 2, (First.Point.Y + Second.Point.Y) / 2};
        AddComboEffect(Play, "efCombo2.xml_" + IntToStr(FrameNow(Play)), "efCombo2.xml",
                       {{"FPathHeart1", First.Path},
                        {"FPathHeart2", Second.Path},
                        {"FPathCombo", ComboPath(mid, 25, "1.75")}});
        CountCombo(Play, kCombo2Cup, carrying.Combo2Count, 2);
    }
    // Cleared last, once the lookups that need the slot are done.
    carrying.DragPers2 = -1;
    return true;
}

// The third customer on the next free station of zone A's kind.
void PutDownThird(const TPlay& Play, std::int32_t A, const THeartPath& First, const THeartPath& Second) {
    TGame& game = Play.Game;
    TGameCarrying& carrying = game.Carrying;
    tPersonArr& persons = FloorPersons(game);
    tZonesArr& zones = game.CurrentZones();
    const std::int32_t index = carrying.DragPers3;
    tPerson& r = At(persons, index);
    DropPictogram(Play, r);
    Play.Host.Sound().EventAt(At(game.Catalogue.PersonTypes, r.TypeIndex).EndDrag,
                              AddTicks(Play.Host.Time().SystemTick(), kThirdEndDrag));
    // Stations taken by the first two are busy by now. On failure the slot stays filled, which
    // tells LeftUpInGame that this customer was not placed.
    const std::int32_t c = GetZoneNear(Play, A, -1, true, r.Vip);
    if (c < 0) return;
    r.Wish = At(zones, A).ZoneType;
    r.PictogramPicture = ServicePictogram(r.Wish);
    FreeHeldZone(game, r);
    TZones& zone = At(zones, c);
    TakeStation(Play, r, zone);
    CreatePersEffect(Play, index, Play.Game.People.Persons);
    Play.Host.Sound().Event("Combo3");
    CountCombo(Play, kCombo3Cup, carrying.Combo3Count, 3);
    const THeartPath third = HeartPathOf(Play, r, zone);
    // The average of the three heart points: X values 230, 330 and 430 give 330.
    const TPoint mid{(First.Point.X + Second.Point.X + third.Point.X) / 3,
                     (First.Point.Y + Second.Point.Y + third.Point.Y) / 3};
    const std::string now = IntToStr(FrameNow(Play));
    AddComboEffect(Play, "efCombo3.xml_" + now, "efCombo3.xml",
                   {{"FPathHeart1", First.Path},
                    {"FPathHeart2", Second.Path},
                    {"FPathHeart3", third.Path},
                    {"FPathCombo", ComboPath(mid, 25, "1.75")}});
    // Its echo, 10 px to the right, rises from higher up for longer.
    AddComboEffect(Play, "efCombo3.xml_2_" + now, "efCombo3.xml",
                   {{"FPathHeart1", First.Path},
                    {"FPathHeart2", Second.Path},
                    {"FPathHeart3", third.Path},
                    {"FPathCombo", ComboPath({mid.X, mid.Y - 50}, 50, "2")}},
                   {10, 0});
    carrying.DragPers3 = -1;
}

}  // namespace

bool CanDropPerson(const TPlay& Play, std::int32_t Zone, std::int32_t Person, tPersonArr& Persons,
                   tZonesArr& Zones) {
    return CanDropPersonAt(Play, Zone, Person, Persons, Zones, PressPoint(Play));
}

bool CanDropPersonAt(const TPlay& Play, std::int32_t Zone, std::int32_t Person, tPersonArr& Persons,
                     tZonesArr& Zones, TPoint Mouse) {
    return Guarded(
        [&] {
            // A rectangle from 100 to 200 counts from 115 to 185, so merely brushing a station's
            // edge does not drop the customer there.
            const TRect& click = At(Zones, Zone).ClickRect;
            const TRect inset{click.Left + kDropInset, click.Top + kDropInset, click.Right - kDropInset,
                              click.Bottom - kDropInset};
            TRect full{}, inner{};
            // Both rectangles are filled in, but just the inner one decides the overlap.
            GetPersonRectAt(Play, Person, Persons, Mouse, full, inner);
            return RectsOverlap(inset, inner);
        },
        [&] { return "TGame.CanDropPerson (" + IntToStr(Zone) + ", " + IntToStr(Person) + ")"; }, false);
}

// Stations are tried in list order and the first that fits wins, even where several lie under the
// customer. The third carried customer is not tested, and with empty hands the answer is -1.
std::int32_t DropTargetAt(const TPlay& Play, TPoint Mouse) {
    TGame& game = Play.Game;
    const TGameCarrying& carrying = game.Carrying;
    tPersonArr& persons = FloorPersons(game);
    tZonesArr& zones = game.CurrentZones();
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const TZones& zone = zones[z];
        if (!zone.Active) continue;
        // While ztAny is the carried wish, every kind of station will do.
        const bool kind = zone.ZoneType == carrying.DragWish || carrying.DragWish == ztAny;
        for (const std::int32_t p : {carrying.DragPers1, carrying.DragPers2}) {
            if (p < 0) continue;
            const auto zi = static_cast<std::int32_t>(z);
            if (CheckZoneAndPerson(Play, zones, persons, zi, p) && !zone.Dirty &&
                CanDropPersonAt(Play, zi, p, persons, zones, Mouse) && kind)
                return zi;
        }
    }
    return -1;
}

// Near means near in the station list, not on the floor. Except leaves out one more index; -1
// leaves out none. A failure also answers -1, so callers treat it like having no free station.
std::int32_t GetZoneNear(const TPlay& Play, std::int32_t A, std::int32_t Except, bool CheckVip,
                         std::uint8_t IsVip) {
    return Guarded(
        [&] {
            const tZonesArr& zones = Play.Game.CurrentZones();
            const tZoneTypes type = At(zones, A).ZoneType;
            const auto fits = [&](std::int32_t Index) {
                const TZones& z = zones[static_cast<std::size_t>(Index)];
                // An ordinary station takes anybody. With CheckVip, a VIP station takes only a
                // customer whose flag equals its own.
                return Index != Except && z.Active && !z.Busy && !z.Dirty && z.ZoneType == type &&
                       (!CheckVip || !z.VIP || IsVip == z.VIP);
            };
            const auto count = static_cast<std::int32_t>(zones.size());
            // Later stations come first, then the earlier ones going backwards: from 3 among 6 the
            // order is 4, 5, 2, 1, 0.
            for (std::int32_t i = A + 1; i < count; ++i)
                if (fits(i)) return i;
            for (std::int32_t i = A - 1; i >= 0; --i)
                if (fits(i)) return i;
            return -1;
        },
        [&] { return "TGame.GetZoneNear (" + IntToStr(A) + ")"; }, -1);
}

// Stations and positions are not touched: a carried customer keeps its old station busy until
// FreeHeldZone, so clearing the slot is enough to send it back. Slots already emptied by a
// put-down are skipped, and with nobody carried just the target marks go.
void PutBackCarried(const TPlay& Play, bool Tutorial) {
    TGame& game = Play.Game;
    TGameCarrying& carrying = game.Carrying;
    std::int32_t& step = game.Tutorial.TutorialStep;
    tPersonArr& persons = FloorPersons(game);
    const auto traceBack = [&](std::int32_t Index) {
        TraceFloor(Play, "putback", {{"pers", IntToStr(Index)}});
    };
    if (carrying.DragPers1 >= 0) {
        // The index is copied because the slot is cleared before the trace is written.
        const std::int32_t index = carrying.DragPers1;
        tPerson& p = At(persons, index);
        DropPictogram(Play, p);
        if (Tutorial && (step == 202 || step == 302)) {
            // The hint is chosen from the step before it is lowered: 202 shows 11 and becomes 201,
            // 302 shows 12 and becomes 301.
            ShowHints(Play, step == 202 ? 11 : 12);
            --step;
        }
        if (p.PairLeader) {
            AimPairHeart(Play, p, index);
            if (Tutorial) PairHint(Play);
        }
        CreatePersEffect(Play, index, Play.Game.People.Persons);
        carrying.DragPers1 = -1;
        carrying.DragWish = ztAny;
        traceBack(index);
    }
    if (carrying.DragPers2 >= 0) {
        const std::int32_t index = carrying.DragPers2;
        tPerson& q = At(persons, index);
        DropPictogram(Play, q);
        // Either member of a pair may be in this slot, so the leader is looked up, whereas the
        // first slot acts for a leader alone.
        if (q.Pair) {
            AimPairHeart(Play, q, PairLeaderOf(persons, index));
            if (Tutorial) PairHint(Play);
        }
        CreatePersEffect(Play, index, Play.Game.People.Persons);
        carrying.DragPers2 = -1;
        traceBack(index);
    }
    if (carrying.DragPers3 >= 0) {
        const std::int32_t index = carrying.DragPers3;
        DropPictogram(Play, At(persons, index));
        CreatePersEffect(Play, index, Play.Game.People.Persons);
        carrying.DragPers3 = -1;
        traceBack(index);
    }
    RemoveTargetMarks(Play);
}

void LeftUpInGame(const TPlay& Play) {
    // Bound outside the guarded part so that the failure text can still name the three slots.
    TGameCarrying& carrying = Play.Game.Carrying;
    Guarded(
        [&] {
            TGame& game = Play.Game;
            std::int32_t& step = game.Tutorial.TutorialStep;
            // The first release after the flag was lowered only raises it again and keeps the
            // customers in hand; the next one drops them.
            if (carrying.DropOnRelease != 1) {
                carrying.DropOnRelease = 1;
                return;
            }
            if (step == kStepNoRelease) return;
            if (carrying.DragPers1 < 0) {
                PutBackCarried(Play, true);
                return;
            }
            tPersonArr& persons = FloorPersons(game);
            // One customer who can be taken at this moment is enough to end the release, with
            // those carried still in hand.
            for (std::size_t i = 0; i < persons.size(); ++i)
                if (CanTakePerson(Play, static_cast<std::int32_t>(i))) return;
            // At this step the release neither drops nor puts back.
            if (step == kStepNoDrop) return;
            const std::int32_t a = DropTargetAt(Play, PressPoint(Play));
            if (a < 0) {
                PutBackCarried(Play, true);
                return;
            }
            // A pair must not be split, so the partner's station is made sure of before anyone is
            // moved. The search leaves out a by itself, which matters as a is still free here.
            if (At(persons, carrying.DragPers1).Pair &&
                GetZoneNear(Play, a, -1, true, At(persons, carrying.DragPers2).Vip) < 0) {
                PairHint(Play);
                PutBackCarried(Play, true);
                return;
            }
            // Indexes and hearts are copied now, because the put-downs empty the slots and raise
            // the hearts, and the trace needs both old values.
            const std::int32_t members[3] = {carrying.DragPers1, carrying.DragPers2, carrying.DragPers3};
            std::int32_t before[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                if (members[k] >= 0) before[k] = At(persons, members[k]).Hearts;
            // The order matters: each put-down makes its station busy before the next search, and
            // the later ones need the heart paths of those before for the combo effects.
            const THeartPath first = PutDownFirst(Play, a);
            TracePlaced(Play, members[0], before[0]);
            THeartPath second;
            if (carrying.DragPers2 >= 0 && PutDownSecond(Play, a, first, second))
                TracePlaced(Play, members[1], before[1]);
            if (carrying.DragPers3 >= 0) {
                PutDownThird(Play, a, first, second);
                // An empty slot means the third was placed; otherwise nothing is traced here and
                // the call below returns it.
                if (carrying.DragPers3 < 0) TracePlaced(Play, members[2], before[2]);
            }
            // Takes back whoever found no station and clears the target marks.
            PutBackCarried(Play, true);
        },
        [&] {
            return "TGame.LeftUpInGame " + IntToStr(carrying.DragPers1) + " " + IntToStr(carrying.DragPers2) +
                   " " + IntToStr(carrying.DragPers3);
        });
}

void RightMouseDownInGame(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            std::int32_t& step = game.Tutorial.TutorialStep;
            if (AdviceStep(step)) return;
            // Cancelling with the right button passes false, so no tutorial hint is shown and no
            // step goes back for it.
            PutBackCarried(Play, false);
            RemoveTargetMarks(Play);
            tRellActionList& queue = game.People.RellActions;
            const tZonesArr& zones = game.CurrentZones();
            // Queued actions at ztBurger stations survive the cancel, and those at other stations
            // are dropped.
            std::erase_if(queue,
                          [&](const TRellAction& A) { return At(zones, A.Zone).ZoneType != ztBurger; });
            // Cancelling at step 176 returns the tutorial to 173.
            if (step == kStepNoDrop) step = 173;
            // Traces how many actions are left after the removal.
            TraceFloor(Play, "cancel", {{"left", IntToStr(static_cast<std::int64_t>(queue.size()))}});
        },
        "TGame.RightMouseDownInGame");
}

}  // namespace zel
