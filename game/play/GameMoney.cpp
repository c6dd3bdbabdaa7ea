/*
 * Turns each payment into revenue and works out what that revenue reaches, by comparing the
 * level's money before and after against each mark. AddMoney drives the rest in a fixed order:
 * cup, goal, extra goal, ultimate stage, star bar, coupon, captions. GoalComplete replaces the
 * goal in the middle of that run, so the bar and the captions drawn after it already measure
 * against the next stage. The width kept in Run.StarWidth links one bar to the next, so a star
 * starts only when the bar grows past its threshold.
 */
#include "game/play/GameMoney.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GamePersPos.h"
#include "game/play/GamePersonTypes.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"

namespace zel {

namespace {

const std::string kCoins(kCoinsList);
const std::string kHigh(kHighList);
const std::string kStarsSurf = "StarsSurf";
const std::string kDiscountAdd = "efDiscountAdd.xml";
const std::string kDiscountHint = "efDiscountHint.xml";

// The cup of the 120 % mark, and the mark as a share of the extra goal.
constexpr std::int32_t kRevenueCup = 8;
// An extra goal of 1000 puts the mark at 1200.
constexpr double kRevenueCupShare = 1.2;
// The coupons' places beside the stack: per coupon, from the left, above the middle.
constexpr std::int32_t kCouponStepX = 20;
constexpr std::int32_t kCouponShiftX = 18;
constexpr std::int32_t kCouponShiftY = 55;
// Skill 10 caps the coupons: value 0 at 3, value 1 at 5.
constexpr std::int32_t kCouponSkill = 10;
constexpr std::int32_t kCouponCapSkilled = 5;
// The bars' heights: the goal bar, the extra-goal bar.
constexpr std::int32_t kGoalBarHeight = 31;
constexpr std::int32_t kExGoalBarHeight = 28;
// The panel's stars: the bar width that shows each, the width remembered once it shows.
constexpr std::int32_t kStarThresholds[] = {30, 60, 90, 120, 144};
// Each width lies below the next star's threshold, so remembering one star does not hold back the
// following one in the same pass.
constexpr std::int32_t kStarMemories[] = {25, 54, 84, 114, 144};
constexpr std::int32_t kUltimateStars = 4;
constexpr std::int32_t kStarGap = 500;
constexpr TPoint kUltimateStarsAt{67, -1};
// Ultimate mode: the goal's growth past the table, the last stage, the cleaner's stations.
constexpr std::int32_t kGoalGrowth = 5;
constexpr std::int32_t kLastStage = 21;
constexpr std::int32_t kCleanerStation1 = 201;
constexpr std::int32_t kCleanerStation2 = 202;
constexpr std::int32_t kCleanerStation3 = 203;

const char* TrueFalse(bool Value) { return Value ? "True" : "False"; }

// Entry Index of List, the list lengthened with zeros to reach it.
std::int32_t& Entry(TIntegers& List, std::size_t Index) {
    // The list may reallocate here, so a returned reference holds only until the same list grows
    // again.
    if (List.size() <= Index) List.resize(Index + 1, 0);
    return List[Index];
}

// The first k from 0 whose instance Prefix + k is not in "Coins", after at most Tries tries.
std::string FreeInstance(IHostEffects& Effects, const std::string& Prefix, std::int32_t Tries) {
    // The last number is returned untested: with 3 tries, 0 and 1 are checked and 2 is taken even
    // if it is in use.
    std::int32_t k = 0;
    while (k + 1 < Tries && Effects.Present(kCoins, Prefix + IntToStr(k))) ++k;
    return Prefix + IntToStr(k);
}

// p per cent of the full bar, p held to 1..100.
std::int32_t BarWidth(std::int32_t Percent) {
    // The lower bound keeps the picture from having no width: 1 per cent gives 2 pixels, 50 gives
    // 79, 100 gives 158. The fifth star's 144 pixels are reached at 91 per cent.
    return RoundToInt32(std::clamp(Percent, 1, 100) * kStarBarWidth / 100.0);
}

// A bar of Width x Height from the top-left corner of the full bar's picture.
void MakeBar(const TPlay& Play, const std::string& FullBar, std::int32_t Width, std::int32_t Height) {
    IHostDrawing& drawing = Play.Host.Drawing();
    drawing.CreateSurface(kStarsSurf, TSize{Width, Height});
    drawing.CopyWithAlpha(FullBar, kStarsSurf, TRect{0, 0, Width, Height}, TPoint{0, 0});
}

// AddMoney calls this only on the payment that crosses the mark. The level's mark is a flag set to
// 1, while the player's entry is a running count.
void MarkRevenueCup(const TPlay& Play) {
    TGame& game = Play.Game;
    Entry(game.Floor.CupMarks, kRevenueCup) = 1;
    Entry(game.Progress.Player.Caps, kRevenueCup) += 1;
    CreateCupEffect(Play, kRevenueCup);
}

// One coupon: the hint's effect goes, the coupon's flies onto the stack.
void AddCoupon(const TPlay& Play, TTick Now) {
    TGame& game = Play.Game;
    TPlayer& player = game.Progress.Player;
    IHostEffects& effects = Play.Host.Effects();
    // The hint may have gone already, so it is looked up before it is deleted.
    if (effects.Present(kCoins, kDiscountHint)) effects.Delete(kCoins, kDiscountHint);
    player.Discount += 1;
    Play.Host.Sound().Event("DiscountNew");
    // The practically unlimited tries give a coupon its own instance even while earlier ones are
    // still in the list.
    const std::string name = FreeInstance(effects, kDiscountAdd, std::numeric_limits<std::int32_t>::max());
    const TRect& area = game.Day.CouponArea;
    // Discount has already been raised, so the first coupon stands 38 pixels right of the area's
    // left edge and the second 58. With a top of 100 and a bottom of 200, y is 95.
    const TPoint at{area.Left + player.Discount * kCouponStepX + kCouponShiftX,
                    (area.Top + area.Bottom) / 2 - kCouponShiftY};
    effects.Add(kCoins, name, kDiscountAdd, Now, at);
    TraceEvent(Play.Host.Trace(), Now, game, "coupon-new",
               {{"coupons", IntToStr(player.Discount)}, {"x", IntToStr(at.X)}, {"y", IntToStr(at.Y)}});
    // Moving the step on to 204 keeps the next coupon from showing hint 14 again.
    if (game.Tutorial.TutorialStep == 203) {
        ShowHints(Play, 14);
        game.Tutorial.TutorialStep = 204;
    }
}

// Ultimate mode is exempt, whatever episode and level the player record holds.
bool CouponsOff(const TGame& Game) {
    const TPlayer& player = Game.Progress.Player;
    return !Game.Progress.UltimateMode && player.CurrentEpisod == 1 &&
           (player.CurrentLevel == 0 || player.CurrentLevel == 1);
}

// Works on the player's own count through the reference. AddMoney adds a coupon only below 3 in
// hand, so these caps lower only a count that was above them beforehand. A skill value other than
// 0 or 1 leaves the count alone.
void CapCoupons(const TPlay& Play) {
    std::int32_t& coupons = Play.Game.Progress.Player.Discount;
    const std::int32_t skill = Play.Host.Shell().ProfileInteger("Skills", kCouponSkill);
    if (skill == 0) coupons = std::min(coupons, kCouponsInHand);
    if (skill == 1) coupons = std::min(coupons, kCouponCapSkilled);
}

// Reads the goal afresh, so after a finished stage it shows the new one. Exactly one of the two
// goal labels is visible, and revenue equal to the goal counts as reached. Both panels are written
// in either mode.
void ShowRevenue(const TPlay& Play, std::int32_t Revenue) {
    IHostWidgets& widgets = Play.Host.Widgets();
    const std::int32_t goal = Play.Game.Run.Level.Goal;
    widgets.Set("WGame_TFStandart_LRevenueCount", "Caption", IntToStr(Revenue));
    widgets.Set("WGame_TFStandart_LExGoal", "Visible", TrueFalse(Revenue >= goal));
    widgets.Set("WGame_TFStandart_LGoal", "Visible", TrueFalse(Revenue < goal));
    widgets.Set("WGame_TFUltimate_LGoalCount", "Caption", IntToStr(goal));
    widgets.Set("WGame_TFUltimate_LRevenueCount", "Caption", IntToStr(Revenue));
}

// The station Zone (at index ZoneIndex) opens; the stations it replaces close, their customers
// moving over.
void OpenStation(const TPlay& Play, std::int32_t ZoneIndex) {
    TGame& game = Play.Game;
    IHostEffects& effects = Play.Host.Effects();
    tZonesArr& zones = game.Scene.Zones;
    TZones& station = zones[static_cast<std::size_t>(ZoneIndex)];
    game.Progress.Player.Upgrades.push_back(station.ID);
    station.Active = 1;
    // The list is named by the station's index, not its ID: index 7 gives "ZonesEffectList_7". A
    // list left under that name is dropped first, so the station starts with an empty one.
    station.EffectList = "ZonesEffectList_" + IntToStr(ZoneIndex);
    if (effects.HasList(station.EffectList)) effects.DeleteList(station.EffectList);
    effects.AddList(station.EffectList);
    for (std::size_t y = 0; y < zones.size(); ++y) {
        TZones& replaced = zones[y];
        const TIntegers& hiddenBy = replaced.UnVisibleIfZone;
        // UnVisibleIfZone holds the IDs of the stations that replace this one; a zone that does
        // not name the new station stays as it is.
        if (std::find(hiddenBy.begin(), hiddenBy.end(), station.ID) == hiddenBy.end()) continue;
        replaced.Active = 0;
        // The cleaning effect is named by the zone's index y, and must be looked for in the
        // replaced zone's own list.
        if (replaced.Dirty) effects.Delete(replaced.EffectList, "cleaning-" + UIntToStr(y));
        if (!replaced.Busy) continue;
        for (tPerson& person : game.People.Persons)
            if (person.TargetZone == replaced.ID) {
                // The first person heading for the closed station is sent to the new one, which
                // becomes busy only if such a person is found.
                person.TargetZone = station.ID;
                station.Busy = 1;
                break;
            }
    }
}

// The cleaner of hire level 1, 2 or 3 for the stations 201 to 203.
void HireCleaner(const TPlay& Play, std::int32_t StationID) {
    TGame& game = Play.Game;
    tPerson& cleaner = game.People.CharLady;
    // One person record serves all three hire levels. Each branch sets its own flag and clears the
    // lower ones, so the levels stay exclusive as they rise. Only the first level gives her a
    // target zone and stops her walking; the later ones leave both as they were.
    cleaner.Graph = 1;
    std::string_view type = kCleanerTypeID;
    if (StationID == kCleanerStation1) {
        cleaner.IsCharlady = 1;
        cleaner.TargetZone = game.Scene.CharLadyPos;
        cleaner.Walking = 0;
    } else if (StationID == kCleanerStation2) {
        cleaner.IsCharlady = 0;
        cleaner.IsCharladyO = 1;
        type = kCleanerTypeIDO;
    } else {
        cleaner.IsCharlady = 0;
        cleaner.IsCharladyO = 0;
        cleaner.IsCharladyOO = 1;
        type = kCleanerTypeIDOO;
    }
    // A type that is not found gives a negative index, and the cleaner then keeps the type and
    // picture she had.
    const std::int32_t index = game.FindPersTypeByName(type);
    if (index >= 0) {
        cleaner.TypeIndex = index;
        LoadPersPicture(Play, index);
    }
    SetPersPos(Play, cleaner, game.People.Persons, -1, game.Scene.Zones);
}

bool IsCleanerStation(std::int32_t ID) { return ID >= kCleanerStation1 && ID <= kCleanerStation3; }

// The new station's sparkle, on its picture or on the cleaner, with that picture.
void Sparkle(const TPlay& Play, const TZones& Station, TTick Now) {
    // For a cleaner station the effect uses her current position and picture, so HireCleaner has
    // to run first. Otherwise it sits at the picture's middle: a left edge of 100 and a width of
    // 60 give x 130.
    const tPerson& cleaner = Play.Game.People.CharLady;
    const bool onCleaner = IsCleanerStation(Station.ID);
    const TPoint at = onCleaner ? TPoint{cleaner.X, cleaner.Y - cleaner.PictureHeight / 2}
                                : TPoint{Station.PosPicture.X + Station.PictureSize.Width / 2,
                                         Station.PosPicture.Y + Station.PictureSize.Height / 2};
    // The tick in the name gives sparkles of different frames separate instances.
    const std::string name = "efSparkle_" + IntToStr(Now);
    IHostEffects& effects = Play.Host.Effects();
    effects.Add(kCoins, name, "efNewStationUM.xml", Now, at);
    effects.SetResource(kCoins, name, "Picture", onCleaner ? cleaner.Picture : Station.Picture);
}

}  // namespace

// The template's file name doubles as the instance name. Start sets the effect's time and the
// trace event's, while the sound is raised at the call itself.
void StartExGoalEffect(const TPlay& Play, TTick Start) {
    const std::string name(kExGoalEffect);
    Play.Host.Effects().Add(kCoins, name, name, Start, TPoint{0, 0});
    Play.Host.Sound().Event(std::string(kExGoalSound));
    TraceEvent(Play.Host.Trace(), Start, Play.Game, "exgoal",
               {{"revenue", IntToStr(Play.Game.Progress.Player.LevelMoney)}});
}

void AddMoney(const TPlay& Play, std::int32_t Amount) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TPlayer& player = game.Progress.Player;
            const TLevel& level = game.Run.Level;
            IHostEffects& effects = Play.Host.Effects();
            const bool ultimate = game.Progress.UltimateMode != 0;
            const std::int32_t before = player.LevelMoney;
            // Summed in 64 bits and then clamped, so a huge payment stops at the 32-bit limit
            // instead of overflowing.
            const std::int32_t after = ClampToInt32(static_cast<std::int64_t>(before) + Amount);
            player.LevelMoney = after;
            const TTick now = Play.Host.Time().FrameTick();
            TraceEvent(Play.Host.Trace(), now, game, "money",
                       {{"amount", IntToStr(Amount)}, {"revenue", IntToStr(after)}});
            // True only for the payment that crosses the mark: from 480 to 500 passes 500, and the
            // next payment, starting at 500, does not. One payment may pass several marks, and a
            // negative amount passes none.
            const auto passes = [&](std::int32_t Mark) { return before < Mark && Mark <= after; };
            if (!ultimate && passes(RoundToInt32(level.ExGoal * kRevenueCupShare))) MarkRevenueCup(Play);
            // The stage change is put off because GoalComplete overwrites level.Goal, which the
            // trace event below still has to report as the goal just reached.
            bool stageReached = false;
            if (passes(level.Goal)) {
                const std::string name = ultimate ? "efUltimateGoal.xml" : std::string(kGoalEffect);
                effects.Add(kCoins, name, name, now, TPoint{0, 0});
                if (!ultimate) Play.Host.Sound().Event("GoalRiached");
                stageReached = ultimate;
                TraceEvent(Play.Host.Trace(), now, game, "goal",
                           {{"goal", IntToStr(level.Goal)}, {"revenue", IntToStr(after)}});
            }
            // A payment from 700 to 1100 with goals of 800 and 1000 passes both. The goal's effect
            // is started first, and the extra goal's is then marked as pending so that the two do
            // not overlap.
            if (!ultimate && passes(level.ExGoal) && !game.Run.ExGoalEffectPending) {
                if (effects.Present(kCoins, std::string(kGoalEffect)))
                    game.Run.ExGoalEffectPending = 1;
                else
                    StartExGoalEffect(Play, now);
            }
            if (stageReached) {
                GoalComplete(Play);
                // Must follow GoalComplete, which may have ended the level and played
                // "LevelComplete"; the goal sound is then left out.
                if (!game.Timers.LevelCompleteTime) Play.Host.Sound().Event("GoalRiached");
            }
            CreateStarsSurf(Play);
            // Whole steps are compared, so going from 480 to 520 moves from 0 to 1 and earns a
            // coupon. A jump from 400 to 1600 moves from 0 to 3 and still earns one.
            if (!CouponsOff(game) && player.Discount < kCouponsInHand && after / kCouponStep > 0 &&
                after / kCouponStep != before / kCouponStep)
                AddCoupon(Play, now);
            CapCoupons(Play);
            ShowRevenue(Play, after);
        },
        [&] { return "TGame.AddMoney (" + IntToStr(Amount) + ")"; });
}

