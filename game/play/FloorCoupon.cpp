// The discount coupons.
#include "game/play/FloorCoupon.h"

#include <cstdint>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorShared.h"
#include "game/play/Game.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"

namespace zel {

namespace {

// A score has to lie below this for its customer to be found at all.
constexpr std::int32_t kNoScore = 10000000;
constexpr std::int32_t kHeartDelay = 500;
constexpr std::int32_t kGetHeartDelay = 300;
constexpr std::int32_t kThanksDelay = 800;

// The customer of the lowest score (hearts × 10 + patience) among those Fits accepts that are
// below their heart cap, the first on ties; -1 when none.
template <class TFits>
std::int32_t Neediest(const TGame& Game, const tPersonArr& Persons, TFits&& Fits) {
    // The strict comparison below keeps the earlier customer when two scores are equal.
    std::int32_t found = -1, best = kNoScore;
    for (std::size_t i = 0; i < Persons.size(); ++i) {
        const tPerson& p = Persons[i];
        if (p.Graph != 1 || p.Hearts >= HeartCap(Game, p) || !Fits(p)) continue;
        // Two hearts and patience 7 give 27, ahead of three hearts and patience 0 with 30. A
        // patience difference above 10 outweighs one heart.
        const std::int32_t score = p.Hearts * 10 + p.Patience;
        if (score < best) {
            best = score;
            found = static_cast<std::int32_t>(i);
        }
    }
    return found;
}

}  // namespace

std::int32_t DiscountTaker(const TGame& Game) {
    const tPersonArr& persons = Game.People.Persons;
    // The first pass wants customers who stand still and whose target is the cash desk. If it
    // finds nobody, the second pass takes anyone not yet Done, walking or not.
    const std::int32_t c = Neediest(
        Game, persons, [&](const tPerson& P) { return !P.Walking && TargetZoneType(Game, P) == ztKassa; });
    return c >= 0 ? c : Neediest(Game, persons, [](const tPerson& P) { return !P.Done; });
}

// The number of coupons left is not tested here; PressOnCoupons does that before it calls.
void GiveDiscount(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPersonArr& persons = game.People.Persons;
            const std::int32_t c = DiscountTaker(game);
            // Leaves before anything has changed, so no coupon is spent when nobody can gain a
            // heart.
            if (c < 0) return;
            tPerson& p = At(persons, c);
            // Effects are timed from the frame's tick and delayed sounds from the system tick, so
            // the two must not be swapped.
            const TTick now = FrameNow(Play);
            const TTick system = Play.Host.Time().SystemTick();
            // The gain goes through the customer's heart cap.
            p.Hearts = HeartsAfterGain(p.Hearts, 1, HeartCap(game, p));
            p.Patience = kFullPatience;
            IHostEffects& effects = Play.Host.Effects();
            effects.Add(p.EffectList, "efCustomerHeart", "efCustomerHeart+1.xml", AddTicks(now, kHeartDelay),
                        {p.X, p.Y - p.PictureHeight});
            std::int32_t& step = game.Tutorial.TutorialStep;
            // Spending a coupon is what completes this tutorial step: its hint is replaced and the
            // step moves on by one.
            if (step == kStepCoupon) {
                ShowHints(Play, -1);
                step = kStepCoupon + 1;
            }
            std::int32_t& discount = game.Progress.Player.Discount;
            // Lowered before the flight path is built, because the new count is also the place of
            // the coupon just taken. With three coupons it becomes 2, and the flight starts at
            // Left + 2 * 20 + 20, 60 px from the stack's left edge.
            --discount;
            Play.Host.Sound().Event("DiscountTake");
            Play.Host.Sound().EventAt("GetHeart", AddTicks(system, kGetHeartDelay));
            Play.Host.Sound().EventAt(At(game.Catalogue.PersonTypes, p.TypeIndex).Thanks,
                                      AddTicks(system, kThanksDelay));
            const TRect& area = game.Day.CouponArea;
            const std::string from =
                PathPoint({area.Left + discount * 20 + 20, area.Top + (area.Bottom - area.Top) / 2});
            const std::string to = PathPoint({p.X, p.Y - p.PictureHeight});
            // The tick in the name tells this flight from those begun in other frames.
            const std::string fly = "efDiscountFly.xml" + IntToStr(now);
            effects.Add(kCoinsList, fly, "efDiscountFly.xml", now, {0, 0});
            // The path can be given only to an instance that was really added.
            if (effects.Present(kCoinsList, fly))
                effects.SetPathScript(kCoinsList, fly, "FPath",
                                      " Path  " + from + " -- \"0.25\" " + to + "; Ending Stop " + to + ";");
            effects.Delete(kCoinsList, "efDiscountHint.xml");
            TraceFloor(Play, "discount", {{"pers", IntToStr(c)}, {"hearts", IntToStr(p.Hearts)}});
        },
        "TGame.GiveDiscount");
}

bool PressOnCoupons(const TPlay& Play, TPoint Mouse) {
    const TGame& game = Play.Game;
    if (!PointInRect(game.Day.CouponArea, Mouse) || game.Tutorial.TutorialStep == kStepCouponsOff ||
        game.Carrying.DragPers1 >= 0 || game.Progress.Player.Discount <= 0)
        return false;
    // The press counts as used even when GiveDiscount finds no taker and keeps the coupon.
    GiveDiscount(Play);
    return true;
}

}  // namespace zel
