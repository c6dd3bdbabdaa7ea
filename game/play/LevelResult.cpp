// The result window's OK and its roads, its Replay and the game-over OK.
#include "game/play/LevelResult.h"

#include <algorithm>
#include <string>

#include "core/ZelGuard.h"
#include "game/play/FloorShared.h"
#include "game/play/Game.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GamePersons.h"
#include "game/play/GameTicks.h"
#include "game/play/progress/GameProgressToCome.h"
#include "game/play/progress/ShopScreen.h"

namespace zel {

namespace {

// Each boutique takes seven consecutive entries of the "Levels" list. LevelsEntry depends on this
// number, so changing it would move the entries of profiles already saved.
constexpr std::int32_t kLevelsPerBoutique = 7;
constexpr std::int32_t kLossStep = 20;
constexpr std::int32_t kFadeMs = 700;
const std::string kMapMusic = "qnl_map_theme.ogg";

void TraceRoad(const TPlay& Play, TLevelRoad Road) {
    TraceFloor(Play, "level-next", {{"road", std::string(LevelRoadName(Road))}});
}

// The fade-in from black after the cross-fade.
void ArmFadeIn(const TPlay& Play) {
    TGameTimers& timers = Play.Game.Timers;
    // The pending flag and both ends of the fade are set together from one reading of the system
    // clock, so the fade runs from now to 700 ms later.
    timers.FadeInPending = 1;
    timers.FadeInStart = Play.Host.Time().SystemTick();
    timers.FadeInEnd = AddTicks(timers.FadeInStart, kFadeMs);
}

// The boutique is finished: level 0 of the next one.
void NextBoutiqueWhenDone(TGame& Game) {
    TPlayer& player = Game.Progress.Player;
    // CurrentLevel counts from 0 and has already been moved past the level just won. With
    // LevelCount 7, a value of 7 is above 6 and becomes level 0 of the next episode, while 6 is
    // left alone.
    if (player.CurrentLevel > Game.Scene.LevelCount - 1) {
        player.CurrentLevel = 0;
        ++player.CurrentEpisod;
    }
}

}  // namespace

std::string_view LevelRoadName(TLevelRoad Road) {
    switch (Road) {
        case TLevelRoad::StoryMap:
            return "story-map";
        case TLevelRoad::Map:
            return "map";
        case TLevelRoad::MiniGame:
            return "minigame";
        case TLevelRoad::Vip:
            return "vip";
        case TLevelRoad::Trophies:
            return "trophies";
        case TLevelRoad::Shop:
            return "shop";
        case TLevelRoad::Restart:
            return "restart";
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return "";
}

std::int32_t LevelsEntry(std::int32_t Episode, std::int32_t Level) {
    // Episodes count from 1 and levels from 0, so episode 1 takes entries 0 to 6. Episode 2, level
    // 3 gives (2 - 1) * 7 + 3 = 10.
    return (Episode - 1) * kLevelsPerBoutique + Level;
}

bool RoadFadesOut(TLevelRoad Road) {
    return Road == TLevelRoad::MiniGame || Road == TLevelRoad::Trophies || Road == TLevelRoad::Map ||
           Road == TLevelRoad::StoryMap;
}

void SaveLevelResult(const TPlay& Play) {
    TGame& game = Play.Game;
    IHostShell& shell = Play.Host.Shell();
    while (!game.People.Persons.empty()) DeletePers(Play, game.People.Persons, 0);
    for (const TZones& zone : game.Scene.Zones)
        if (!zone.EffectList.empty() && Play.Host.Effects().HasList(zone.EffectList))
            Play.Host.Effects().DeleteList(zone.EffectList);
    TPlayer& player = game.Progress.Player;
    const TLevel& level = game.Run.Level;
    // The day's money goes into two sums: TotalCoins here and CurrentCoins below. Both are in the
    // key table of the profile, so they have to be raised before SavePlayer.
    player.TotalCoins += player.LevelMoney;
    player.VipCount += player.LevelVipCount;
    player.PressCount += player.LevelPressCount;
    player.ParaCount += player.LevelParaCount;
    player.CurrentCoins += player.LevelMoney;
    SaveStat(Play, 0);
    // The entry is worked out before CurrentLevel is raised. After the increment the extra-goal
    // flag would land on the following level's entry.
    const std::int32_t entry = LevelsEntry(player.CurrentEpisod, player.CurrentLevel);
    ++player.CurrentLevel;
    shell.SetProfileInteger("Levels", player.LevelMoney >= level.ExGoal ? 1 : 0, entry);
    shell.SetProfileInteger("ShowInHighScores", 1, -1);
    shell.SetProfileInteger("Submit", 0, -1);
    // A key the profile lacks reads as -1, which the max turns into 0. A first day with 12
    // customers then stores 12 and not 11.
    const std::int32_t persons = std::max(0, shell.ProfileInteger("PersCount", -1));
    shell.SetProfileInteger("PersCount", persons + player.LevelPersCount, -1);
    shell.SavePlayer();
    EndLevel_ReLoadSurf(Play);
    IHostSound& sound = Play.Host.Sound();
    if (!sound.MusicLoaded(kMapMusic)) sound.LoadMusic(kMapMusic);
    sound.StopMusic();
    sound.ChangeMusic(kMapMusic, 1000, 0, 1000);
    // Only fully happy press customers play the mini-game; the developer gets all of them.
    if (!shell.DeveloperMode()) game.Run.Level.PressIndexes = game.Run.Level.PressHappy;
}

// The tests run in order of priority and the first that holds wins, so a day with both press and
// VIP customers leads to the mini-game. SaveLevelResult must have run before: it cuts PressIndexes
// down and raises CurrentLevel, and both are read here.
TLevelRoad NextLevelRoad(const TPlay& Play) {
    const TGame& game = Play.Game;
    const TLevel& level = game.Run.Level;
    if (!level.MiniGame.empty() && !level.PressIndexes.empty()) return TLevelRoad::MiniGame;
    if (!level.VipHappy.empty() || (Play.Host.Shell().DeveloperMode() && !level.VipIndexes.empty()))
        return TLevelRoad::Vip;
    if (level.NeedUpgrade) return TLevelRoad::Trophies;
    // CurrentLevel is already one past the level won. With LevelCount 7, winning level 6 leaves 7,
    // which is above 6, and the finished boutique leads to the plain map road.
    if (game.Progress.Player.CurrentLevel > game.Scene.LevelCount - 1) return TLevelRoad::Map;
    return TLevelRoad::StoryMap;
}

void TakeLevelRoad(const TPlay& Play, TLevelRoad Road) {
    TGame& game = Play.Game;
    TraceRoad(Play, Road);
    // Armed before the switch because the mini-game case below replaces these times with its own.
    if (RoadFadesOut(Road)) ArmFadeIn(Play);
    switch (Road) {
        case TLevelRoad::MiniGame: {
            StartMiniGame(Play, game.Run.Level.MiniGame);
            // In memory only: the profile keeps the level one past the last.
            NextBoutiqueWhenDone(game);
            TGameTimers& timers = game.Timers;
            // The fade-out is dated back by its full length, so it counts as ended at this moment.
            // At tick 10000 it runs from 9300 to 10000, and the fade-in from 9950 to 10650.
            timers.FadeOutStart = AddTicks(Play.Host.Time().SystemTick(), -kFadeMs);
            timers.FadeOutEnd = AddTicks(timers.FadeOutStart, kFadeMs);
            timers.FadeInPending = 1;
            timers.FadeInStart = AddTicks(timers.FadeOutStart, 650);
            timers.FadeInEnd = AddTicks(timers.FadeOutStart, 1350);
            break;
        }
        case TLevelRoad::Vip:
            ShowVip(Play);
            break;
        case TLevelRoad::Trophies:
            ShowSkillUpgrade(Play);
            break;
        case TLevelRoad::Map:
            // The step to the next boutique comes before SavePlayer, so here the profile receives
            // the new episode with level 0, unlike on the mini-game road.
            NextBoutiqueWhenDone(game);
            Play.Host.Shell().SavePlayer();
            ShowMap(Play, false, true, false);
            break;
        case TLevelRoad::StoryMap:
            Play.Host.Widgets().Set("WMap_TFStory", "Visible", "True");
            game.Progress.MapStoryMode = 1;
            ShowMap(Play, false, true, false);
            break;
        // GameOverOk and ReplayLevel trace these two roads and start the level or the shop
        // themselves, so nothing is left to do here.
        case TLevelRoad::Shop:
        case TLevelRoad::Restart:
            break;
    }
}

void GameOverOk(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostShell& shell = Play.Host.Shell();
            // Loading comes first, so the lost day's figures are replaced by the saved ones. Loss
            // is raised after that, because a later load would overwrite it, and is saved at once
            // so that it outlives the retry.
            shell.LoadPlayer();
            TPlayer& player = game.Progress.Player;
            player.Loss += kLossStep;
            shell.SavePlayer();
            LoadLevel(Play, player.CurrentLevel);
            if (player.CurrentEpisod == 1 && (player.CurrentLevel == 0 || player.CurrentLevel == 1)) {
                TraceRoad(Play, TLevelRoad::Restart);
                PreStartLevel(Play);
                StartLevel(Play);
            } else {
                TraceRoad(Play, TLevelRoad::Shop);
                ShowShop(Play);
            }
        },
        "TZelGameEngine.WGameOver_BOk_MouseUp");
}

void ReplayLevel(const TPlay& Play) {
    Guarded(
        [&] {
            Play.Host.Shell().LoadPlayer();
            TraceRoad(Play, TLevelRoad::Restart);
            // The level number is read after the reload, so it is the saved one and not a number
            // the finished day may have left in the record.
            LoadLevel(Play, Play.Game.Progress.Player.CurrentLevel);
            PreStartLevel(Play);
            StartLevel(Play);
        },
        "TZelGameEngine.WLevelComplete_BReplay_MouseUp");
}

}  // namespace zel
