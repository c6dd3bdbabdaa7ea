// The result window's OK, its roads and Replay, and the game-over OK, on the tiny shop with the
// recording host: what is written into the profile, in which order it is saved, where it goes next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/LevelResult.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::TShopFixture;

// Matches a substring, so callers give only the part of the line they care about. The text
// "road=map" does not match a "road=story-map" line, because "road=" must be followed directly by
// "map".
bool Traced(const std::vector<std::string>& Lines, const std::string& Text) {
    return std::any_of(Lines.begin(), Lines.end(),
                       [&](const std::string& Line) { return Line.find(Text) != std::string::npos; });
}

// Index of the first call that equals the text in full. A call that was not recorded gives
// Calls.size(), which is past every real index.
std::ptrdiff_t Position(const std::vector<std::string>& Calls, const std::string& Call) {
    return std::find(Calls.begin(), Calls.end(), Call) - Calls.begin();
}

// The fixture profile: TotalCoins 100, CurrentCoins 50, a day of 700 (the extra goal) at episode 2
// level 2 of a seven-level boutique.
struct TResultDay {
    TResultDay() {
        TPlayer& player = shop.Game.Progress.Player;
        player.TotalCoins = 100;
        player.CurrentCoins = 50;
        player.LevelMoney = 700;
        player.LevelPersCount = 10;
        player.CurrentEpisod = 2;
        player.CurrentLevel = 2;
        shop.Game.Run.Level.Goal = 400;
        shop.Game.Run.Level.ExGoal = 700;
        shop.Game.Scene.LevelCount = 7;
        // Start value of the stored count: with the day's 10 from LevelPersCount the OK has to
        // write 15.
        shop.Host.ProfileIntegers["PersCount"] = {5};
        shop.Host.Tracing = true;
    }
    // The order matters: saving adds the day and advances CurrentLevel, and the road is then
    // chosen from that advanced level.
    TLevelRoad Ok() {
        SaveLevelResult(shop.Play());
        const TLevelRoad road = NextLevelRoad(shop.Play());
        TakeLevelRoad(shop.Play(), road);
        return road;
    }
    TPlayer& Player() { return shop.Game.Progress.Player; }

    TShopFixture shop;
};

// TResultDay is a separate base, so a test can also build further independent days as plain
// locals.
class LevelResult : public ::testing::Test, public TResultDay {};

TEST_F(LevelResult, TheOkWritesTheDayIntoTheProfileBeforeSavingIt) {
    EXPECT_EQ(Ok(), TLevelRoad::StoryMap);
    // Both coin fields gain the day's 700: 100 becomes 800 and 50 becomes 750.
    EXPECT_EQ(Player().TotalCoins, 800);
    EXPECT_EQ(Player().CurrentCoins, 750);
    EXPECT_EQ(Player().CurrentLevel, 3);
    // Entry 9 belongs to the level just played, episode 2 level 2, although CurrentLevel already
    // reads 3 here.
    EXPECT_EQ(shop.Host.ProfileIntegers["Levels"].at(9), 1);
    EXPECT_EQ(shop.Host.ProfileIntegers["ShowInHighScores"].at(0), 1);
    EXPECT_EQ(shop.Host.ProfileIntegers["Submit"].at(0), 0);
    EXPECT_EQ(shop.Host.ProfileIntegers["PersCount"].at(0), 15);
    const auto& calls = shop.Host.Calls;
    EXPECT_LT(Position(calls, "Shell set-profile PersCount 15 -1"), Position(calls, "Shell SavePlayer"));
    EXPECT_EQ(shop.Game.Progress.MapStoryMode, 1);
    EXPECT_TRUE(Traced(shop.Host.TraceLines, "level-next road=story-map"));
    EXPECT_EQ(shop.Game.Timers.FadeInPending, 1);
}

TEST_F(LevelResult, BelowTheExtraGoalTheLevelsEntryIsZero) {
    // One below the extra goal of 700 and still well above the goal of 400, so just the extra goal
    // is missed.
    Player().LevelMoney = 699;
    Ok();
    EXPECT_EQ(shop.Host.ProfileIntegers["Levels"].at(9), 0);
}

TEST_F(LevelResult, AfterTheLastLevelTheNextBoutiqueIsSavedBeforeTheMap) {
    // Levels count from 0, so 6 is the last of seven; the OK makes it 7, which equals LevelCount
    // and rolls over to episode 3 level 0.
    Player().CurrentLevel = 6;
    EXPECT_EQ(Ok(), TLevelRoad::Map);
    EXPECT_EQ(Player().CurrentEpisod, 3);
    EXPECT_EQ(Player().CurrentLevel, 0);
    const auto& calls = shop.Host.Calls;
    // The second save stores the move to the next boutique, after the first has stored the day.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Shell SavePlayer"), 2);
    EXPECT_TRUE(Traced(shop.Host.TraceLines, "level-next road=map"));
}

TEST_F(LevelResult, TheMiniGameRoadMovesOnInMemoryOnly) {
    Player().CurrentLevel = 6;
    shop.Game.Run.Level.MiniGame = "Gloves";
    shop.Game.Run.Level.PressIndexes = {0, 1};
    shop.Game.Run.Level.PressHappy = {1};
    EXPECT_EQ(Ok(), TLevelRoad::MiniGame);
    // Only 1 is in both PressIndexes and PressHappy, so 0 is dropped and the mini-game keeps a
    // single type.
    EXPECT_EQ(shop.Game.Run.Level.PressIndexes, TIntegers{1});
    const auto& calls = shop.Host.Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Shell SavePlayer"), 1);
    // The profile was written with the level one past the last; the record moves on.
    EXPECT_EQ(Player().CurrentEpisod, 3);
    EXPECT_EQ(Player().CurrentLevel, 0);
}

