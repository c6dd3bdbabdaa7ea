// The path search over trails, the walks it starts and plans, and the runner's path topic.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ZelRandom.h"
#include "game/play/GameDescribe.h"
#include "game/play/GamePersPos.h"
#include "game/play/GameWalk.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::Scene2Customers;
using testing::Scene2Street;
using testing::TCapturedLogIn;
using testing::TShopFixture;

constexpr std::int32_t kUntouched = 777;  // the caller's cost before the search

struct TResult {
    bool Found = false;
    TPoints Path;
    std::int32_t Cost = kUntouched;
    std::int64_t Calls = 0;
};

TResult Search(const TWalkGraph& Graph, std::int32_t From, std::int32_t To, const TIntegers& Required,
               bool Prune = true) {
    TResult result;
    TPoints current;
    TIntegers used;
    TPathSearchOptions options;
    options.Prune = Prune;
    options.Calls = &result.Calls;
    result.Found = GetPathGo(result.Path, current, used, From, To, result.Cost, Graph, Required, options);
    EXPECT_TRUE(current.empty());
    EXPECT_TRUE(used.empty());
    return result;
}

// A square of side 100 and its two routes of 200 from corner 0 to corner 3.
const TPoints kSquare{{0, 0}, {100, 0}, {0, 100}, {100, 100}};

TEST(PathSearch, TheEdgeCasesOfTheSearch) {
    struct TRow {
        const char* Name;
        TWalkGraph Graph;
        std::int32_t From, To;
        TIntegers Required;
        bool Found;
        TPoints Path;
        std::int32_t Cost;
    };
    // 0 - 1 - 2 in a row, a spur 1 = 3 of two edges and a long way 3 - 4 - 2 round.
    const TWalkGraph detour{{{0, 0}, {100, 0}, {200, 0}, {100, 100}, {100, 400}},
                            {{0, 1}, {1, 2}, {1, 3}, {3, 1}, {3, 4}, {4, 2}}};
    const TWalkGraph line{{{0, 0}, {100, 0}, {200, 0}}, {{0, 1}, {1, 2}, {2, 1}}};
    const TWalkGraph twice{{{0, 0}, {30, 40}, {60, 80}}, {{0, 1}, {1, 0}, {1, 2}}};
    const TWalkGraph once{{{0, 0}, {30, 40}, {60, 80}}, {{0, 1}, {1, 2}}};
    const std::vector<TRow> rows{
        {"from = to", {kSquare, {{0, 1}}}, 0, 0, {}, true, {}, 0},
        {"from = to with a required node", {kSquare, {{0, 1}}}, 0, 0, {1}, false, {}, kUntouched},
        {"equal routes: the first edge first",
         {kSquare, {{0, 1}, {1, 3}, {0, 2}, {2, 3}}},
         0,
         3,
         {},
         true,
         {{0, 1}, {1, 3}},
         200},
        {"equal routes, listed the other way",
         {kSquare, {{0, 2}, {2, 3}, {0, 1}, {1, 3}}},
         0,
         3,
         {},
         true,
         {{0, 2}, {2, 3}},
         200},
        {"edges walked backwards", {kSquare, {{1, 0}, {3, 1}}}, 0, 3, {}, true, {{0, 1}, {1, 3}}, 200},
        {"the straight way", detour, 0, 2, {}, true, {{0, 1}, {1, 2}}, 200},
        {"a required node on a detour", detour, 0, 2, {3}, true, {{0, 1}, {1, 3}, {3, 1}, {1, 2}}, 400},
        {"required nodes in any order", detour, 0, 2, {3, 0}, true, {{0, 1}, {1, 3}, {3, 1}, {1, 2}}, 400},
        {"no way through the target and back", line, 0, 1, {2}, false, {}, kUntouched},
        {"a repeated edge walked there and back", twice, 1, 2, {0}, true, {{1, 0}, {0, 1}, {1, 2}}, 150},
        {"one edge is walked once", once, 1, 2, {0}, false, {}, kUntouched},
        {"no route", {kSquare, {{0, 1}, {2, 3}}}, 0, 3, {}, false, {}, kUntouched},
        {"no edges", {kSquare, {}}, 0, 3, {}, false, {}, kUntouched},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const bool prune : {true, false}) {
            const TResult result = Search(row.Graph, row.From, row.To, row.Required, prune);
            EXPECT_EQ(result.Found, row.Found) << prune;
            EXPECT_EQ(result.Path, row.Path) << prune;
            EXPECT_EQ(result.Cost, row.Cost) << prune;
        }
    }
}

