/*
 * Checks the game's records and the lookups over them without a window or any engine. Each test
 * fills the tables of a TGame, or a bare walk graph, by hand and compares a lookup's answer with a
 * table of cases. Lookups by name or ID give an index into the table searched and -1 for a miss,
 * except the price lookup, which falls back to index 0 and logs an error. The game state matters
 * to two of them: zones and walk graphs come from the demo's records while the state is PlayDemo.
 */
#include "game/play/GameRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/Game.h"
#include "tests/core/CapturedLog.h"

namespace zel {
namespace {

using testing::CapturedLog;

// This and the two helpers below set only the ID and leave the other fields at their defaults,
// since the lookups under test are given nothing else to match.
TPersonType PersonType(std::string ID) {
    TPersonType type;
    type.ID = std::move(ID);
    return type;
}

TKostum Kostum(std::string ID) {
    TKostum kostum;
    kostum.ID = std::move(ID);
    return kostum;
}

TZones Zone(std::int32_t ID) {
    TZones zone;
    zone.ID = ID;
    return zone;
}

TEST(GameObject, FreshObjectIsOnTheTitleWithNothingLoaded) {
    CapturedLog log;
    TGame game;
    EXPECT_EQ(StateByte(game.Shell.GameState), 0);
    EXPECT_EQ(StateByte(game.Shell.PrevGameState), 0);
    EXPECT_EQ(game.Scene.Episode, nullptr);
    EXPECT_EQ(game.Run.Level.Dialog, nullptr);
    EXPECT_TRUE(game.Scene.Zones.empty());
    EXPECT_TRUE(game.Scene.Pictures.empty());
    EXPECT_TRUE(game.Scene.RellGraph.Points.empty());
    EXPECT_TRUE(game.Scene.InGraph.Lines.empty());
    EXPECT_TRUE(game.People.Persons.empty());
    EXPECT_TRUE(game.Catalogue.PersonTypes.empty());
    EXPECT_TRUE(game.Catalogue.Kostums.empty());
    EXPECT_TRUE(game.Catalogue.ZonePrices.empty());
    EXPECT_TRUE(game.Demo.DemoZones.empty());
    EXPECT_TRUE(game.Run.Level.PersonIndexes.empty());
    EXPECT_TRUE(game.Progress.VipQueue.empty());
    EXPECT_EQ(game.Timers.LevelStartTime, 0);
    EXPECT_EQ(game.Tutorial.TutorialStep, 0);

    // Nothing is carried or dragged: none is -1, not customer or zone 0.
    EXPECT_EQ(game.Carrying.DragPers1, -1);
    EXPECT_EQ(game.Carrying.DragPers2, -1);
    EXPECT_EQ(game.Carrying.DragPers3, -1);
    EXPECT_EQ(game.Carrying.DragWish, ztAny);
    EXPECT_EQ(game.Floor.Kamera.DragZone, -1);
    EXPECT_EQ(game.Floor.SelectPerson, -1);
    EXPECT_EQ(game.Floor.SelectPartner, -1);

    // Every lookup over the empty tables finds nothing; only the price lookup gives 0, with its line.
    EXPECT_EQ(game.FindPersTypeByName(kHeroineTypeID), -1);
    EXPECT_EQ(game.FindKostumsTypeByName("Dress1"), -1);
    EXPECT_EQ(game.FindIconByName("Star"), -1);
    EXPECT_EQ(game.GetZoneByID(0), -1);
    // Checked before the price lookup, so the one error line that follows can come from that call
    // alone.
    EXPECT_TRUE(log.Errors().empty());
    // The 0 is returned even though the price table is empty, so it is no proof that an entry 0
    // exists; a caller must check the table before indexing with it.
    EXPECT_EQ(game.FindPriceByZoneID(201), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TGame.FindPriceByZoneID(201) not found price"});
}

// The same five names go into three tables at the same positions, so one expected index serves all
// three lookups. Marwen stands at 1 and 3 and must give 1.
TEST(GameObject, NameLookupsMatchExactlyAndTakeTheFirst) {
    TGame game;
    for (const char* id : {"Girl", "Marwen", "Boy", "Marwen", ""}) {
        game.Catalogue.PersonTypes.push_back(PersonType(id));
        game.Catalogue.Kostums.push_back(Kostum(id));
        TIcon icon;
        icon.Name = id;
        game.Catalogue.Icons.push_back(icon);
    }
    struct Case {
        std::string_view Name;
        std::int32_t Index;
    };
    const Case cases[] = {
        {"Girl", 0},     {"Marwen", 1},  // the first of two equal entries
        {"Boy", 2},      {"", 4},        // an empty ID is a name like any other
        {"marwen", -1},                  // letter case counts
        {"Marwen ", -1}, {"Gir", -1},   {"Nobody", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name));
        EXPECT_EQ(game.FindPersTypeByName(c.Name), c.Index);
        EXPECT_EQ(game.FindKostumsTypeByName(c.Name), c.Index);
        EXPECT_EQ(game.FindIconByName(c.Name), c.Index);
    }
}

// A miss returns 0, the same value as a hit on the first entry: 201 is found at 0, while the
// unknown 8 also gives 0 and so the price of 500. Only the logged line tells the two apart.
TEST(GameObject, PriceLookupTakesTheFirstEntryAndFallsBackToTheFirst) {
    CapturedLog log;
    TGame game;
    game.Catalogue.ZonePrices = {{201, 500, "A"}, {7, 100, "B"}, {201, 900, "C"}, {-3, 1, "D"}};
    struct Case {
        std::int32_t ZoneID;
        std::int32_t Index;
    };
    // Zone 201 also stands at index 2 with another price, and the earlier entry wins. The ID -3 is
    // found at 3, so a negative ID is matched like any other.
    for (const Case& c : {Case{201, 0}, Case{7, 1}, Case{-3, 3}}) {
        EXPECT_EQ(game.FindPriceByZoneID(c.ZoneID), c.Index) << c.ZoneID;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(game.FindPriceByZoneID(8), 0);
    EXPECT_EQ(game.FindPriceByZoneID(-1), 0);
    // Each miss writes its own line, in the order of the calls.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.FindPriceByZoneID(8) not found price",
                                                      "TGame.FindPriceByZoneID(-1) not found price"}));
}