void CreateStarsSurf(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostDrawing& drawing = Play.Host.Drawing();
            const bool ultimate = game.Progress.UltimateMode != 0;
            const std::int32_t revenue = game.Progress.Player.LevelMoney;
            const std::int32_t goal = game.Run.Level.Goal;
            const std::int32_t exGoal = game.Run.Level.ExGoal;
            // The bar's size changes with the revenue, so the old surface goes before MakeBar
            // creates one under the same name.
            if (drawing.SurfaceExists(kStarsSurf)) drawing.DeleteSurface(kStarsSurf);
            std::int32_t width = 0;
            std::int32_t delay = 0;
            if (revenue > 0 && revenue < goal) {
                // Revenue above 0 and below the goal means the goal is above 0, so the division is
                // sound.
                std::int32_t percent = RoundToInt32(static_cast<double>(revenue) / goal * 100);
                const std::int32_t stage = game.Progress.Player.UltimateStage;
                const TIntegers& goals = game.Scene.UltimateGoals;
                // At stage 1 or later the bar covers only the current stage. With a last goal of
                // 500, a goal of 800 and revenue of 650, it shows 50 per cent, or 79 pixels. Equal
                // goals would divide by zero and give 1 per cent instead.
                if (ultimate && stage > 0 && static_cast<std::size_t>(stage) <= goals.size()) {
                    const std::int32_t last = goals[static_cast<std::size_t>(stage - 1)];
                    percent = goal == last
                                  ? 1
                                  : RoundToInt32(static_cast<double>(revenue - last) / (goal - last) * 100);
                }
                width = BarWidth(percent);
                MakeBar(Play, ultimate ? "Panel2_Top_Full.png" : "Panel_Top_Full.png", width, kGoalBarHeight);
                delay = CreatePanelStarEffects(Play, width, 0);
            }
            if (!ultimate && revenue > 0 && revenue >= goal) {
                // With a goal of 1000, an extra goal of 1500 and revenue of 1200 this is 40 per
                // cent, or 63 pixels. An extra goal not above the goal gives 0, which BarWidth
                // raises to 1; revenue past the extra goal is held at 100.
                const std::int32_t percent =
                    exGoal - goal <= 0
                        ? 0
                        : RoundToInt32(static_cast<double>(revenue - goal) / (exGoal - goal) * 100);
                width = BarWidth(percent);
                MakeBar(Play, "Panel_Top_Full.png", width, kExGoalBarHeight);
                CreatePanelStarEffects(Play, width, delay);
            }
            // Stored only after the star effects have started, since they compare the new width
            // with the previous one held here.
            game.Run.StarWidth = width;
            // Without a bar, the widgets below still need a surface of this name to point to.
            if (!drawing.SurfaceExists(kStarsSurf)) drawing.CreateSurface(kStarsSurf, TSize{10, 10});
            IHostWidgets& widgets = Play.Host.Widgets();
            for (const char* bar : {"WGame_TFStandart_LProgress", "WGame_TFUltimate_LProgress"}) {
                widgets.Set(bar, "Picture", kStarsSurf);
                widgets.Set(bar, "MouseOverPicture", kStarsSurf);
                widgets.Set(bar, "MouseDownPicture", kStarsSurf);
                widgets.Set(bar, "Visible", "True");
            }
        },
        "CreateStarsSurf");
}