// Each segment's length is rounded on its own before they are summed.
TEST(PathSearch, SegmentsAreRoundedOneByOne) {
    // 1 - 0 - 2 across: 26.48 twice, each rounded to 26, where the sum would round to 53; the other
    // way, 1 - 3 - 2, is 26.68 and 26.31, rounded 27 and 26.
    const TWalkGraph graph{{{0, 0}, {-26, -5}, {26, 5}, {0, 1}}, {{1, 0}, {0, 2}, {1, 3}, {3, 2}}};
    const TResult result = Search(graph, 1, 2, {});
    ASSERT_TRUE(result.Found);
    EXPECT_EQ(result.Path, (TPoints{{1, 0}, {0, 2}}));
    EXPECT_EQ(result.Cost, 52);
}

// A node outside the list fails the call that measures it, with its line; the search goes on.
TEST(PathSearch, ANodeOutsideTheListGivesTheSearchsLine) {
    TCapturedLogIn<TZelUIRuntime> log;
    const TWalkGraph graph{{{0, 0}, {100, 0}}, {{0, 5}, {0, 1}, {1, 5}}};
    const TResult result = Search(graph, 0, 5, {}, false);
    EXPECT_FALSE(result.Found);
    EXPECT_EQ(result.Cost, kUntouched);
    // Both calls that reached node 5 failed; the log writes the repeat as one line.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TGame.GetPathGo (5, 5)"});
    EXPECT_EQ(log.MainLog().ErrorsCount, 2);
}

// The full search visits every trail from the start: the calls of the grids' corner-to-corner
// searches; the pruned search finds the same in fewer.
TEST(PathSearch, TheFullSearchMakesEveryCallOnTheGrids) {
    struct TRow {
        std::int32_t Across, Down;
        std::int64_t Calls;
    };
    for (const TRow& row : {TRow{4, 4, 8961}, TRow{5, 4, 135194}}) {
        const TWalkGraph grid = testing::MakeGrid(row.Across, row.Down);
        const std::int32_t last = row.Across * row.Down - 1;
        const TResult full = Search(grid, 0, last, {}, false);
        const TResult pruned = Search(grid, 0, last, {}, true);
        EXPECT_EQ(full.Calls, row.Calls);
        EXPECT_EQ(full.Cost, (row.Across + row.Down - 2) * 50);
        EXPECT_EQ(pruned.Path, full.Path);
        EXPECT_EQ(pruned.Cost, full.Cost);
        EXPECT_LT(pruned.Calls * 10, full.Calls);
    }
}

// The pruned search gives the full search's path, cost and result on random small graphs: nodes
// anywhere, edges repeated, reversed or joining a node to itself, required nodes or none.
TEST(PathSearch, PrunedAndFullSearchesAgreeOnRandomGraphs) {
    const TRandSeedScope seed(4646);
    int found = 0, required = 0;
    std::int64_t fullCalls = 0, prunedCalls = 0;
    for (int g = 0; g < 200; ++g) {
        TWalkGraph graph;
        const auto nodes = static_cast<std::int32_t>(2 + RandomBelow(7));
        for (std::int32_t n = 0; n < nodes; ++n)
            graph.Points.push_back(
                {static_cast<std::int32_t>(RandomBelow(400)), static_cast<std::int32_t>(RandomBelow(300))});
        const auto edges = static_cast<std::int32_t>(1 + RandomBelow(12));
        for (std::int32_t e = 0; e < edges; ++e)
            graph.Lines.push_back(
                {static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(nodes))),
                 static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(nodes)))});
        TIntegers wanted;
        for (std::uint32_t r = RandomBelow(3); r > 0; --r)
            wanted.push_back(static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(nodes))));
        const auto from = static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(nodes)));
        const auto to = static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(nodes)));
        const TResult full = Search(graph, from, to, wanted, false);
        const TResult pruned = Search(graph, from, to, wanted, true);
        SCOPED_TRACE("graph " + std::to_string(g));
        EXPECT_EQ(pruned.Found, full.Found);
        EXPECT_EQ(pruned.Path, full.Path);
        EXPECT_EQ(pruned.Cost, full.Cost);
        EXPECT_LE(pruned.Calls, full.Calls);
        found += full.Found;
        required += full.Found && !wanted.empty();
        fullCalls += full.Calls;
        prunedCalls += pruned.Calls;
    }
    // The graphs hold both outcomes, and routes bent by required nodes.
    EXPECT_GT(found, 40);
    EXPECT_LT(found, 190);
    EXPECT_GT(required, 10);
    EXPECT_LT(prunedCalls, fullCalls);
}

