// The left press on the second boutique's floor: who can be picked up, where a carried customer
// is drawn, which station takes whom, and the heroine's queue from presses on customers and
// stations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/FloorCoupon.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/GameWorkers.h"
#include "tests/game/CarryFixture.h"

namespace zel {
namespace {

namespace scene2 = testing::scene2;

// These are station IDs, not places in the station list. Functions that take a place need
// ZoneIndex first, and the heroine's queue holds places while TargetZone holds an ID.
constexpr std::int32_t kBooth2 = 21, kFootwear2 = 31;

// Owning both extra stations gives the tests two booths and two footwear stations to choose
// between.
struct TInputFloor : testing::TCarryFloor {
    // The profile owns the second booth and the second footwear station.
    TInputFloor() { Own({kBooth2, kFootwear2}); }
    // Only the down half of a click; a test that needs the button let go calls Release itself.
    void Press(TPoint At) { Down(At); }
    void Release() { Up(); }
};

// The full rectangle starts 5 px left of and 35 px above the pointer and has the picture's size:
// 400 - 5 = 395, 395 + 60 = 455. The inner one is its middle third in both directions, inset by 60
// / 3 = 20 and 120 / 3 = 40.
TEST(FloorInput, TheCarriedPictureSitsRightOfAndBelowThePointer) {
    TInputFloor floor;
    const std::int32_t c = floor.AddCustomer("M1");
    floor.P(c).PictureWidth = 60;
    floor.P(c).PictureHeight = 120;
    floor.Host.Mouse = {400, 300};
    TRect full{}, inner{};
    GetPersonRect(floor.Play(), c, floor.Persons(), full, inner);
    EXPECT_EQ(full, (TRect{395, 265, 455, 385}));
    EXPECT_EQ(inner, (TRect{415, 305, 435, 345}));
}

TEST(FloorInput, APressOnASeatedCustomerPicksItUpAndTheReleaseKeepsItCarried) {
    TInputFloor floor;
    const std::int32_t c = floor.Seated(scene2::kSeat1, ztKabinka);
    // Copied before the press, so that the later comparison is with the place the customer had
    // while seated.
    const TPoint seat{floor.P(c).X, floor.P(c).Y};
    floor.Press(floor.Body(c));
    // DragPers1 holds the customer's index in the person list, and DragWish the kind of station
    // the carried group is looking for.
    EXPECT_EQ(floor.Game.Carrying.DragPers1, c);
    EXPECT_EQ(floor.Game.Carrying.DragWish, ztKabinka);
    floor.Release();
    EXPECT_EQ(floor.Game.Carrying.DragPers1, c) << "the release after the pick-up only arms the drop";
    EXPECT_EQ(floor.Game.Carrying.DropOnRelease, 1);
    EXPECT_EQ((TPoint{floor.P(c).X, floor.P(c).Y}), seat) << "picking up never moves the customer";
    // The free booths are marked, the glasses station is not.
    EXPECT_TRUE(floor.Host.FindEffect(floor.Zone(scene2::kBooth).EffectList,
                                      "efSparkleFrame" + IntToStr(floor.ZoneIndex(scene2::kBooth))));
    EXPECT_TRUE(floor.Host.FindEffect(floor.Zone(kBooth2).EffectList,
                                      "efSparkleFrame" + IntToStr(floor.ZoneIndex(kBooth2))));
    EXPECT_FALSE(floor.Host.FindEffect(floor.Zone(scene2::kGlasses).EffectList,
                                       "efSparkleFrame" + IntToStr(floor.ZoneIndex(scene2::kGlasses))));
}

// Whether a second seated customer can join a carried one, by episode, level and mode.
TEST(FloorInput, GroupsOnlyOutsideTheFirstBoutiqueAndTheSecondsFirstLevelButAlwaysInUltimate) {
    // Levels count from 0, so episode 2 with level 0 is the second boutique's first level. The two
    // last rows repeat refused combinations with UltimateMode on, which overrides both limits.
    struct TRow {
        std::int32_t Episode, Level;
        bool Ultimate, Joins;
    };
    for (const TRow row : {TRow{1, 2, false, false}, TRow{2, 0, false, false}, TRow{2, 2, false, true},
                           TRow{1, 2, true, true}, TRow{2, 0, true, true}}) {
        TInputFloor floor;
        const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
        const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
        // The first customer is picked up before the row's episode and level are set, so the row
        // affects nothing but the question whether the second may join.
        floor.Press(floor.Body(a));
        floor.Game.Progress.Player.CurrentEpisod = row.Episode;
        floor.Game.Progress.Player.CurrentLevel = row.Level;
        floor.Game.Progress.UltimateMode = row.Ultimate;
        // The carried picture over the second customer's body.
        const TPoint body = floor.Body(b);
        // While somebody is carried, the carried picture has to meet the customer, not the bare
        // pointer. As that picture hangs to the lower right, the pointer goes 25 px up and left of
        // the body.
        EXPECT_EQ(CanTakePersonAt(floor.Play(), b, {body.X - 25, body.Y - 25}), row.Joins)
            << "episode " << row.Episode << " level " << row.Level << " ultimate " << row.Ultimate;
    }
}

TEST(FloorInput, WhoCannotBeTaken) {
    // Set makes the one change that should forbid the pick-up, on a floor where the seated
    // customer could otherwise be taken. The lambdas capture nothing, which is what lets them
    // convert to a plain function pointer.
    struct TRow {
        const char* Why;
        void (*Set)(TInputFloor& Floor, std::int32_t Customer);
    };
    const TRow rows[] = {
        {"a choice window pending", [](TInputFloor& F, std::int32_t) { F.Game.Floor.SelectTime = 5; }},
        {"walking", [](TInputFloor& F, std::int32_t C) { F.P(C).Walking = 1; }},
        {"turned away", [](TInputFloor& F, std::int32_t C) { F.P(C).TurnedAway = 1; }},
        {"waiting for the heroine", [](TInputFloor& F, std::int32_t C) { F.P(C).WaitsRell = 1; }},
        {"another window on top",
         [](TInputFloor& F, std::int32_t) {
             F.Host.Modal = {"WGame", "WMenu"};
         }},
        {"step 701", [](TInputFloor& F, std::int32_t) { F.Game.Tutorial.TutorialStep = 701; }},
        {"step 704", [](TInputFloor& F, std::int32_t) { F.Game.Tutorial.TutorialStep = 704; }},
        {"step 705 off seat 1", [](TInputFloor& F, std::int32_t) { F.Game.Tutorial.TutorialStep = 705; }},
    };
    for (const TRow& row : rows) {
        TInputFloor floor;
        // Seat 2 is needed by the row for step 705, which refuses customers who are not on seat 1.
        const std::int32_t c = floor.Seated(scene2::kSeat2, ztKabinka);
        row.Set(floor, c);
        EXPECT_FALSE(CanTakePersonAt(floor.Play(), c, floor.Body(c))) << row.Why;
    }
    // Step 706 takes only a customer of the second seat, and the advice window lets it through.
    TInputFloor floor;
    // The counterpart to the refusals: the same seat and the same point on the body, but with a
    // step and a top window that permit the pick-up.
    const std::int32_t c = floor.Seated(scene2::kSeat2, ztKabinka);
    floor.Game.Tutorial.TutorialStep = 706;
    floor.Host.Modal = {"WGame", "WGrannyAdvice"};
    EXPECT_TRUE(CanTakePersonAt(floor.Play(), c, floor.Body(c)));
}

// AddPair returns the leader's index and the partner follows at the next one. Pressing the partner
// still fills DragPers1 with the leader, so later code can count on that order.
TEST(FloorInput, APairIsPickedWholeAndNeverJoinsAGroup) {
    TInputFloor floor;
    const std::int32_t single = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t leader = floor.AddPair("M1", "M1");
    floor.Seat(leader, scene2::kSeat2);
    floor.Seat(leader + 1, scene2::kSlowSeat);
    // Both get the single customer's wish, so the refusal at the end comes from the pair and not
    // from differing wishes.
    floor.P(leader).Wish = floor.P(leader + 1).Wish = ztKabinka;
    floor.Press(floor.Body(leader + 1));
    EXPECT_EQ(floor.Game.Carrying.DragPers1, leader) << "the leader first";
    EXPECT_EQ(floor.Game.Carrying.DragPers2, leader + 1);
    const TPoint body = floor.Body(single);
    EXPECT_FALSE(CanTakePersonAt(floor.Play(), single, {body.X - 25, body.Y - 25}));
}

// Up to three customers can be carried, in DragPers1 to DragPers3 in the order of picking. The
// fourth has the same wish as the others and is refused because the places are taken.
TEST(FloorInput, ACarriedCustomerPressedAgainIsNoCandidateAndAThirdIsTheLast) {
    TInputFloor floor;
    const std::int32_t a = floor.Seated(scene2::kSeat1, ztKabinka);
    const std::int32_t b = floor.Seated(scene2::kSeat2, ztKabinka);
    const std::int32_t c = floor.Seated(scene2::kSlowSeat, ztKabinka);
    const std::int32_t d = floor.AddCustomer("M1");
    floor.Seat(d, scene2::kSlowSeat);
    floor.P(d).Wish = ztKabinka;
    floor.Press(floor.Body(a));
    EXPECT_FALSE(CanTakePersonAt(floor.Play(), a, {floor.Body(a).X - 25, floor.Body(a).Y - 25}));
    for (const std::int32_t joining : {b, c}) {
        const TPoint body = floor.Body(joining);
        // Lets go of the previous press first, so that each joining customer is picked by a press
        // of its own.
        floor.Release();
        floor.Press({body.X - 25, body.Y - 25});
    }
    EXPECT_EQ(floor.Game.Carrying.DragPers2, b);
    EXPECT_EQ(floor.Game.Carrying.DragPers3, c);
    const TPoint body = floor.Body(d);
    EXPECT_FALSE(CanTakePersonAt(floor.Play(), d, {body.X - 25, body.Y - 25})) << "three are carried";
}

// The checks build on each other: the second booth gets its first and then its second place
// filled, and stays full. A station is accepted on a matching kind and a free place.
TEST(FloorInput, WhichStationTakesWhom) {
    TInputFloor floor;
    const std::int32_t c = floor.AddCustomer("M1");
    tZonesArr& zones = floor.Zones();
    tPersonArr& persons = floor.Persons();
    const std::int32_t shoes = floor.ZoneIndex(scene2::kFootwear), booth = floor.ZoneIndex(kBooth2);
    floor.P(c).Wish = ztFootWears;
    floor.Zone(scene2::kFootwear).VIP = 1;
    EXPECT_TRUE(CheckZoneAndPerson(floor.Play(), zones, persons, shoes, c))
        << "a free footwear station takes any footwear customer, VIP or not";
    floor.P(c).Wish = ztKabinka;
    floor.Zone(kBooth2).Busy = 1;
    EXPECT_TRUE(CheckZoneAndPerson(floor.Play(), zones, persons, booth, c)) << "its second place is free";
    floor.Zone(kBooth2).Busy2 = 1;
    EXPECT_FALSE(CheckZoneAndPerson(floor.Play(), zones, persons, booth, c));
    EXPECT_FALSE(CheckZoneAndPerson(floor.Play(), zones, persons, shoes, c)) << "another kind";
    floor.P(c).Wish = ztAny;
    // Asked of the first booth, which is still free, so the refusal comes from the wish ztAny and
    // not from a full station.
    EXPECT_FALSE(CheckZoneAndPerson(floor.Play(), zones, persons, floor.ZoneIndex(scene2::kBooth), c));
    // A place outside the list is refused and logged. It is the one error expected in the whole
    // test, so the ordinary refusals before it must stay silent.
    EXPECT_FALSE(CheckZoneAndPerson(floor.Play(), zones, persons, 999, c));
    EXPECT_EQ(floor.Errors(), std::vector<std::string>{"CheckZoneAndPerson()"});
}

// The search starts beside the given place, goes to the end of the list and then back down, and
// returns a place or -1. The second argument is a place to skip, with -1 for none; the last two
// say whether VIP stations are checked and whether the customer is a VIP.
TEST(FloorInput, TheNearStationIsSearchedUpwardThenDownward) {
    TInputFloor floor;
    const std::int32_t booth = floor.ZoneIndex(scene2::kBooth), booth2 = floor.ZoneIndex(kBooth2);
    // The directions in this test hold only while the first booth comes before the second in the
    // list.
    ASSERT_LT(booth, booth2);
    EXPECT_EQ(GetZoneNear(floor.Play(), booth, -1, true, 0), booth2);
    EXPECT_EQ(GetZoneNear(floor.Play(), booth2, -1, true, 0), booth);
    EXPECT_EQ(GetZoneNear(floor.Play(), booth, booth2, true, 0), -1) << "excluded, and never the zone itself";
    floor.Zone(kBooth2).VIP = 1;
    EXPECT_EQ(GetZoneNear(floor.Play(), booth, -1, true, 0), -1) << "no VIP station for a non-VIP";
    EXPECT_EQ(GetZoneNear(floor.Play(), booth, -1, true, 1), booth2);
    // With the check switched off, the VIP booth is found for a customer who is no VIP.
    EXPECT_EQ(GetZoneNear(floor.Play(), booth, -1, false, 0), booth2);
}

// A customer waiting for the heroine at station ID.
std::int32_t WaitingAt(TInputFloor& Floor, std::int32_t ID, tZoneTypes Wish) {
    const std::int32_t c = Floor.AddCustomer("M1");
    tPerson& p = Floor.P(c);
    const TZones& zone = Floor.Zone(ID);
    const TPoint node =
        Floor.Game.CurrentGraph(TWalkGraphKind::In).Points[static_cast<std::size_t>(zone.PosPers)];
    p.Graph = 1;
    p.X = node.X;
    p.Y = node.Y;
    p.Wish = Wish;
    p.TargetZone = ID;
    p.WaitsRell = 1;
    Floor.Zone(ID).Busy = 1;
    return c;
}

// Four presses leave two entries. The second press on the booth adds nothing, and the second desk
// place counts as the desk already queued under the first one. The ignored presses write no
// "queue" event either.
TEST(FloorInput, PressesQueueAStationOnceAndTheDeskOnceForAllItsPlaces) {
    TInputFloor floor;
    floor.Game.People.Rell.InService = 1;  // she stays where she is
    const std::int32_t booth = WaitingAt(floor, scene2::kBooth, ztKabinka);
    floor.Press(floor.Body(booth));
    floor.Press(floor.Body(booth));
    const std::int32_t first = WaitingAt(floor, scene2::kQueue1, ztNone);
    const std::int32_t second = WaitingAt(floor, scene2::kQueue2, ztNone);
    floor.Press(floor.Body(first));
    floor.Press(floor.Body(second));
    const tRellActionList& queue = floor.Game.People.RellActions;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].Zone, floor.ZoneIndex(scene2::kBooth));
    EXPECT_EQ(queue[1].Zone, floor.ZoneIndex(scene2::kQueue1));
    EXPECT_EQ(floor.EventsOf("queue").size(), 2u);
}

