#pragma once
// The current player's record, the working copy of a profile, and the rows of the player list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/DateStamp.h"
#include "game/play/GameConstants.h"

namespace zel {

// ---- The current player's progress ------------------------------------------------------------

// One row of the level's sales, for the invoice.
struct TSaleRow {
    std::string Picture;
    std::int32_t Price = 0;
};

// Further invoice rows, a picture name first in each; nothing fills them.
struct TInvoiceExtras {
    TSaleRow Row1;
    TSaleRow Row2;
    std::vector<TSaleRow> Rows1;
    std::vector<TSaleRow> Rows2;
};

inline constexpr int kLevelCounterCount = 8;
inline constexpr int kFootwearServicesCounter = 2;  // services started at footwear stations
inline constexpr int kPhotoServicesCounter = 3;     // services started at photo stations
inline constexpr int kTipsCounter = 7;              // tips earned in the running level
inline constexpr int kVitrineBonusCount = 3;
inline constexpr int kHeartCountSlots = 11;
inline constexpr std::size_t kMiniGameGroups = 3;  // entries of TPlayer::MiniGames at least

// The working copy of the current profile: LoadPlayer copies the profile's keys into it and
// SavePlayer copies them back. The per-level fields are reset by the level start.
struct TPlayer {
    std::string Name;        // UTF-8: the name of the players holder's current state
    std::string OnlineName;  // UTF-8: typed for the online table
    std::string Comment;     // UTF-8: typed for the online table
    std::string OnlineRowName;
    std::int32_t OnlineRow = -1;  // row of the shown high-score table holding the player
    std::int32_t Player_id = 0;
    std::int32_t CurrentEpisod = 0;
    std::int32_t CurrentLevel = 0;
    std::int32_t TotalCoins = 0;
    std::int32_t LevelMoney = 0;  // coins of the running level
    std::int32_t CurrentCoins = 0;
    std::int32_t UltimateStage = 0;
    std::int32_t UltimateBoutique = 0;  // 1 to 6
    TIntegers Upgrades;
    TIntegers VitrineUpgrades;
    TIntegers MiniGames;  // at least kMiniGameGroups entries once loaded
    std::int32_t Loss = 0;
    std::int32_t LevelPersCount = 0;
    std::int32_t VipCount = 0;
    std::int32_t LevelVipCount = 0;
    std::int32_t PressCount = 0;
    std::int32_t LevelPressCount = 0;
    std::int32_t ParaCount = 0;
    std::int32_t LevelParaCount = 0;
    std::int32_t EnteredCount = 0;
    std::int32_t HappyCount = 0;
    std::int32_t PleasedCount = 0;
    std::int32_t SullenCount = 0;
    std::int32_t GoneCount = 0;
    std::int32_t LevelCounters[kLevelCounterCount]{};
    std::int32_t Discount = 0;
    std::int32_t Discount2 = 0;
    std::int32_t LevelCupCount = 0;
    std::vector<TSaleRow> OutfitSales;
    std::vector<TSaleRow> HatSales;
    std::vector<TSaleRow> FootSales;
    TInvoiceExtras InvoiceExtras;
    TIntegers Caps;
    TIntegers MG;
    // Time between customers shrunk by (per cent), extra hearts, price level.
    std::int32_t VitrineBonuses[kVitrineBonusCount]{};
    std::int32_t ShopTypeCounts[kShopWishCount]{};
    std::int32_t HeartCounts[kHeartCountSlots]{};  // served customers by hearts left (capped at 5)
    std::int32_t Trays = 0;
    TDateStamp DataTitleSelect = DefaultBonusStamp();  // the last daily title bonus
};

// One row of the player list: the name (UTF-8) and the shown progress, score and coins texts.
struct TPlayerRow {
    std::string Name;
    std::string Progress;
    std::string Score;
    std::string Coins;
};

}  // namespace zel