class TWalkStart : public TShopFixture {
public:
    TWalkStart() {
        Game.Scene.InGraph = Scene2Customers();
        Game.Catalogue.PersonTypes.push_back(testing::MakeM1());
        Game.People.Persons.resize(2);
        Host.Frame = 200000;
        Host.Tracing = true;
        Game.Timers.LevelStartTime = 150000;
    }
};

// MovePers stores the walk without moving the person; no route keeps the old length.
TEST(PathSearch, MovePersStoresTheWalkAndNoRouteKeepsTheLength) {
    TWalkStart shop;
    tPerson& person = shop.Game.People.Persons[1];
    person.CurrentNode = 4;
    person.X = 12;
    person.PathLength = 333;
    person.Path = {{9, 9}};
    MovePers(shop.Play(), person, 0, 4, 3, shop.Game.Scene.InGraph, 1, 10, {}, "Go", 250);
    EXPECT_EQ(person.Path, (TPoints{{0, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(person.PathLength, 261);
    EXPECT_EQ(person.WalkStart, 200250);
    EXPECT_EQ(person.ToNode, 4);
    EXPECT_EQ(person.ArrivalScript, "Go");
    EXPECT_EQ(person.Walking, 1);
    EXPECT_EQ(person.TargetZone, 3);
    EXPECT_EQ(person.Graph, 1);
    EXPECT_EQ(person.Action, 10);
    EXPECT_EQ(person.CurrentNode, 4);
    EXPECT_EQ(person.X, 12);
    // Node 1 cannot be reached through node 4.
    person.PathLength = 333;
    MovePers(shop.Play(), person, 3, 1, 2, shop.Game.Scene.InGraph, 1, 7, {4}, "", 0);
    EXPECT_TRUE(person.Path.empty());
    EXPECT_EQ(person.PathLength, 333);
    EXPECT_EQ(person.Walking, 1);
    EXPECT_EQ(person.ToNode, 1);
    EXPECT_EQ(person.Action, 7);
    EXPECT_EQ(
        shop.Host.TraceLines,
        (std::vector<std::string>{
            "trace 200000 day-ms=50000 walk-start pers=1 graph=1 from=0 to=4 zone=3 action=10 length=261 "
            "start=50250",
            "trace 200000 day-ms=50000 walk-start pers=1 graph=1 from=3 to=1 zone=2 action=7 length=333 "
            "start=50000"}));
}

// With no route the person stays where it is until the distance reaches the old length; an old
// length of 0 arrives on the next tick.
TEST(PathSearch, NoRouteArrivesWhenTheOldLengthIsWalked) {
    struct TRow {
        std::int32_t OldLength, Ms;
        std::uint8_t Walking;
    };
    for (const TRow& row : {TRow{300, 1990, 1}, TRow{300, 2000, 0}, TRow{0, 16, 0}}) {
        TWalkStart shop;
        tPerson& person = shop.Game.People.Persons[0];
        person.TypeIndex = 2;
        person.Picture = "Stand.png";
        person.X = 5;
        person.PathLength = row.OldLength;
        // No edge reaches node 9; the zone of ID 3 stands on node 2, at x 410.
        MovePers(shop.Play(), person, 1, 9, 3, shop.Game.Scene.InGraph, 1, 1, {}, "", 0);
        EXPECT_TRUE(person.Path.empty());
        shop.Host.Frame += row.Ms;
        SetPersPos(shop.Play(), person, shop.Game.People.Persons, 0, shop.Game.Scene.Zones);
        EXPECT_EQ(person.Walking, row.Walking) << row.OldLength << " at " << row.Ms;
        EXPECT_EQ(person.Picture, "Stand.png");
        EXPECT_EQ(person.X, row.Walking ? 5 : 410);
    }
}

// A walk from a node to itself is empty and arrives on the next tick, whatever its delay.
TEST(PathSearch, AWalkToTheSameNodeArrivesOnTheNextTick) {
    TWalkStart shop;
    tPerson& person = shop.Game.People.Persons[0];
    person.TypeIndex = 2;
    person.PathLength = 80;
    MovePers(shop.Play(), person, 2, 2, 99, shop.Game.Scene.InGraph, 1, 0, {}, "", 5000);
    EXPECT_TRUE(person.Path.empty());
    EXPECT_EQ(person.PathLength, 0);
    shop.Host.Frame += 16;
    SetPersPos(shop.Play(), person, shop.Game.People.Persons, 0, shop.Game.Scene.Zones);
    EXPECT_EQ(person.Walking, 0);
}

// WillMovePers plans the walk and leaves Walking and TargetZone for the tick that starts it.
TEST(PathSearch, WillMovePersPlansTheWalk) {
    TWalkStart shop;
    tPerson& rell = shop.Game.People.Rell;
    rell.IsRell = 1;
    rell.TargetZone = 8;
    MovePers(shop.Play(), shop.Game.People.Persons[0], 1, 0, 1, shop.Game.Scene.InGraph, 1, 4, {}, "", 0);
    WillMovePers(shop.Play(), rell, 1, 4, 4, shop.Game.Scene.InGraph, 1, 5, 1000, 3, {}, "");
    EXPECT_EQ(rell.Path, (TPoints{{1, 0}, {0, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(rell.PathLength, 341);
    EXPECT_EQ(rell.WalkStart, 201000);
    EXPECT_EQ(rell.NextTargetZone, 4);
    EXPECT_EQ(rell.FreeZoneOnStart, 3);
    EXPECT_EQ(rell.Action, 5);
    EXPECT_EQ(rell.Walking, 0);
    EXPECT_EQ(rell.TargetZone, 8);
    ASSERT_EQ(shop.Host.TraceLines.size(), 2u);
    EXPECT_EQ(shop.Host.TraceLines[0],
              "trace 200000 day-ms=50000 walk-start pers=0 graph=1 from=1 to=0 zone=1 action=4 length=80 "
              "start=50000");
    EXPECT_EQ(shop.Host.TraceLines[1],
              "trace 200000 day-ms=50000 walk-start pers=rell graph=1 from=1 to=4 zone=4 action=5 length=341 "
              "start=51000");
}

// Each topic's one line.
void ExpectDumped(const TGame& Game, const std::vector<std::pair<std::string_view, std::string>>& Topics) {
    for (const auto& [topic, line] : Topics) {
        std::vector<std::string> lines;
        EXPECT_TRUE(DescribeGame(Game, topic, 0, lines)) << topic;
        EXPECT_EQ(lines, std::vector<std::string>{line});
    }
}

// The runner's topic searches the graphs the game holds: the shop fixture's, then the second
// boutique's street and customers' graph set in.
TEST(PathSearch, ThePathTopicSearchesTheLoadedGraphs) {
    TShopFixture shop;
    ExpectDumped(shop.Game, {
                                {"path:in:1:2", "path in 1 2 found=1 length=512 nodes=1,3,2"},
                                {"path:out:0:2", "path out 0 2 found=1 length=900 nodes=0,1,2"},
                                {"path:rell:1:1", "path rell 1 1 found=1 length=0 nodes=-"},
                                {"path:sofit:0:0:1", "path sofit 0 0 found=0 length=0 nodes=-"},
                                {"path:in:0:9", "path in 0 9 found=0 length=0 nodes=-"},
                            });
    shop.Game.Scene.OutGraph = Scene2Street();
    shop.Game.Scene.InGraph = Scene2Customers();
    ExpectDumped(shop.Game, {
                                {"path:out:0:1", "path out 0 1 found=1 length=920 nodes=0,2,1"},
                                {"path:out:1:2", "path out 1 2 found=1 length=450 nodes=1,2"},
                                {"path:in:1:0", "path in 1 0 found=1 length=80 nodes=1,0"},
                                {"path:in:0:4", "path in 0 4 found=1 length=261 nodes=0,2,3,4"},
                                {"path:in:0:0:3", "path in 0 0 found=0 length=0 nodes=-"},
                            });
    // The episode's graphs, also while the demo walks its own.
    shop.Game.Shell.GameState = TGameState::PlayDemo;
    shop.Game.Demo.DemoInGraph = {{{0, 0}, {0, 10}}, {{0, 1}}};
    ExpectDumped(shop.Game, {{"path:in:1:0", "path in 1 0 found=1 length=80 nodes=1,0"}});
}

TEST(PathSearch, OnlyWellFormedPathTopicsAreTopics) {
    for (const std::string_view topic : {"path:in:0:4", "path:rell:0:3:1:2", "path:out:-1:1", "clock"})
        EXPECT_TRUE(IsDescribeTopic(topic)) << topic;
    for (const std::string_view topic :
         {"path", "path:in", "path:in:0", "path:hall:0:1", "path:in:a:1", "path:in:0:1:", "Path:in:0:1",
          "path:In:0:1", "path:in:0:99999999999", "paths:in:0:1"})
        EXPECT_FALSE(IsDescribeTopic(topic)) << topic;
    std::vector<std::string> none;
    EXPECT_FALSE(DescribeGame(TGame{}, "path:hall:0:1", 0, none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace zel