// For this kind of station the press has to hit the waiting customer; the station's own click area
// queues nothing.
TEST(FloorInput, AGlassesStationPressedDirectlyDoesNothingButItsWaitingCustomerQueuesIt) {
    TInputFloor floor;
    floor.Game.People.Rell.InService = 1;
    const std::int32_t c = WaitingAt(floor, scene2::kGlasses, ztGlass);
    const TRect& r = floor.Zone(scene2::kGlasses).ClickRect;
    const TPoint corner{r.Left + 2, r.Top + 2};
    // If the corner also hit the customer, the press would count as one on the customer and the
    // next check would mean nothing.
    ASSERT_FALSE(CanClickOnPersonAt(floor.Play(), floor.Persons(), floor.Zones(), c, corner));
    floor.Press(corner);
    EXPECT_TRUE(floor.Game.People.RellActions.empty());
    floor.Press(floor.Body(c));
    ASSERT_EQ(floor.Game.People.RellActions.size(), 1u);
    EXPECT_EQ(floor.Game.People.RellActions[0].Zone, floor.ZoneIndex(scene2::kGlasses));
}

// The heroine is not in service here, so the press both queues the booth and starts her walk. The
// entry is still in the queue while she is on her way.
TEST(FloorInput, ADirtyFreeStationPressedSendsTheHeroineToCleanItAndACleanOneDoesNothing) {
    TInputFloor floor;
    const TRect& r = floor.Zone(scene2::kBooth).ClickRect;
    const TPoint inside{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    floor.Press(inside);
    EXPECT_TRUE(floor.Game.People.RellActions.empty());
    floor.Zone(scene2::kBooth).Dirty = 1;
    floor.Press(inside);
    ASSERT_EQ(floor.Game.People.RellActions.size(), 1u);
    EXPECT_EQ(floor.Game.People.Rell.TargetZone, scene2::kBooth) << "she walks there at once";
    EXPECT_EQ(floor.Game.People.Rell.Walking, 1);
}

// The same press picks up a seated customer once the day has started; -1 means that nobody is
// carried.
TEST(FloorInput, BeforeTheLightsAreOnAPressDoesNothing) {
    TInputFloor floor;
    floor.Game.Timers.DayStarted = 0;
    const std::int32_t c = floor.Seated(scene2::kSeat1, ztKabinka);
    floor.Press(floor.Body(c));
    EXPECT_EQ(floor.Game.Carrying.DragPers1, -1);
}

// Customers in the shop for the coupon: at the desk or seated, with hearts and patience.
struct TCouponFloor : TInputFloor {
    TCouponFloor() {
        Game.Day.CouponArea = {10, 500, 110, 540};
        Game.Progress.Player.Discount = 2;
    }
    // Sets just what the choice of a customer needs. The station is not marked busy and the
    // customer is not moved to it; Graph 1 places the customer inside the shop.
    std::int32_t In(std::int32_t ZoneID, std::int32_t Hearts, std::int32_t Patience) {
        const std::int32_t c = AddCustomer("M1");
        P(c).Graph = 1;
        P(c).TargetZone = ZoneID;
        P(c).Hearts = Hearts;
        P(c).Patience = Patience;
        return c;
    }
    // The cap is worked out for one customer, so it can be asked only after that customer has been
    // added.
    std::int32_t Cap(std::int32_t Index) { return HeartCap(Game, P(Index)); }
};

// Being at the desk outranks need: the seated customer has 0 hearts and patience 1, yet gets
// nothing. The chosen one goes from 1 heart to 2, has its patience refilled, and the coupons drop
// from 2 to 1.
TEST(FloorInput, TheCouponGoesToTheNeediestAtTheDeskFirst) {
    TCouponFloor floor;
    const std::int32_t seated = floor.In(scene2::kSeat1, 0, 1);
    const std::int32_t desk1 = floor.In(scene2::kQueue1, 1, 5);
    const std::int32_t desk2 = floor.In(scene2::kQueue2, 1, 5);
    floor.Press({20, 520});
    EXPECT_EQ(floor.P(desk1).Hearts, 2) << "the first of two equal scores at the desk";
    EXPECT_EQ(floor.P(desk1).Patience, kFullPatience);
    EXPECT_EQ(floor.P(desk2).Hearts, 1);
    EXPECT_EQ(floor.P(seated).Hearts, 0);
    EXPECT_EQ(floor.Game.Progress.Player.Discount, 1);
    // The effect's name ends in the time of the press, so the clock must not move on before this
    // lookup.
    const std::string fly = "efDiscountFly.xml" + IntToStr(floor.Now());
    const testing::TFakeEffect* effect = floor.Host.FindEffect(kCoinsList, fly);
    ASSERT_TRUE(effect);
    // The coupon flies to the top of the customer's picture, which is the feet's Y less the
    // picture's height.
    const std::string to =
        IntToStr(floor.P(desk1).X) + "," + IntToStr(floor.P(desk1).Y - floor.P(desk1).PictureHeight);
    EXPECT_EQ(effect->Scripts.at("FPath"),
              " Path  (50,520) -- \"0.25\" (" + to + "); Ending Stop (" + to + ");")
        << "from the stack's last coupon left";
}

// Hearts are equal at 1, so the lower patience decides: 2 beats 9. GiveDiscount is called
// directly, without a press on the coupons.
TEST(FloorInput, WithNobodyAtTheDeskTheCouponGoesToTheNeediestInTheShop) {
    TCouponFloor floor;
    const std::int32_t a = floor.In(scene2::kSeat1, 1, 9);
    const std::int32_t b = floor.In(scene2::kSeat2, 1, 2);
    GiveDiscount(floor.Play());
    EXPECT_EQ(floor.P(a).Hearts, 1);
    EXPECT_EQ(floor.P(b).Hearts, 2);
}

// Neither customer qualifies: one has full hearts, and its patience of 0 does not help; the other
// has 0 hearts but is outside on graph 0. A coupon without a taker is not used up, so the count
// stays at 2.
TEST(FloorInput, NobodyBelowTheCapKeepsTheCoupon) {
    TCouponFloor floor;
    const std::int32_t a = floor.In(scene2::kSeat1, 0, 0);
    floor.P(a).Hearts = floor.Cap(a);
    const std::int32_t street = floor.In(scene2::kSeat2, 0, 0);
    floor.P(street).Graph = 0;
    floor.Press({20, 520});
    EXPECT_EQ(floor.Game.Progress.Player.Discount, 2);
    EXPECT_EQ(floor.P(a).Hearts, floor.Cap(a));
    EXPECT_EQ(floor.P(street).Hearts, 0);
}

}  // namespace
}  // namespace zel
