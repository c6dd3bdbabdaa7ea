#pragma once
// The discount coupons: a press on the coupon stack gives one to the neediest customer in the shop.
#include <cstdint>

#include "core/SFunctions.h"
#include "game/play/Play.h"

namespace zel {

// The customer a coupon would go to now (below); -1 when nobody is below its heart cap.
std::int32_t DiscountTaker(const TGame& Game);

// The coupon to the customer with the fewest hearts and least patience: first among those
// standing at the cash desk, else among all still in the shop, each below its heart cap; one
// heart more and full patience, and the coupon flies to it. Nobody below the cap keeps the coupon.
// Failure "TGame.GiveDiscount".
void GiveDiscount(const TPlay& Play);

// A press at Mouse on the coupon stack with coupons left and nothing carried spends one; true
// when the press went to the stack.
bool PressOnCoupons(const TPlay& Play, TPoint Mouse);

}  // namespace zel
