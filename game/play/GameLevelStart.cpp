// The level start, in its fixed order of steps, with the zone activation and the bonuses.
#include "game/play/GameLevelStart.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStartParts.h"
#include "game/play/GameMoney.h"
#include "game/play/GamePersPos.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTimers.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"
#include "platform/AsciiCase.h"
#include "render/ZelGraphic.h"

namespace zel {

namespace {

// Rows: the shop's wish groups; columns: the levels 0 to 6.
constexpr std::int32_t kChoiceGameByLevel[kShopWishCount][7]{
    {1, 1, 1, 0, 0, 2, 1},
    {0, 0, 2, 1, 1, 1, 2},
    {1, 1, 1, 2, 2, 1, 0},
};

// The maximum is taken after the bonus, so a level whose own gap is shorter than this is raised to
// it as well, even with no bonus bought.
constexpr std::int32_t kLeastEnterGap = 1000;
constexpr std::int32_t kHeartBonusCap = 2;
// The price sum starts here, so a player without vitrine items has price level 100. An item adds
// its third value on top: one item worth 10 gives 110.
constexpr std::int32_t kPriceLevelBase = 100;
// This and the next level are compared for equality, not as thresholds: 105 or 130 matches neither
// and falls back to Prop1.
constexpr std::int32_t kPriceLevelProp2 = 110;
constexpr std::int32_t kPriceLevelProp3 = 120;
// The cleaner's hire levels: the zones that buy them, never active stations themselves.
constexpr std::array<std::int32_t, 3> kCleanerZones{201, 202, 203};
// Parallel to kCleanerZones: entry k is the person type hired by zone 201 + k. HireCleaner walks
// both arrays and its flag list with one index, so all three must keep the same order and length.
constexpr std::array<std::string_view, 3> kCleanerTypes{"Charlady", "CharladyO", "CharladyOO"};
// A station whose successors do not hide it.
constexpr std::int32_t kAlwaysVisibleZone = 151;
constexpr std::int32_t kBucketZone = 251;
constexpr std::int32_t kLiftEpisode = 6;
// Looked up by name among the person types. If the lookup fails, StartMorningWalks logs it and
// leaves the heroine where she is.
constexpr char kHeroineType[] = "Marwen";
constexpr std::int32_t kWorkerMorningAction = 2;
constexpr std::int32_t kCleanerFollowsMs = 1000;
constexpr std::int32_t kFirstWalkerMs = 1500;
constexpr std::int32_t kFirstEntryMs = 100;
constexpr TSize kScreen{800, 600};

// A station type missing here gets no effect list of its own from CreateStationEffectLists, even
// when the station is active.
constexpr std::array<tZoneTypes, 8> kEffectStations{ztKabinka, ztFootWears, ztHat,  ztGlass,
                                                    ztGlove,   ztBiju,      ztBags, ztKamera};

bool Ultimate(const TGame& Game) { return Game.Progress.UltimateMode == 1; }

// Loads each picture once, under its own name.
void Load(const TPlay& Play, std::initializer_list<std::string_view> Pictures) {
    for (const std::string_view picture : Pictures)
        Play.Host.Drawing().LoadPicture(std::string(picture), std::string(picture));
}

TSize LoadSized(const TPlay& Play, const std::string& Picture) {
    Play.Host.Drawing().LoadPicture(Picture, Picture);
    return Play.Host.Drawing().SurfaceSize(Picture);
}

// The calls rise over the whole start, from 1 to 99. A step placed elsewhere needs its percentage
// adapted, or the bar would run backwards.
void Progress(const TPlay& Play, std::int32_t Percent) { Play.Host.Shell().LoadingProgress(Percent); }

// A screen-sized surface with an opaque alpha plane, made anew.
void RecreateOpaqueScreen(const TPlay& Play, const std::string& Name) {
    Play.Host.Drawing().DeleteSurface(Name);
    Play.Host.Drawing().Graphic().CreateSurface(Name, kScreen.Width, kScreen.Height, "", 0, true, 255);
}

void RecreateList(const TPlay& Play, const std::string& List) {
    IHostEffects& effects = Play.Host.Effects();
    // Deleting before adding leaves an empty list, so effects still held from the previous day do
    // not show up in the new one.
    if (effects.HasList(List)) effects.DeleteList(List);
    effects.AddList(List);
}

// Steps 4 to 15: pictures, bonuses, the heroine's service state, the hints.
void PrepareDay(const TPlay& Play) {
    TGame& game = Play.Game;
    TPlayer& player = game.Progress.Player;
    Load(Play, {"PodstilTop.png", "PodstilAll.png", "PodstilBottom.png"});
    // The coupon area hangs on the first cash desk's picture: a desk at (300, 200) gives the area
    // from (320, 200) to (420, 300). Without a desk the area keeps its earlier value.
    if (const std::int32_t desk = FirstZoneOfType(game.Scene.Zones, ztKassa); desk >= 0) {
        const TPoint at = game.Scene.Zones[static_cast<std::size_t>(desk)].PosPicture;
        game.Day.CouponArea = TRect{at.X + 20, at.Y, at.X + 120, at.Y + 100};
    }
    for (const std::string& picture : DoorPictures(player.CurrentEpisod)) Load(Play, {picture});
    Load(Play, {"WindowSelectFoot_Wear.png", "WindowSelectFoot_Hat.png", "WindowSelectFoot_Foot.png",
                "ManM.png", "ManW.png", "VIPCheck.png", "SmallVIPCheck.png"});
    // The bonuses must be summed before the next steps: the gap reads VitrineBonuses[0] and
    // ChooseWishWeights reads VitrineBonuses[2]. In the other order they would work with the
    // previous day's sums.
    ApplyVitrineBonuses(game);
    TLevel& level = game.Run.Level;
    // The shrunk gap overwrites the level's own one, so this belongs once to each loaded level; a
    // second pass would shrink it again. ArmClock later uses the shrunk value.
    level.EnterGap = ShrunkEnterGap(level.EnterGap, player.VitrineBonuses[0]);
    ChooseWishWeights(game);
    Play.Host.Data().PrepareEffectPictures("efCleaningOutfitsFast.xml");
    Load(Play, {"Select_Oblako.png"});
    tPerson& rell = game.People.Rell;
    rell.BusyUntil = 0;
    rell.CameraUntil = 0;
    rell.CarriesBurger = 0;
    if (player.CurrentEpisod == 3 || player.CurrentEpisod == 4) RecreateOpaqueScreen(Play, "MemorySurface2");
    game.Choice.ShowSchedule.clear();
    ShowHints(Play, -1);
}

// Steps 16 to 22: the day's stations, counters, workers' loads, bucket and weekday labels.
void ClearDay(const TPlay& Play) {
    TGame& game = Play.Game;
    TPlayer& player = game.Progress.Player;
    // Outside the ultimate mode the level's added stations become owned upgrades for good, not
    // just for today. The check keeps an ID from being entered twice when a level is replayed.
    // ActivateZones reads this list, so it must run later.
    if (!Ultimate(game))
        for (const std::int32_t id : game.Run.Level.AddZones)
            if (!IntegersContain(id, player.Upgrades)) player.Upgrades.push_back(id);
    std::fill(std::begin(player.HeartCounts), std::end(player.HeartCounts), 0);
    IHostWidgets& widgets = Play.Host.Widgets();
    widgets.Set("WSelectRoleSmall_LDialog1", "Visible", "False");
    widgets.Set("WSelectRole_LDialog1", "Visible", "False");
    tPerson& cleaner = game.People.CharLady;
    cleaner.InService = 0;
    cleaner.CarriesBucket = 0;
    cleaner.BurgerTaken = 0;
    game.People.CleanerJobs.clear();
    game.People.Rell.BurgerTaken = 0;
    game.People.Rell.CarriesBucket = 0;
    TVedro& bucket = game.Choice.Vedro;
    // GetZoneByID gives a position in the zone list, negative when the episode has no bucket zone.
    // In that case the picture, node and position keep their old values, and the negative Zone
    // tells that there is no bucket place.
    bucket.Zone = game.GetZoneByID(kBucketZone);
    if (bucket.Zone >= 0) {
        const TZones& zone = At(game.Scene.Zones, bucket.Zone);
        bucket.Picture = zone.Picture;
        bucket.Node = zone.PosRell;
        bucket.Pos = zone.PosPicture;
    }
    bucket.State = kVedroAtPlace;
    // All weekday labels are hidden here, and PrepareFloor shows the one for the current level, so
    // yesterday's label cannot stay beside today's.
    for (const std::string_view label : kWeekdayLabels) widgets.Set(label, "Visible", "False");
    std::fill(std::begin(player.ShopTypeCounts), std::end(player.ShopTypeCounts), 0);
    TGameTimers& timers = game.Timers;
    std::fill(std::begin(timers.LightsOn), std::end(timers.LightsOn), 0);
    std::fill(std::begin(timers.LightTimes), std::end(timers.LightTimes), 0);
    timers.DayStarted = 0;
    game.Tutorial.SendRellAfterInstructions = 0;
}

// Step 26: the ultimate mode's goals, hireable cleaners and pictures.
void PrepareUltimate(const TPlay& Play) {
    TGame& game = Play.Game;
    // Reset before the mode test, so an ordinary day also begins with stage 0. Everything below
    // the test belongs to the ultimate mode alone.
    game.Progress.Player.UltimateStage = 0;
    if (!Ultimate(game)) return;
    game.Progress.UltimateRowNext = 0;
    TLevel& level = game.Run.Level;
    // The first two ultimate goals replace those loaded with the level. This has to happen before
    // OpenGameWindow and ShowBeforeLevel, which copy Goal and ExGoal into their labels.
    level.Goal = At(game.Scene.UltimateGoals, 0);
    level.ExGoal = At(game.Scene.UltimateGoals, 1);
    // The pictures of all three cleaner types are loaded, whichever of them the player owns at
    // this moment.
    for (const std::string_view type : kCleanerTypes) LoadPersPicture(Play, game.FindPersTypeByName(type));
    game.Run.StageScores.clear();
    game.Progress.StageScoreSum = 0;
    game.Progress.StageScoreCount = 0;
    Load(Play, {"UltimateBarElite.png", "UltimateBarGreen.png", "UltimateBarRed.png", "UltimateBarYellow.png",
                "UltimateEndLine.png", "UltimateChart.png"});
}

// Steps 28 to 32: the customers' pictures, the money digits, cups and dialog widgets.
void LoadCustomersAndDigits(const TPlay& Play) {
    TGame& game = Play.Game;
    TLevel& level = game.Run.Level;
    const auto count = static_cast<std::int32_t>(level.PersonIndexes.size());
    for (std::int32_t i = 0; i < count; ++i) {
        LoadPersPicture(Play, level.PersonIndexes[static_cast<std::size_t>(i)]);
        // The customers take the bar from 10 to 70 in equal parts: with four of them it shows 25,
        // 40, 55 and 70. With no customers the loop does not run, so count is never a zero
        // divisor.
        Progress(Play, 10 + RoundToInt32((i + 1) * 60.0 / count));
    }
    for (const std::int32_t index : level.VipIndexes) LoadPersPicture(Play, index);
    for (const std::int32_t index : level.PressIndexes) LoadPersPicture(Play, index);
    Progress(Play, 70);
    game.Tutorial.HintTime = -1;
    game.Floor.SelectPerson = -1;
    game.Floor.SelectPartner = -1;
    for (TIntegers* list :
         {&level.VipSpawned, &level.VipHappy, &level.PressSpawned, &level.PressHappy, &level.ParaSpawned})
        list->clear();
    game.Progress.AddPictures.clear();
    game.Run.ExGoalEffectPending = 0;
    for (std::int32_t d = 0; d < kDigitPictureCount; ++d) {
        game.Day.DigitSizes[d] = LoadSized(Play, DigitPicture(d, false));
        game.Day.VipDigitSizes[d] = LoadSized(Play, DigitPicture(d, true));
    }
    // Sets both the length and the values, so a vector of any earlier size ends up with
    // kCupAwardSlots zeros.
    game.Floor.CupMarks.assign(kCupAwardSlots, 0);
    for (const std::string_view widget : {"WGame_LDialog1", "WGame_LDialogPicture1", "WGame_BSkipDialog",
                                          "WGame_BSkipTutorial", "WGame_BNext", "WGame_IENext"})
        Play.Host.Widgets().Set(widget, "Visible", "False");
}

// Steps 34 to 43: checks, zones, hearts, the carried customers, the background, the effect lists,
// the films, the editor button, the weekday and the day's counters.
void PrepareFloor(const TPlay& Play) {
    TGame& game = Play.Game;
    TPlayer& player = game.Progress.Player;
    for (std::int32_t n = 1; n <= 15; ++n) Load(Play, {"Check" + IntToStr(n) + ".png"});
    // The zones outlive the day, so what was left on them must go: dirt, occupied places and the
    // parcels. The two parcel lists are emptied together to keep their entries paired.
    for (TZones& zone : game.Scene.Zones) {
        zone.Dirty = 0;
        zone.Busy = 0;
        zone.Busy2 = 0;
        zone.PaketPictures.clear();
        zone.PaketTimes.clear();
    }
    for (std::size_t k = 0; k < kHeartPictures.size(); ++k)
        game.Day.HeartSizes[k] = LoadSized(Play, kHeartPictures[k]);
    Load(Play, {"Panel_star5.png"});
    game.Carrying.DragPers1 = game.Carrying.DragPers2 = game.Carrying.DragPers3 = -1;
    game.Carrying.DragWish = ztAny;
    Progress(Play, 80);
    DrawLevelBackGround(Play);
    game.Day.ParaEffectList = "EffectListPara";
    RecreateList(Play, game.Day.ParaEffectList);
    RecreateList(Play, "High");
    // The lift is set up only in its own episode; in the others these fields are left untouched.
    // The movement runs from above the screen's top edge, Y -124, down to Y 0.
    if (player.CurrentEpisod == kLiftEpisode) {
        RecreateList(Play, "Lift");
        game.Day.LiftStartPoint = TPoint{165, -124};
        game.Day.LiftEndPoint = TPoint{154, 0};
        game.Day.LiftUp = 1;
        game.Day.LiftMoveStart = 0;
        game.Day.LiftMoveTime = 1000;
        game.Floor.LiftQueue.clear();
    }
    for (const char* list : {"Basic", "Coins", "Upper"}) RecreateList(Play, list);
    for (TFilmEffect* film : {&game.Scene.FilmEffect1, &game.Scene.FilmEffect2}) {
        film->StartTime = Play.Host.Time().SystemTick();
        film->State = 0;
    }
    IHostWidgets& widgets = Play.Host.Widgets();
    widgets.Set("WGame_BEdit", "Visible", Play.Host.Shell().DeveloperMode() ? "True" : "False");
    widgets.Set("WGame_BEdit", "Left", "740");
    widgets.Set("WGame_BEdit", "Top", "90");
    // The level number is the index of the weekday label. A level outside the label list shows no
    // weekday at all instead of reading past the array.
    if (player.CurrentLevel >= 0 && player.CurrentLevel < static_cast<std::int32_t>(kWeekdayLabels.size()))
        widgets.Set(kWeekdayLabels[static_cast<std::size_t>(player.CurrentLevel)], "Visible", "True");
    Progress(Play, 85);
    game.Timers.LevelCompleteTime = 0;
    game.Timers.LevelComplete = 0;
    // This holds only for the middle of the start: StartLevel sets ShopClosed to 1 once the
    // stations have been activated, and the day begins with that value.
    game.Timers.ShopClosed = 0;
    player.LevelMoney = 0;
    game.People.RellActions.clear();
    game.Floor.MoneyEffects.clear();
    for (std::int32_t* count :
         {&player.LevelPersCount, &player.LevelVipCount, &player.LevelPressCount, &player.LevelParaCount,
          &player.HappyCount, &player.PleasedCount, &player.SullenCount, &player.GoneCount})
        *count = 0;
}

// Step 48: the hired cleaner's flags and type, the last owned hire level winning. A level whose
// type "Pers.xml" lacks is told and not hired.
void HireCleaner(const TPlay& Play) {
    TGame& game = Play.Game;
    tPerson& cleaner = game.People.CharLady;
    // All flags are cleared first, since the loop only ever sets them; otherwise a hire from
    // another game or day would carry over.
    cleaner.IsCharlady = cleaner.IsCharladyO = cleaner.IsCharladyOO = 0;
    const std::int32_t outside = LastZoneOfType(game.Scene.Zones, ztOutSide);
    std::uint8_t* flags[] = {&cleaner.IsCharlady, &cleaner.IsCharladyO, &cleaner.IsCharladyOO};
    for (std::size_t k = 0; k < kCleanerZones.size(); ++k) {
        // Each owned level sets its own flag, but TypeIndex is overwritten. With 201 and 203
        // owned, IsCharlady and IsCharladyOO are both 1, while the type is that of 203.
        if (!IntegersContain(kCleanerZones[k], game.Progress.Player.Upgrades)) continue;
        const std::int32_t type = game.FindPersTypeByName(kCleanerTypes[k]);
        // A missing type skips just this level: with 201 and 202 owned and the second type
        // lacking, the cleaner stays hired with the first.
        if (type < 0) {
            LogError("TGame.StartLevel no person type " + std::string(kCleanerTypes[k]) + " for the cleaner");
            continue;
        }
        *flags[k] = 1;
        if (outside >= 0) cleaner.TargetZone = game.Scene.Zones[static_cast<std::size_t>(outside)].ID;
        cleaner.TypeIndex = type;
        SetPersPos(Play, cleaner, game.People.Persons, -1, game.Scene.Zones);
    }
}

// Steps 49 to 53: the game window, the door, the panel's pictures and labels.
void OpenGameWindow(const TPlay& Play) {
    TGame& game = Play.Game;
    // For the first tutorial level this state stays. Otherwise ShowBeforeLevel sets it to Menu
    // later in the start, so this assignment must come before that call.
    game.Shell.GameState = TGameState::GamePlay;
    IHostWidgets& widgets = Play.Host.Widgets();
    widgets.HideModalList();
    widgets.ShowModal("WGame");
    widgets.Set("WGame_BMenu", "Enabled", "True");
    game.Floor.DoorOpenStart = 0;
    game.Floor.DoorCloseTick = 0;
    game.Floor.DoorUsers.clear();
    game.Day.CleaningIconSize = LoadSized(Play, "Pic_cleaning.png");
    Load(Play,
         {"Pic_boots_man.png", "Pic_boots_woman.png", "Pic_clothes_man.png",  "Pic_clothes_woman.png",
          "Pic_hat_man.png",   "Pic_hat_woman.png",   "Pic_glasses.png",      "Pic_glove.png",
          "Pic_baks.png",      "Pic_time.png",        "Shop_Discount5%.png",  "Shop_Discount5%Stock.png",
          "Pic_anyplace.png",  "Pic_access_man.png",  "Pic_access_woman.png", "Pic_bag_man.png",
          "Pic_bag_woman.png", "Pic_hand_man.png",    "Pic_hand_woman.png",   "i_icon.png"});
    Progress(Play, 90);
    // "Clock12.png" too: the closed shop's clock shows it.
    for (std::int32_t n = 1; n <= 12; ++n) Load(Play, {"Clock" + IntToStr(n) + ".png"});
    Load(Play, {"Panel_Top_Full.png", "Panel2_Top_Full.png"});
    const TLevel& level = game.Run.Level;
    // Both panels get their captions whatever the mode, as StartLevel has already decided which of
    // the two is visible.
    widgets.Set("WGame_TFStandart_LGoalCount", "Caption", IntToStr(level.Goal));
    widgets.Set("WGame_TFStandart_LExGoalCount", "Caption", IntToStr(level.ExGoal));
    widgets.Set("WGame_TFStandart_LRevenueCount", "Caption", "0");
    widgets.Set("WGame_TFStandart_LExGoal", "Visible", "False");
    widgets.Set("WGame_TFStandart_LGoal", "Visible", "True");
    widgets.Set("WGame_TFUltimate_LGoalCount", "Caption", IntToStr(level.Goal));
    widgets.Set("WGame_TFUltimate_LRevenueCount", "Caption", "0");
}

// Step 55: the effect lists of the active stations that show service effects.
void CreateStationEffectLists(const TPlay& Play) {
    tZonesArr& zones = Play.Game.Scene.Zones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        TZones& zone = zones[i];
        // Reads the Active byte, so ActivateZones must have run for this day; before it, the lists
        // would follow the stations of the day before.
        if (!zone.Active ||
            std::find(kEffectStations.begin(), kEffectStations.end(), zone.ZoneType) == kEffectStations.end())
            continue;
        // The number is the position in the zone list, not the zone's ID, which gives every listed
        // station a distinct name. The name is kept in the zone for later lookups.
        zone.EffectList = "ZonesEffectList_" + IntToStr(static_cast<std::int64_t>(i));
        Play.Host.Effects().AddList(zone.EffectList);
    }
}

// Steps 57 to 59: the level clock and the first walker's and first entry's stamps.
void ArmClock(const TPlay& Play) {
    TGame& game = Play.Game;
    TLevel& level = game.Run.Level;
    game.Timers.LevelStartTime = Play.Host.Time().SystemTick();
    const std::int32_t loss = game.Progress.Player.Loss;
    // A positive loss lengthens the level by that per cent: Loss 20 turns a LevelTime of 180 into
    // 1.2 * 180 = 216. It overwrites LevelTime, so TimeLeft below becomes 216000 ms. Zero or a
    // negative loss changes nothing.
    if (loss > 0) level.LevelTime = RoundToInt32((loss / 100.0 + 1) * level.LevelTime);
    game.Timers.TimeLeft = level.LevelTime * 1000;
    if (Play.Host.Effects().HasList("Basic"))
        Play.Host.Effects().Update("Basic", Play.Host.Time().SystemTick());
    // The stamp is set back so that a full interval counted from it ends at the wanted moment.
    // With a SpawnInterval of 4000 it lies 2500 ms before the start, and 4000 ms later is 1500 ms
    // into the level. The entry stamp works alike: a gap of 1000 puts it 900 ms before the start.
    game.Floor.LastSpawnTick = AddTicks(game.Timers.LevelStartTime, kFirstWalkerMs - level.SpawnInterval);
    game.Floor.LastEntryTick = AddTicks(game.Timers.LevelStartTime, kFirstEntryMs - level.EnterGap);
}

// Step 60: the level's music, loaded when it is not; a name that would leave the music folder is
// refused. False when there is no music to play.
bool LoadLevelMusic(const TPlay& Play) {
    const std::string& music = Play.Game.Run.Level.Music;
    if (music.empty()) return false;
    // Both kinds of slash are refused, and so are two dots anywhere in the name, even in the
    // middle of a plain file name. The level then goes on without music.
    if (music.find_first_of("/\\") != std::string::npos || music.find("..") != std::string::npos) {
        LogError("TGame.StartLevel Music " + music + " - not a file name");
        return false;
    }
    if (!Play.Host.Sound().MusicLoaded(music)) Play.Host.Sound().LoadMusic(music);
    return true;
}

// Steps 61 and 62: the hired cleaner, then the heroine, walk from the street door into the shop;
// the cleaner a second after the heroine.
void StartMorningWalks(const TPlay& Play) {
    TGame& game = Play.Game;
    tZonesArr& zones = game.Scene.Zones;
    const std::int32_t door = LastZoneOfType(zones, ztOutSideIn);
    // Both the door and the outside zone are needed. If either is missing, neither worker is sent,
    // and the heroine's type, zone and flags below are not set either.
    if (door < 0 || LastZoneOfType(zones, ztOutSide) < 0) return;
    const TZones& u = zones[static_cast<std::size_t>(door)];
    const auto walk = [&](tPerson& Worker) {
        Worker.Graph = 0;
        Worker.CurrentNode = u.PosPers;
        SetPersPos(Play, Worker, game.People.Persons, -1, zones);
        MovePers(Play, Worker, u.PosPers, u.PosPers, u.ID, game.Scene.OutGraph, 0, kWorkerMorningAction, {},
                 "", 0);
        // She stands on the door's street node from now on, where her first walk step would put her.
        Worker.CurrentNode = u.PosPers;
        // CurrentNode is a node number of the street graph here, so the position must be taken
        // from OutGraph's points; the same number in InGraph is another place.
        PlacePers(Worker, game.Scene.OutGraph.Points);
    };
    tPerson& cleaner = game.People.CharLady;
    // Relies on HireCleaner having set the flags and the type earlier in the start. The walk has
    // to be made before the shift, because the shift moves the start tick that the walk has just
    // received.
    if (CleanerOnDuty(cleaner)) {
        walk(cleaner);
        ShiftTick(cleaner.WalkStart, kCleanerFollowsMs);
    }
    const std::int32_t heroine = game.FindPersTypeByName(kHeroineType);
    // By now a hired cleaner is already under way; only the heroine's walk is dropped.
    if (heroine < 0) {
        LogError("TGame.StartLevel no person type " + std::string(kHeroineType) + " for the heroine");
        return;
    }
    tPerson& rell = game.People.Rell;
    // Zone, flags and type are filled in before the walk, so that she is placed and moved as the
    // heroine, not as whatever the record held before.
    rell.TargetZone = u.ID;
    rell.IsRell = 1;
    rell.Walking = 0;
    rell.TypeIndex = heroine;
    walk(rell);
}

// Step 64: the before-level window with the day's goals, weekday, variants and group pictures.
void ShowBeforeLevel(const TPlay& Play) {
    TGame& game = Play.Game;
    IHostWidgets& widgets = Play.Host.Widgets();
    const TPlayer& player = game.Progress.Player;
    widgets.ShowModal("WBeforeLevel");
    widgets.Set("WBeforeLevel_LGoalCount", "Caption", IntToStr(game.Run.Level.Goal));
    widgets.Set("WBeforeLevel_LExGoalCount", "Caption", IntToStr(game.Run.Level.ExGoal));
    const std::string day = WeekdayResource(player.CurrentLevel);
    // The label's text is copied from the weekday's own widget. When the level has no weekday
    // resource, the caption is left as it was.
    if (!day.empty()) widgets.Set("WBeforeLevel_LDay", "Caption", widgets.Get(day, "Caption").ToText());
    CheckVariantButtons(Play, "WBeforeLevel");
    // These three variants can be chosen only from the second episode on; in the first they are
    // greyed out.
    for (const std::string_view button : {"WBeforeLevel_RB2", "WBeforeLevel_RB5", "WBeforeLevel_RB8"})
        widgets.Set(button, "Enabled", player.CurrentEpisod > 1 ? "True" : "False");
    SetGroupPictures(Play, "WBeforeLevel");
    Play.Host.Sound().Event("BeginLevel");
    // ArmClock has already armed the level clock, so it is stopped here while the window is open;
    // the window's OK lets the day run.
    game.Timers.Paused = 0;
    StopTimers(Play);
    game.Shell.GameState = TGameState::Menu;
}

// Step 67: the archive's in-memory copies of pictures are dropped; every picture of the day is a
// surface by now, and a picture loaded later reads its entry again.
void FreeArchivePictures(const TPlay& Play) {
    IHostData& data = Play.Host.Data();
    const TStrings names = data.ArchiveEntryNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last dot counts, so "a.b.png" gives ".png" and "x._png" gives "._png". A name
        // without a dot gets an empty extension and is passed over.
        const std::size_t dot = names[i].rfind('.');
        const std::string_view extension =
            dot == std::string::npos ? std::string_view() : std::string_view(names[i]).substr(dot);
        if (!SameText(extension, ".png") && !SameText(extension, ".jpg") && !SameText(extension, "._png") &&
            !SameText(extension, "._jpg"))
            continue;
        // Guarded entry by entry, so a failure on one picture does not keep the rest from being
        // freed. The index is valid because names holds all entries in archive order, with no
        // filtering before.
        Guarded([&] { data.FreeArchiveEntry(static_cast<std::int32_t>(i)); },
                "TGame.StartLevel MStream.Clear");
    }
}

