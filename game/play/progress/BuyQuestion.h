#pragma once
// The shop-upgrade screen's buy question and its strip of nine item slots: a click on an offer
// opens the question, which flies out of the click point; buying takes the coins, records the
// zone, saves the profile and rebuilds the floor.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/Play.h"

namespace zel {

inline constexpr std::int32_t kStripSlots = 9;
// The strip scrolls only with more offers than this.
inline constexpr std::int32_t kStripShown = 7;

// The path script that flies a window from From to To in 0.3 s and stops there.
std::string FlyPathScript(TPoint From, TPoint To);

// The buttons' visibility for the zone: Buy, Hire (the cleaner), Teach (her training, skills).
struct TBuyButtons {
    bool CaptionBuy = true;
    bool Buy = true;
    bool CaptionHire = false;
    bool Hire = false;
    bool CaptionTeach = false;
    bool Teach = false;
};
TBuyButtons BuyButtonsFor(std::int32_t ZoneID);

// A press on the shop floor: the first offer under the pointer opens its question. Sets whether
// the interface gets the click too.
void ShopFloorClick(const TPlay& Play);
// Opens the question of offer Number: a strip slot (FromSlot) or a floor position counted from
// the scroll.
void OpenBuyQuestion(const TPlay& Play, std::int32_t Number, bool FromSlot);
// Buys the offer of the open question. A question that names no offer, a price above the coins
// or a zone already bought logs its line and changes nothing.
void BuySelectedUpgrade(const TPlay& Play);
// The strip's slots from the zones for sale, by the scroll.
void FillShopItems(const TPlay& Play);
// The strip's arrows (Step -1 left, +1 right) and the wheel (its delta).
void ScrollShopItems(const TPlay& Play, std::int32_t Step, const char* Line);
void ShopWheel(const TPlay& Play, std::int32_t Delta);

}  // namespace zel