TEST_F(LevelResult, NoHappyPressCustomerNoMiniGame) {
    shop.Game.Run.Level.MiniGame = "Gloves";
    // PressHappy is left unset, so 0 finds no match and the list empties; the MiniGame name alone
    // does not open that road.
    shop.Game.Run.Level.PressIndexes = {0};
    EXPECT_EQ(Ok(), TLevelRoad::StoryMap);
    EXPECT_TRUE(shop.Game.Run.Level.PressIndexes.empty());
}

TEST_F(LevelResult, TheDeveloperKeepsEveryPressType) {
    // The setup is otherwise that of the test above, so this flag alone turns the story map into
    // the mini-game.
    shop.Host.Developer = true;
    shop.Game.Run.Level.MiniGame = "Gloves";
    shop.Game.Run.Level.PressIndexes = {0};
    EXPECT_EQ(Ok(), TLevelRoad::MiniGame);
}

TEST_F(LevelResult, HappyVipsLeadToTheVipLevelAndTrophiesComeBeforeTheMap) {
    shop.Game.Run.Level.VipHappy = {2};
    EXPECT_EQ(Ok(), TLevelRoad::Vip);
    EXPECT_EQ(shop.Game.Timers.FadeInPending, 0);
    // A fresh day, because the first one has already been saved and advanced by its OK.
    TResultDay other;
    other.shop.Game.Run.Level.NeedUpgrade = 1;
    EXPECT_EQ(other.Ok(), TLevelRoad::Trophies);
}

TEST_F(LevelResult, TheOkDeletesEveryPersonAndTheZonesEffectLists) {
    shop.Game.People.Persons.resize(3);
    shop.Game.Scene.Zones.resize(1);
    shop.Game.Scene.Zones[0].EffectList = "ZoneEffects0";
    // operator[] creates the empty entry, so the count of 0 below proves a deletion.
    shop.Host.EffectLists["ZoneEffects0"];
    Ok();
    EXPECT_TRUE(shop.Game.People.Persons.empty());
    EXPECT_EQ(shop.Host.EffectLists.count("ZoneEffects0"), 0u);
}

TEST_F(LevelResult, GameOverRaisesTheLossOfTheSavedProfile) {
    // The saved profile had Loss 40; the lost day's money is not in it.
    shop.Host.OnLoadPlayer = [&] {
        Player().Loss = 40;
        Player().TotalCoins = 100;
    };
    // Money held only in memory; the load must replace it with the saved 100 before anything is
    // written.
    Player().TotalCoins = 900;
    GameOverOk(shop.Play());
    EXPECT_EQ(Player().Loss, 60);
    EXPECT_EQ(Player().TotalCoins, 100);
    const auto& calls = shop.Host.Calls;
    EXPECT_LT(Position(calls, "Shell LoadPlayer"), Position(calls, "Shell SavePlayer"));
    EXPECT_TRUE(Traced(shop.Host.TraceLines, "level-next road=shop"));
}

TEST_F(LevelResult, GameOverAtTheFirstTwoLevelsRestarts) {
    struct TCase {
        std::int32_t Episode, Level;
        const char* Road;
    };
    // The last two cases change one condition each: a third level in episode 1, and a first level
    // in episode 2. Both lead to the shop.
    for (const TCase c :
         {TCase{1, 0, "restart"}, TCase{1, 1, "restart"}, TCase{1, 2, "shop"}, TCase{2, 0, "shop"}}) {
        TResultDay run;
        run.Player().CurrentEpisod = c.Episode;
        run.Player().CurrentLevel = c.Level;
        // An empty load keeps the episode and level set just above, which decide the road.
        run.shop.Host.OnLoadPlayer = [] {};
        GameOverOk(run.shop.Play());
        EXPECT_TRUE(Traced(run.shop.Host.TraceLines, std::string("level-next road=") + c.Road))
            << c.Episode << " " << c.Level;
    }
}

TEST_F(LevelResult, ReplayDropsTheDay) {
    shop.Host.OnLoadPlayer = [&] { Player().TotalCoins = 100; };
    Player().TotalCoins = 800;
    ReplayLevel(shop.Play());
    EXPECT_EQ(Player().TotalCoins, 100);
    const auto& calls = shop.Host.Calls;
    // Replay reloads the profile without writing it, so the 700 earned vanishes from memory and
    // never reaches the save.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Shell SavePlayer"), 0);
    EXPECT_TRUE(Traced(shop.Host.TraceLines, "level-next road=restart"));
}

TEST(LevelRoads, NamesAndLevelsEntries) {
    EXPECT_EQ(LevelRoadName(TLevelRoad::StoryMap), "story-map");
    EXPECT_EQ(LevelRoadName(TLevelRoad::MiniGame), "minigame");
    EXPECT_EQ(LevelsEntry(1, 0), 0);
    // The entries run on across episodes, seven to each: (2 - 1) * 7 + 2 = 9, and (6 - 1) * 7 + 6
    // = 41 below.
    EXPECT_EQ(LevelsEntry(2, 2), 9);
    EXPECT_EQ(LevelsEntry(6, 6), 41);
}

}  // namespace
}  // namespace zel
