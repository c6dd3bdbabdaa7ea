// The level's revenue and its labels.
#include "game/play/GameMoney.h"

#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

const char* TrueFalse(bool Value) { return Value ? "True" : "False"; }

}  // namespace

void AddMoney(const TPlay& Play, std::int32_t Amount) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            std::int32_t& money = game.Progress.Player.LevelMoney;
            const std::int32_t now = ClampToInt32(static_cast<std::int64_t>(money) + Amount);
            money = now;
            const std::int32_t goal = game.Run.Level.Goal;
            IHostWidgets& widgets = Play.Host.Widgets();
            widgets.Set("WGame_TFStandart_LRevenueCount", "Caption", IntToStr(now));
            widgets.Set("WGame_TFStandart_LExGoal", "Visible", TrueFalse(now >= goal));
            widgets.Set("WGame_TFStandart_LGoal", "Visible", TrueFalse(now < goal));
            widgets.Set("WGame_TFUltimate_LGoalCount", "Caption", IntToStr(goal));
            widgets.Set("WGame_TFUltimate_LRevenueCount", "Caption", IntToStr(now));
        },
        [&] { return "TGame.AddMoney (" + IntToStr(Amount) + ")"; });
}

}  // namespace zel