// Step 68: the ultimate mode skips the before-level window for its own.
void ShowBeforeUltimate(const TPlay& Play) {
    TGame& game = Play.Game;
    game.Run.Level.PGarbage = 10;
    game.Run.Level.PBurger = 10;
    // ShowBeforeLevel has run in this mode too, so its OK is carried out here in the player's
    // place. The ultimate window opens afterwards to lie on top, and the state is set to Menu
    // last, since the OK may have started the day.
    WBeforeLevel_BOk_MouseUp(Play);
    Play.Host.Widgets().ShowModal("WBeforeUltimate");
    SetGroupPictures(Play, "WBeforeUltimate");
    CheckVariantButtons(Play, "WBeforeUltimate");
    game.Shell.GameState = TGameState::Menu;
}

void TraceLevelStart(const TPlay& Play) {
    const TGame& game = Play.Game;
    // At the system tick: the start's progress frames have moved it past the frame's tick.
    TraceEvent(Play.Host.Trace(), Play.Host.Time().SystemTick(), game, "level-start",
               {{"episode", IntToStr(game.Progress.Player.CurrentEpisod)},
                {"level", IntToStr(game.Progress.Player.CurrentLevel)},
                {"state", std::string(GameStateName(game.Shell.GameState))},
                {"tutorial", IntToStr(game.Tutorial.TutorialStep)}});
}

}  // namespace

