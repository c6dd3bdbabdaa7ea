#pragma once
// The shop-upgrade screen's state between levels: the offers of the visit, the open buy question,
// the item strip's scroll and the armed continue.
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/GameConstants.h"

namespace zel {

// The strip slot that cleaner pictures take before the strip is filled.
inline constexpr std::int32_t kCleanerSlot = 9;

// One upgrade on offer: its zone's picture and small copy, the zone's index and its strip slot
// (1 to 9; 0 for none).
struct TShopOffer {
    std::string Picture;
    std::string SmallPicture;
    std::int32_t ZoneIndex = -1;
    std::int32_t Slot = 0;
};

struct TShopState {
    std::vector<TShopOffer> ShopOffers;  // the zones on offer, in zone order
    std::int32_t ShopSelected = -1;      // the offer of the open buy question
    std::int32_t ShopScroll = 0;         // the strip's scroll; 0 after every rebuild
    TTick ShopAutoContinueTime = 0;      // the screen continues by itself after this tick; 0 = none
};

}  // namespace zel