// Zone 30 is in both tables, at 3 in the shop and at 0 in the demo, so its index shows which one
// was searched. The index is valid only for that table, and a miss in the demo zones does not go
// on to the shop's: 10 gives -1 there.
TEST(GameObject, ZoneLookupSearchesTheDemoZonesOnlyWhileADemoPlays) {
    TGame game;
    game.Scene.Zones = {Zone(10), Zone(20), Zone(10), Zone(30)};
    game.Demo.DemoZones = {Zone(30), Zone(40)};
    struct Case {
        TGameState State;
        std::int32_t ID;
        std::int32_t Index;
    };
    const Case cases[] = {
        {TGameState::GamePlay, 10, 0},  {TGameState::GamePlay, 20, 1},  {TGameState::GamePlay, 30, 3},
        {TGameState::GamePlay, 40, -1},  // a demo zone only
        {TGameState::Title, 30, 3},     {TGameState::Edit, 20, 1},      {TGameState::PlayDemo, 30, 0},
        {TGameState::PlayDemo, 40, 1},  {TGameState::PlayDemo, 10, -1},  // a shop zone the demo scene lacks
        {TGameState::PlayDemo, 0, -1},
    };
    for (const Case& c : cases) {
        game.Shell.GameState = c.State;
        EXPECT_EQ(game.GetZoneByID(c.ID), c.Index) << "state " << int(StateByte(c.State)) << " id " << c.ID;
    }
}

// The kinds are compared as plain numbers, so moving a member of the enumeration fails here. The
// sequence steps from 16 to 18 because no text in this table gives 17.
TEST(ZoneTypes, EveryTypeTextGivesItsKind) {
    struct Case {
        std::string_view Text;
        int Kind;
    };
    const Case cases[] = {
        {"Begin", 1},   {"Kabinka", 2},   {"FootWears", 3}, {"Hat", 4},    {"Fitting", 5},  {"Foto", 6},
        {"OutSide", 7}, {"OutSideIn", 8}, {"InSideOut", 9}, {"Kassa", 10}, {"Picture", 11}, {"Lift", 12},
        {"Glass", 13},  {"Glove", 14},    {"Biju", 15},     {"Bag", 16},   {"NoPlase", 18}, {"Preview", 19},
        {"Kamera", 20}, {"Vedro", 21},    {"Burger", 22},   {"Rell", 23},
    };
    for (const Case& c : cases) EXPECT_EQ(ZoneTypeFromText(c.Text), c.Kind) << c.Text;
}

