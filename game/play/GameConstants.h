#pragma once
// The identifiers and constants of the game's records: the tick type, the attribute defaults of
// the data files (k constants) and the sizes of the fixed tables. Ticks are signed 32-bit
// milliseconds of the system tick counter, armed when above 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"

namespace zel {

using TTick = std::int32_t;
using TStrings = std::vector<std::string>;

// Width and height in pixels.
struct TSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// ---- Identifiers and defaults of the data files -------------------------------------------------

// Customer types with a part of their own: the heroine and the three cleaners.
inline constexpr std::string_view kHeroineTypeID = "Marwen";
inline constexpr std::string_view kCleanerTypeID = "Charlady";
inline constexpr std::string_view kCleanerTypeIDO = "CharladyO";
inline constexpr std::string_view kCleanerTypeIDOO = "CharladyOO";

// The tutorial step that means no tutorial runs.
inline constexpr std::int32_t kNoTutorial = 100000;

// Level defaults.
inline constexpr std::int32_t kSpawnInterval = 5000;  // ms between two street walkers, every load
inline constexpr double kDefaultPersDelay = 3.0;      // "PersDelay" when absent
inline constexpr std::string_view kDefaultPosVip = "(645,75) (795,75)";
inline constexpr std::int32_t kNoNewZoneInShop = -1;  // "NewZoneInShop" when absent
inline constexpr std::int32_t kWishWeightCount = 8;   // entries of TLevel::WishWeights

// Episode defaults.
inline constexpr double kDefaultDoorOpenWidth = 1.0;

// Zone defaults.
inline constexpr std::int32_t kNoNode = -1;                   // a node index that names no node
inline constexpr std::int32_t kDefaultPersInZoneTime = 6000;  // ms of one service
inline constexpr std::string_view kInShopBlack = "Black";
inline constexpr std::string_view kInShopStars = "Stars";
inline constexpr std::uint8_t kInShopOther = 0;
inline constexpr std::uint8_t kInShopBlackValue = 1;
inline constexpr std::uint8_t kInShopStarsValue = 2;
// Prefixes of the derived picture names.
inline constexpr std::string_view kFlipPrefix = "Flip";
inline constexpr std::string_view kSmallZonePrefix = "S_";
inline constexpr std::string_view kFrameGlowSuffix = "Frame5";
// The glow under the mouse: its margin around the picture and how it is drawn.
inline constexpr std::int32_t kGlowMargin = 32;
inline constexpr std::uint32_t kGlowColour = 0xFF0000;
inline constexpr std::uint8_t kGlowRadius = 5;
inline constexpr std::uint8_t kGlowLow = 0;
inline constexpr std::uint8_t kGlowPeak = 50;
inline constexpr std::uint8_t kGlowHigh = 255;
inline constexpr std::uint8_t kGlowMaxAlpha = 255;
// A zone's small picture is the picture at this zoom.
inline constexpr double kSmallZoneZoom = 0.8;
// Zone prices from the second boutique on, against the price table.
inline constexpr double kLaterBoutiquePriceFactor = 2.5;
inline constexpr std::string_view kSmallCupPrefix = "Small";
inline constexpr std::string_view kEmotion75Prefix = "075";
inline constexpr std::string_view kEmotion75_2Prefix = "075_2";

// Customer-type defaults, given when the tag that holds them exists.
inline constexpr std::int32_t kLengthAnimeU = 7;
inline constexpr std::int32_t kLengthAnimeR = 8;
inline constexpr std::int32_t kLengthAnimeD = 8;
inline constexpr std::int32_t kDefaultSpeed = 150;  // pixels per second
inline constexpr std::int32_t kSpeedAnimeH = 9;
inline constexpr std::int32_t kSpeedAnimeV = 8;
inline constexpr std::int32_t kSpeedAnimeDrag = 9;
inline constexpr std::int32_t kDefaultPatientKoef = 100;  // per cent
inline constexpr std::int32_t kDefaultIconCount = 3;      // hearts of a new customer
inline constexpr std::int32_t kHeartCapWithPatience = 3;
inline constexpr TPoint kHeartsShift{-22, -150};
inline constexpr TPoint kPictogramShift{3, -187};       // also the footwear pictogram's offset
inline constexpr std::int32_t kAnimeChangeTime = 2000;  // ms per pose picture
// The scale of an emotion's second copy, in tenths: computed exactly, halves to even.
inline constexpr std::int32_t kEmotion75_2Tenths = 7;     // Emotions
inline constexpr std::int32_t kEmotionBig75_2Tenths = 6;  // EmotionsBig and EmotionsBig_O
inline constexpr std::string_view kPictureExtension = ".png";

// Catalogue item kinds (TKostum::Type) and the boutiques an item is offered in by default.
inline constexpr std::int32_t kKostumOutfit = 1;
inline constexpr std::int32_t kKostumHat = 2;
inline constexpr std::int32_t kKostumFootwear = 3;
inline constexpr std::int32_t kKostumGlasses = 5;
inline constexpr std::int32_t kKostumGloves = 6;
inline constexpr std::int32_t kKostumBag = 7;
inline constexpr std::int32_t kKostumJewellery = 8;
inline constexpr std::int32_t kFirstShop = 1;
inline constexpr std::int32_t kLastShop = 7;

// Sizes of the fixed tables.
inline constexpr int kBoutiqueCount = 6;       // boutiques of the map
inline constexpr int kShopWishCount = 3;       // featured station kinds of a boutique
inline constexpr int kCupAwardSlots = 9;       // cups shown by the result window
inline constexpr int kTrayCount = 2;           // burger trays
inline constexpr int kVipQueuePoints = 2;      // first and second point of the VIP queue
inline constexpr int kCeilingLights = 4;       // the shop's ceiling lights
inline constexpr int kEmotionCount = 3;        // emotion pictures of each set
inline constexpr int kUltimateWishes = 3;      // wish codes of a scripted ultimate customer
inline constexpr int kDigitPictureCount = 13;  // money digits 0 to 9, dollar, euro, plus
inline constexpr int kHeartPictureCount = 4;   // heart pictures: empty, full, half, big plus
inline constexpr int kShadowPictureCount = 4;  // overlays of the unlit shop

// The walk frames of a customer type, by direction.
enum TWalkDirection : std::uint8_t { wdLeft = 0, wdRight = 1, wdDown = 2, wdUp = 3 };
inline constexpr int kWalkDirections = 4;

// The shop floor's effect lists: the pop-ups over the floor, the panel's, the pairs' hearts.
inline constexpr const char* kCoinsList = "Coins";
inline constexpr const char* kHighList = "High";
inline constexpr const char* kParaEffectList = "EffectListPara";
// A customer's patience: tenths of one heart.
inline constexpr std::int32_t kFullPatience = 10;

}  // namespace zel
