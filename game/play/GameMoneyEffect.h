#pragma once
// The money pop-up of a payment: a picture of the amount (and of the bonus) built from the digit
// pictures, flown by one particle effect in "Coins" and drawn where its first particle is.
#include <cstdint>
#include <string>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// The digit pictures' indexes in TGameFloor's size tables beside the digits 0 to 9.
inline constexpr int kDigitDollar = 10;
inline constexpr int kDigitEuro = 11;
inline constexpr int kDigitPlus = 12;

// A new pop-up at Point: the picture "Money" + its entry's index shows "$" and the digits of
// Amount, then, with a Bonus of 1 or more, "+", "$" and the digits of Bonus; its instance
// "efMoney" + k of "efCustomerMoney.xml" starts at the frame tick. Failure
// "TGame.CreateMoneyEffect (<Amount>, <Bonus>)".
void CreateMoneyEffect(const TPlay& Play, std::int32_t Amount, std::int32_t Bonus, bool Vip, TPoint Point);

// Draws every running pop-up's picture onto Surface where its instance's first particle is, with
// its alpha; an entry whose instance has finished becomes inactive. Failure
// "TGame.DrawMoneyEffect (<Surface>)".
void DrawMoneyEffect(const TPlay& Play, const std::string& Surface);

}  // namespace zel