std::int32_t ChoiceGameByLevel(std::int32_t Group, std::int32_t Level) {
    // The test comes before the table access, so a group or level outside it gives variant 0 and
    // never reads past the array.
    if (Group < 0 || Group >= kShopWishCount || Level < 0 || Level >= 7) return 0;
    return kChoiceGameByLevel[Group][Level];
}

void ApplyVitrineBonuses(TGame& Game) {
    TPlayer& player = Game.Progress.Player;
    std::int32_t sums[kVitrineBonusCount]{0, 0, kPriceLevelBase};
    for (const TVitrineUpgrade& item : Game.Scene.Vitrine.Upgrades) {
        if (!IntegersContain(item.ID, player.VitrineUpgrades)) continue;
        // An item with fewer than three values adds what it has. Owned items with {10, 1, 10} and
        // {5, 2, 0} give 15, 3 and 110: the heart bonus is then cut to 2, and the price level
        // selects Prop2.
        for (std::size_t k = 0; k < kVitrineBonusCount && k < item.Up.size(); ++k) sums[k] += item.Up[k];
    }
    sums[1] = std::min(sums[1], kHeartBonusCap);
    std::copy(std::begin(sums), std::end(sums), std::begin(player.VitrineBonuses));
}

std::int32_t ShrunkEnterGap(std::int32_t EnterGap, std::int32_t GapBonus) {
    // A gap of 4000 with a bonus of 15 loses 600 and becomes 3400; 1050 with 10 would become 945
    // and is held at 1000. Multiplying as double keeps the fraction until the rounding.
    return std::max(EnterGap - RoundToInt32(static_cast<double>(EnterGap) * GapBonus / 100.0),
                    kLeastEnterGap);
}