std::int32_t CreatePanelStarEffects(const TPlay& Play, std::int32_t Width, std::int32_t Delay) {
    if (Width <= 0) return Delay;
    TGame& game = Play.Game;
    const bool ultimate = game.Progress.UltimateMode != 0;
    const std::int32_t stars =
        ultimate ? kUltimateStars : static_cast<std::int32_t>(std::size(kStarThresholds));
    const TTick now = Play.Host.Time().FrameTick();
    for (std::int32_t k = 0; k < stars; ++k) {
        const std::int32_t threshold = kStarThresholds[k];
        // A star starts when the bar reaches its threshold and the remembered width had not.
        // Growing from 50 to 100 skips the star at 30 and starts those at 60 and 90, the second
        // 500 ms after the first.
        if (Width < threshold || game.Run.StarWidth >= threshold) continue;
        const std::string name = "efPanelStar" + IntToStr(k + 1) + ".xml";
        Play.Host.Effects().Add(kHigh, name, name, k == 0 ? now : AddTicks(now, Delay),
                                ultimate ? kUltimateStarsAt : TPoint{0, 0});
        // Holds only until CreateStarsSurf stores the bar's real width over it.
        game.Run.StarWidth = kStarMemories[k];
        Delay += kStarGap;
    }
    return Delay;
}

