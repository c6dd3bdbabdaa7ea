// Putting carried customers down on the second boutique's floor: the combos with their hearts and
// counters, putting back, and the right button's cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/GameWorkers.h"
#include "game/play/LevelEnd.h"
#include "tests/game/CarryFixture.h"

namespace zel {
namespace {

namespace scene2 = testing::scene2;

// Plays out drops on the second boutique's floor by simulated presses and checks the state they
// leave. A test seats customers who wish for a booth, presses one to pick it up, joins others to
// the group, then presses over a station. The carried indexes stay in Game.Carrying between
// presses, with -1 for an empty slot, so the order of presses matters. Results are read from the
// customers' target zones and hearts, the zones' Busy marks, the combo counters, and the events
// and effects recorded on the way.
constexpr std::int32_t kBooth2 = 21;

// The carry floor with a second booth owned, so that two customers can be served by one drop. The
// two booths and the footwear station get a 100 x 150 picture, and their click rectangle is laid
// over it from PosPicture: a picture at (200, 300) takes presses from there to (300, 450).
struct TDropFloor : testing::TCarryFloor {
    TDropFloor() {
        Own({kBooth2});
        // The stations' pictures as the installation measures them.
        for (const std::int32_t id : {scene2::kBooth, kBooth2, scene2::kFootwear}) {
            TZones& zone = Zone(id);
            zone.PictureSize = {100, 150};
            zone.ClickRect = {zone.PosPicture.X, zone.PosPicture.Y, zone.PosPicture.X + 100,
                              zone.PosPicture.Y + 150};
        }
    }
    void Press(TPoint At) { Click(At); }
    // The carried picture over a customer, to join it to the group.
    void Join(std::int32_t Index) {
        const TPoint body = Body(Index);
        Press({body.X - 25, body.Y - 25});
    }
    // Asked of the game for this very customer, so the tests state hearts relative to the cap and
    // not as fixed numbers.
    std::int32_t Cap(std::int32_t Index) { return HeartCap(Game, P(Index)); }
};

TEST(FloorDrop, TwoCarriedOverABoothAreADoubleComboOnBothBooths) {
    TDropFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
    // One customer has room for the combo heart and the other is already full, so a single drop
    // shows both the gain and the capping.
    floor.P(a).Hearts = floor.Cap(a) - 2;
    floor.P(b).Hearts = floor.Cap(b);
    floor.Press(floor.Body(a));
    floor.Join(b);
    ASSERT_EQ(floor.Game.Carrying.DragPers2, b);
    floor.Press(floor.DropPoint(scene2::kBooth));
    // The pressed booth goes to the customer picked up first, and the joined one is sent to the
    // other free booth.
    EXPECT_EQ(floor.P(a).TargetZone, scene2::kBooth);
    EXPECT_EQ(floor.P(b).TargetZone, kBooth2);
    EXPECT_EQ(floor.P(a).WaitsRell, 1);
    EXPECT_EQ(floor.P(b).WaitsRell, 1);
    EXPECT_EQ(floor.Zone(scene2::kSeat1).Busy, 0);
    EXPECT_EQ(floor.Zone(scene2::kSeat2).Busy, 0);
    EXPECT_EQ(floor.Zone(scene2::kBooth).Busy, 1);
    EXPECT_EQ(floor.Zone(kBooth2).Busy, 1);
    EXPECT_EQ(floor.P(a).Hearts, floor.Cap(a) - 1) << "one combo heart";
    EXPECT_EQ(floor.P(b).Hearts, floor.Cap(b)) << "capped";
    EXPECT_EQ(floor.Game.Carrying.Combo2Count, 1);
    // Caps counts from 0, so index 5 is the cup shown as number 6.
    EXPECT_EQ(floor.Game.Progress.Player.Caps[5], 1);
    EXPECT_EQ(ShownCups(floor.Game.Floor.CupMarks), (std::vector<std::int32_t>{2, 6})) << "cup 6 shows";
    EXPECT_EQ(floor.Game.Carrying.DragPers1, -1);
    EXPECT_EQ(floor.Game.Carrying.DragPers2, -1);
    EXPECT_EQ(floor.EventsOf("combo"),
              std::vector<std::string>{IntToStr(floor.DayMs(floor.Now())) + " combo size=2"});
    // The effect's name ends in the time of the drop, while its start lies 500 ms later.
    const testing::TFakeEffect* combo =
        floor.Host.FindEffect(kCoinsList, "efCombo2.xml_" + IntToStr(floor.Now()));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->Start, floor.Now() + 500);
    EXPECT_EQ(combo->Scripts.size(), 3u);
    // The customers stand on their stations' front nodes, and no mark is left.
    const TPoints& nodes = floor.Game.CurrentGraph(TWalkGraphKind::In).Points;
    EXPECT_EQ(floor.P(b).X, nodes[static_cast<std::size_t>(floor.Zone(kBooth2).PosPers)].X);
    // rfind with position 0 gives 0 just when the name begins with the prefix, so any other result
    // means that the effect is no sparkle frame.
    for (const auto& [list, effects] : floor.Host.EffectLists)
        for (const auto& effect : effects) EXPECT_NE(effect.Name.rfind("efSparkleFrame", 0), 0u) << list;
}

TEST(FloorDrop, ThreeOverTwoFreeBoothsAreADoubleComboAndTheThirdGoesBack) {
    TDropFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
    const std::int32_t c = floor.Seated(scene2::kSlowSeat, ztKabinka);
    // One heart each makes the gain readable: a group of three earns two, so 1 becomes 3 unless
    // the cap is lower.
    for (const std::int32_t i : {a, b, c}) floor.P(i).Hearts = 1;
    floor.Press(floor.Body(a));
    floor.Join(b);
    floor.Join(c);
    ASSERT_EQ(floor.Game.Carrying.DragPers3, c);
    floor.Press(floor.DropPoint(scene2::kBooth));
    // The counter follows the customers who found a booth, two here, and not the three who were
    // carried.
    EXPECT_EQ(floor.Game.Carrying.Combo2Count, 1);
    EXPECT_EQ(floor.Game.Carrying.Combo3Count, 0);
    EXPECT_EQ(floor.P(c).TargetZone, scene2::kSlowSeat) << "put back on its seat";
    EXPECT_EQ(floor.Zone(scene2::kSlowSeat).Busy, 1);
    EXPECT_EQ(floor.Game.Carrying.DragPers3, -1);
    // The combo hearts of a group of three are given before the third finds no station.
    EXPECT_EQ(floor.P(a).Hearts, std::min(3, floor.Cap(a)));
    EXPECT_EQ(floor.P(c).Hearts, std::min(3, floor.Cap(c)));
    EXPECT_EQ(floor.EventsOf("putback").size(), 1u);
}

TEST(FloorDrop, ACustomerAboveItsCapIsNotLowered) {
    TDropFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
    // The cap limits what a combo adds but does not cut hearts already held: cap + 1 stays as it
    // is, while the partner goes from 0 to 1.
    floor.P(a).Hearts = floor.Cap(a) + 1;
    floor.P(b).Hearts = 0;
    floor.Press(floor.Body(a));
    floor.Join(b);
    floor.Press(floor.DropPoint(kBooth2));
    EXPECT_EQ(floor.P(a).Hearts, floor.Cap(a) + 1);
    EXPECT_EQ(floor.P(b).Hearts, 1);
}

TEST(FloorDrop, TheFirstLevelsCombosGiveHeartsButCountNowhere) {
    TDropFloor floor;
    floor.Game.Progress.UltimateMode = 1;  // groups in the first boutique
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
    floor.P(a).Hearts = floor.P(b).Hearts = 0;
    floor.Press(floor.Body(a));
    floor.Join(b);
    // Set after the group is gathered and before the drop, so it is the level at the moment of the
    // drop that keeps the combo out of the counters.
    floor.Game.Progress.Player.CurrentEpisod = 1;
    floor.Game.Progress.Player.CurrentLevel = 0;
    floor.Press(floor.DropPoint(scene2::kBooth));
    EXPECT_EQ(floor.P(a).Hearts, 1);
    EXPECT_EQ(floor.Game.Carrying.Combo2Count, 0);
    EXPECT_EQ(floor.Game.Progress.Player.Caps[5], 0);
    EXPECT_TRUE(floor.Host.FindEffect(kCoinsList, "efCombo2.xml_" + IntToStr(floor.Now())));
}

TEST(FloorDrop, APressOverAnotherKindPutsTheCustomerBackUnchanged) {
    TDropFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    // A copy, not a reference, so it keeps the values from before the customer is picked up.
    const tPerson before = floor.P(a);
    floor.Press(floor.Body(a));
    floor.Press(floor.DropPoint(scene2::kFootwear));
    EXPECT_EQ(floor.Game.Carrying.DragPers1, -1);
    EXPECT_EQ(floor.P(a).TargetZone, before.TargetZone);
    EXPECT_EQ(floor.P(a).Hearts, before.Hearts);
    EXPECT_EQ(floor.P(a).X, before.X);
    EXPECT_EQ(floor.Zone(scene2::kSeat1).Busy, 1);
}

TEST(FloorDrop, APairOverTheLastFreeBoothGoesBackWhole) {
    TDropFloor floor;
    // With the second booth taken, one free booth is left for two customers.
    floor.Zone(kBooth2).Busy = 1;
    floor.Zone(kBooth2).Busy2 = 1;
    const std::int32_t leader = floor.AddPair("M1", "M1");
    floor.Seat(leader, scene2::kSeat1);
    floor.Seat(leader + 1, scene2::kSeat2);
    for (const std::int32_t i : {leader, leader + 1}) {
        floor.P(i).Wish = ztKabinka;
        floor.P(i).PictureWidth = 60;
        floor.P(i).PictureHeight = 120;
    }
    floor.Game.Tutorial.TutorialStep = 102;
    // Pressing the leader alone lifts the partner at leader + 1 too, without a Join. This is why
    // two putback events are expected below.
    floor.Press(floor.Body(leader));
    floor.Press(floor.DropPoint(scene2::kBooth));
    EXPECT_EQ(floor.P(leader).TargetZone, scene2::kSeat1);
    EXPECT_EQ(floor.P(leader + 1).TargetZone, scene2::kSeat2);
    EXPECT_EQ(floor.Zone(scene2::kBooth).Busy, 0);
    // A pair put back also moves the tutorial from step 102 back to 101.
    EXPECT_EQ(floor.Game.Tutorial.TutorialStep, 101);
    EXPECT_EQ(floor.EventsOf("putback").size(), 2u);
}

TEST(FloorDrop, ARightPressEmptiesTheQueueButTheBurgerCountersJobs) {
    TDropFloor floor;
    const std::int32_t booth = floor.ZoneIndex(scene2::kBooth), desk = floor.ZoneIndex(scene2::kDesk);
    floor.Zone(scene2::kGlasses).ZoneType = ztBurger;
    const std::int32_t burger = floor.ZoneIndex(scene2::kGlasses);
    // The last number of an entry is a zone index, and it decides what a cancel keeps. Entries 2
    // and 4 point at the zone turned into a burger counter, and they must survive in their order.
    const tRellActionList queue{{1, 1, booth}, {2, 2, burger}, {3, 3, desk}, {4, 4, burger}};
    floor.Game.People.RellActions = queue;
    floor.Game.Tutorial.TutorialStep = 710;
    RightMouseDownInGame(floor.Play());
    EXPECT_EQ(floor.Game.People.RellActions, queue) << "steps 700 to 719 keep the right button out";
    floor.Game.Tutorial.TutorialStep = kNoTutorial;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    floor.Press(floor.Body(a));
    RightMouseDownInGame(floor.Play());
    // The same press does two things: it drops the booth and desk jobs from the queue and puts the
    // carried customer back on its seat.
    EXPECT_EQ(floor.Game.People.RellActions, (tRellActionList{{2, 2, burger}, {4, 4, burger}}));
    EXPECT_EQ(floor.Game.Carrying.DragPers1, -1);
    EXPECT_EQ(floor.P(a).TargetZone, scene2::kSeat1);
    // The number after "left=" is the count of jobs still queued, here the two burger ones.
    EXPECT_EQ(floor.EventsOf("cancel"),
              std::vector<std::string>{IntToStr(floor.DayMs(floor.Now())) + " cancel left=2"});
}

TEST(FloorDrop, ABrokenSlotIsLoggedWithTheCarriedIndexes) {
    TDropFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    floor.Press(floor.Body(a));
    // Overwritten after the pick-up, so the first slot is valid and the fault is met during the
    // drop.
    floor.Game.Carrying.DragPers2 = 57;
    floor.Press(floor.DropPoint(scene2::kBooth));
    // The line lists the three slots in order: customer 0, the broken 57, and -1 for the empty
    // third.
    EXPECT_EQ(floor.Errors().back(), "TGame.LeftUpInGame 0 57 -1");
}

}  // namespace
}  // namespace zel