void ChooseWishWeights(TGame& Game) {
    const std::int32_t price = Game.Progress.Player.VitrineBonuses[2];
    const TGameEpisode& scene = Game.Scene;
    Game.Run.Level.WishWeights = price == kPriceLevelProp2   ? scene.Prop2
                                 : price == kPriceLevelProp3 ? scene.Prop3
                                                             : scene.Prop1;
}

void ActivateZones(TGame& Game) {
    const TIntegers& owned = Game.Progress.Player.Upgrades;
    TPoints& nodes = Game.Scene.InGraph.Points;
    for (TZones& zone : Game.Scene.Zones) {
        const bool bought = IntegersContain(zone.ID, owned);
        const bool cleaner =
            std::find(kCleanerZones.begin(), kCleanerZones.end(), zone.ID) != kCleanerZones.end();
        zone.Active = bought && !cleaner ? 1 : 0;
        // What counts is that a successor is owned, not that it is active. One owned successor is
        // enough to switch this station off, so after an upgrade only the newer one works.
        if (!zone.UnVisibleIfZone.empty() && zone.ID != kAlwaysVisibleZone)
            for (const std::int32_t successor : zone.UnVisibleIfZone)
                if (IntegersContain(successor, owned)) {
                    zone.Active = 0;
                    break;
                }
        // Tested after the hiding, so a replaced station leaves the walking graph alone. A zero
        // shift means the node stays where it is, and a node number outside the graph is ignored.
        if (zone.PosPersShift != TPoint{} && bought && zone.Active && zone.PosPersIn >= 0 &&
            static_cast<std::size_t>(zone.PosPersIn) < nodes.size())
            nodes[static_cast<std::size_t>(zone.PosPersIn)] = ShiftedStationNode(zone);
    }
}