void GoalComplete(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TPlayer& player = game.Progress.Player;
            TLevel& level = game.Run.Level;
            const TTick now = Play.Host.Time().FrameTick();
            // Raised first: the goal, the station and the last-stage test below all go by the new
            // stage number.
            player.UltimateStage += 1;
            const TIntegers& goals = game.Scene.UltimateGoals;
            const std::int32_t stage = player.UltimateStage;
            // Past the table's end the goal keeps growing from its last value, such as 3000 to
            // 3005, so play can go on without an entry.
            if (stage >= 0 && static_cast<std::size_t>(stage) < goals.size())
                level.Goal = goals[static_cast<std::size_t>(stage)];
            else
                level.Goal += kGoalGrowth;
            TraceEvent(Play.Host.Trace(), now, game, "stage",
                       {{"stage", IntToStr(stage)}, {"goal", IntToStr(level.Goal)}});
            const tZonesArr& zones = game.Scene.Zones;
            // A zone's UU is the stage that opens it, and the first match in list order wins.
            const auto found = std::find_if(zones.begin(), zones.end(),
                                            [&](const TZones& Zone) { return Zone.UU == stage; });
            const bool opened = found != zones.end();
            if (opened) {
                const auto index = static_cast<std::int32_t>(found - zones.begin());
                OpenStation(Play, index);
                const TZones& station = game.Scene.Zones[static_cast<std::size_t>(index)];
                // Hiring comes before the sparkle, which reads the cleaner's position and picture.
                if (IsCleanerStation(station.ID)) HireCleaner(Play, station.ID);
                Sparkle(Play, station, now);
            }
            // A complete time that is already set is kept, so the level does not end twice.
            if (!game.Timers.LevelCompleteTime && (!opened || stage == kLastStage))
                CompleteUltimateLevel(Play);
            Play.Host.Widgets().Set("WGame_TFUltimate_LGoalCount", "Caption", IntToStr(level.Goal));
            TGameProgress& progress = game.Progress;
            // The finished stage's score is the rounded mean of its collected scores: a sum of 25
            // over 4 gives 6. A stage without scores records 0, so the list still gains an entry
            // for it.
            game.Run.StageScores.push_back(
                progress.StageScoreCount <= 0
                    ? 0
                    : RoundToInt32(static_cast<double>(progress.StageScoreSum) / progress.StageScoreCount));
            // Both totals restart together, so the next stage's mean holds none of this one's
            // scores.
            progress.StageScoreSum = 0;
            progress.StageScoreCount = 0;
        },
        "TGame.GoalComplete");
}

void CompleteUltimateLevel(const TPlay& Play) {
    TGame& game = Play.Game;
    // A time other than 0 marks the level as ended; GoalComplete and AddMoney both test it. It
    // comes from the system tick, not the frame tick used for effects.
    game.Timers.LevelCompleteTime = Play.Host.Time().SystemTick();
    // -1 stands for nobody carried.
    game.Carrying.DragPers1 = game.Carrying.DragPers2 = game.Carrying.DragPers3 = -1;
    Play.Host.Sound().Event("LevelComplete");
}

}  // namespace zel