TEST(ZoneTypes, TextsOutsideTheTableAreNone) {
    // The kinds without a text, the names of kinds in place of their texts, letter case,
    // blanks and the corrected spelling are all unknown.
    for (std::string_view text :
         {"", "None", "Any", "MakeUp", "Bags", "begin", "KASSA", " Hat", "Hat ", "NoPlace", "17", "Begin;"})
        EXPECT_EQ(ZoneTypeFromText(text), ztNone) << '"' << text << '"';
    // A missing text is accepted as well and gives the same answer as an unknown one; a text held
    // in an optional is looked up as usual.
    EXPECT_EQ(ZoneTypeFromText(std::optional<std::string_view>{}), ztNone);
    EXPECT_EQ(ZoneTypeFromText(std::optional<std::string_view>{"Lift"}), ztLift);
}

// Missing and empty are different here: no text at all counts as Black and gives 1, while an empty
// or unknown text gives 0. Letter case counts.
TEST(ZoneTypes, InShopTexts) {
    struct Case {
        std::optional<std::string_view> Text;
        int Value;
    };
    const Case cases[] = {
        {std::nullopt, 1}, {"Black", 1}, {"Stars", 2}, {"black", 0}, {"STARS", 0}, {"", 0}, {"2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(InShopFromText(c.Text), c.Value) << c.Text.value_or("(missing)");
}

// The line stored as {3, 2} must answer for 2-3 and 3-2 alike. A node is joined to itself only by
// a stored line: {4, 4} makes 4-4 true, while 0-0 has none and is false. The index -1 is no node
// and simply gives false.
TEST(WalkGraph, AnEdgeJoinsItsNodesBothWays) {
    const TWalkGraph graph{{{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}}, {{0, 1}, {3, 2}, {4, 4}}};
    struct Case {
        std::int32_t A;
        std::int32_t B;
        bool Joined;
    };
    const Case cases[] = {
        {0, 1, true},  {1, 0, true},  {2, 3, true},   {3, 2, true},  {4, 4, true},
        {0, 2, false}, {1, 3, false}, {-1, 0, false}, {0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(NodesJoined(graph, c.A, c.B), c.Joined) << c.A << "-" << c.B;
    // The same points without lines join nothing, so the answer rests on the lines and not on the
    // points.
    EXPECT_FALSE(NodesJoined(TWalkGraph{graph.Points, {}}, 0, 1));
}

// Each kind names its own graph, the demo's in the state PlayDemo; the demo has no light walk.
TEST(WalkGraph, TheCurrentGraphIsTheDemosInTheDemo) {
    // Each graph gets one point whose X identifies it: 1 to 4 for the shop's graphs, and 11, 13
    // and 14 for the demo's. There is no 12, because Sofit in the demo still answers with the
    // shop's 2.
    TGame game;
    game.Scene.RellGraph.Points = {{1, 0}};
    game.Scene.SofitGraph.Points = {{2, 0}};
    game.Scene.OutGraph.Points = {{3, 0}};
    game.Scene.InGraph.Points = {{4, 0}};
    game.Demo.DemoRellGraph.Points = {{11, 0}};
    game.Demo.DemoOutGraph.Points = {{13, 0}};
    game.Demo.DemoInGraph.Points = {{14, 0}};
    struct Case {
        TGameState State;
        TWalkGraphKind Kind;
        std::int32_t FirstX;
    };
    const Case cases[] = {
        {TGameState::GamePlay, TWalkGraphKind::Rell, 1},  {TGameState::GamePlay, TWalkGraphKind::Sofit, 2},
        {TGameState::GamePlay, TWalkGraphKind::Out, 3},   {TGameState::GamePlay, TWalkGraphKind::In, 4},
        {TGameState::PlayDemo, TWalkGraphKind::Rell, 11}, {TGameState::PlayDemo, TWalkGraphKind::Sofit, 2},
        {TGameState::PlayDemo, TWalkGraphKind::Out, 13},  {TGameState::PlayDemo, TWalkGraphKind::In, 14},
        {TGameState::Title, TWalkGraphKind::In, 4},
    };
    for (const Case& c : cases) {
        game.Shell.GameState = c.State;
        // at(0) throws if the chosen graph has no points, so an empty graph fails the test instead
        // of being read past its end.
        EXPECT_EQ(game.CurrentGraph(c.Kind).Points.at(0).X, c.FirstX)
            << StateByte(c.State) << " " << static_cast<int>(c.Kind);
    }
}

}  // namespace
}  // namespace zel