// The order of steps matters: owned stations are completed before the cleaner is hired and zones
// are activated, goals are set before the windows show them, and pictures are loaded before the
// archive copies go. The whole run is one guarded block, so an exception leaves the steps after it
// undone.
void StartLevel(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TPlayer& player = game.Progress.Player;
            const bool ultimate = Ultimate(game);
            // Episodes count from 1 and levels from 0, so this is the very first level of the
            // game.
            const bool firstTutorial = player.CurrentEpisod == 1 && player.CurrentLevel == 0;
            if (!Play.Host.Drawing().SurfaceExists("OneByte"))
                Play.Host.Drawing().CreateSurface("OneByte", {1, 1});
            if (!ultimate) {
                // The list is only ever lengthened, with zeros, so that the loop below can write
                // by index. At level 5 it stores the variants 2, 1 and 1.
                if (player.MiniGames.size() < kMiniGameGroups) player.MiniGames.resize(kMiniGameGroups, 0);
                for (std::int32_t g = 0; g < kShopWishCount; ++g)
                    player.MiniGames[static_cast<std::size_t>(g)] = ChoiceGameByLevel(g, player.CurrentLevel);
            }
            PrepareDay(Play);
            ClearDay(Play);
            RecreateOpaqueScreen(Play, "BackGroundProc");
            Progress(Play, 1);
            ReInitTimers(Play);
            game.Shell.InstructionsShown = 1;
            game.Demo.DemoRecording = 0;
            Play.Host.Widgets().Set("WGame_TFStandart", "Visible", ultimate ? "False" : "True");
            Play.Host.Widgets().Set("WGame_TFUltimate", "Visible", ultimate ? "True" : "False");
            Progress(Play, 5);
            PrepareUltimate(Play);
            StartLevel_LoadSurf(Play);
            game.Run.StarWidth = 0;
            game.Progress.ResultSkipped = 0;
            Progress(Play, 10);
            LoadCustomersAndDigits(Play);
            Progress(Play, 75);
            PrepareFloor(Play);
            if (ultimate) ChangeVisibleHearts(Play);
            std::fill(std::begin(player.LevelCounters), std::end(player.LevelCounters), 0);
            player.OutfitSales.clear();
            player.HatSales.clear();
            player.FootSales.clear();
            CreateStarsSurf(Play);
            game.Tutorial.TutorialStep =
                TutorialStartStep(player.CurrentEpisod, player.CurrentLevel, ultimate);
            HireCleaner(Play);
            OpenGameWindow(Play);
            ActivateZones(game);
            CreateStationEffectLists(Play);
            game.Timers.ShopClosed = 1;
            FillBurger(Play);
            Progress(Play, 95);
            // Armed late, after the bulk of the loading, so that the loading time is not taken
            // from the day.
            ArmClock(Play);
            const bool music = LoadLevelMusic(Play);
            StartMorningWalks(Play);
            if (music) Play.Host.Sound().ChangeMusic(game.Run.Level.Music, 1000, 0, 1000);
            // The first tutorial level goes straight to the shop floor with no window in front.
            // The ultimate mode is named separately because it may also stand at episode 1, level
            // 0.
            if (ultimate || !firstTutorial) ShowBeforeLevel(Play);
            Progress(Play, 99);
            Play.Host.Drawing().DeleteSurface("BackGroundProc");
            TGameTimers& timers = game.Timers;
            // With T as the current tick, the fade-out runs from T - 700 to T and is thus already
            // over. The fade-in runs from T - 50 to T + 650, so the screen begins to brighten at
            // once.
            timers.FadeOutStart = AddTicks(Play.Host.Time().SystemTick(), -700);
            timers.FadeOutEnd = AddTicks(timers.FadeOutStart, 700);
            timers.FadeInPending = 1;
            timers.FadeInStart = AddTicks(timers.FadeOutStart, 650);
            timers.FadeInEnd = AddTicks(timers.FadeOutStart, 1350);
            FreeArchivePictures(Play);
            if (ultimate) ShowBeforeUltimate(Play);
            TraceLevelStart(Play);
        },
        "TGame.StartLevel");
}

void DrawLevelBackGround(const TPlay& Play) {
    // It has its own guard inside the start's one: a failing background picture is logged here,
    // and the level start goes on with its next step.
    Guarded(
        [&] {
            const std::string& picture = Play.Game.Scene.BackPicture;
            Play.Host.Drawing().LoadPicture(picture, picture);
            Play.Host.Drawing().Graphic().Draw(picture, 0, 0, "BackGround", 255, nullptr, 0, 0);
        },
        "DrawLevelBackGround");
}

}  // namespace zel
