#pragma once
// Money and goals: the one way money enters a level (AddMoney), with the goal, extra-goal and
// 120 % cups, the discount coupons, the revenue panel and its star bar, and, in ultimate mode, the
// stages that unlock the next station.
#include <cstdint>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

inline constexpr std::string_view kGoalEffect = "efGoal.xml";
inline constexpr std::string_view kExGoalEffect = "efExGoal.xml";
inline constexpr std::string_view kExGoalSound = "ExGoalRiached";
// The full star bar's width in pixels.
inline constexpr std::int32_t kStarBarWidth = 158;
// Revenue between two coupons, and the coupons a player may hold.
inline constexpr std::int32_t kCouponStep = 500;
inline constexpr std::int32_t kCouponsInHand = 3;

// Adds Amount to the level's revenue and decides what it reaches: the 120 % cup (outside ultimate
// mode), the goal and its effect, the extra goal (its effect waits while the goal's runs), the
// next ultimate stage, the star bar, a coupon for each multiple of 500 passed (one a payment at
// most, never in the first two levels of the first boutique, none beyond 3 in hand), the cap of
// the coupons by skill 10, and the revenue panel's labels. Trace events money, cup, goal, exgoal,
// coupon-new. Failure "TGame.AddMoney (<Amount>)".
void AddMoney(const TPlay& Play, std::int32_t Amount);

// Starts the extra goal's effect in "Coins" at Start, with its sound.
void StartExGoalEffect(const TPlay& Play, TTick Start);

// Rebuilds the star bar "StarsSurf" from the revenue: the goal bar below the goal (from the last
// stage's goal in ultimate mode), the extra-goal bar from the goal on (outside ultimate mode), an
// empty 10 x 10 picture without either; starts the stars the bar has grown past and shows the
// bar on both panels. Failure "CreateStarsSurf".
void CreateStarsSurf(const TPlay& Play);

// Starts the panel's stars 1 to 5 (1 to 4 in ultimate mode) that a bar of Width reaches and the
// last bar did not, 500 ms apart from Delay on (the first at once); gives the delay after them.
std::int32_t CreatePanelStarEffects(const TPlay& Play, std::int32_t Width, std::int32_t Delay);

// Ultimate mode: the next stage's goal, the station it unlocks (hiding those it replaces, moving
// their customers over, hiring the cleaner), its sparkle, the level's end when no station is left
// or the last stage is reached, and the finished stage's score. Trace event stage. Failure
// "TGame.GoalComplete".
void GoalComplete(const TPlay& Play);

// The ultimate level ends now (its last stage, or too many customers lost): the complete time is
// stamped, the carried customers are let go and "LevelComplete" plays.
void CompleteUltimateLevel(const TPlay& Play);

}  // namespace zel
