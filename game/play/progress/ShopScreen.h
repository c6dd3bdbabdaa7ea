#pragma once
// The shop-upgrade screen between levels: the floor as the level will show it, the upgrades on
// offer marked at their places with their prices, the hover effects and descriptions, the zone
// groups' captions, and Continue into the level.
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/GameRecords.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {
class IHostWidgets;
}

namespace zel {

struct TPlayer;

// The screen's form, its effect lists and its price panels.
inline constexpr char kShopForm[] = "WShopUpgrade";
inline constexpr char kShopCoins[] = "Coins";
inline constexpr char kShopHigh[] = "High";
inline constexpr std::int32_t kShopPricePanels = 15;

// The upgrades and vitrine items the player can buy now.
struct TAffordable {
    std::int32_t Upgrades = 0;
    std::int32_t Decorations = 0;
};

// The zone is on offer to the player: for sale, offered by the current level, not bought, and
// every AfterZone zone bought.
bool ZoneOnOffer(const TZones& Zone, const TPlayer& Player);
// The counting rule of the map, the purchases and the vitrine: zones on offer priced above 0 and
// within the coins; vitrine items not bought, costing above 0 and within the coins.
TAffordable CountAffordable(const tZonesArr& Zones, const std::vector<TVitrineUpgrade>& Items,
                            const TPlayer& Player);

// The kind's part of a strip copy's name: "Begin", "Kabinka", "FootWears", "Hats" (the make-up
// station), else empty.
std::string zTypeToStr(tZoneTypes ZoneType);

// The index of the first zone that the zone at ZoneIndex replaces on the floor (its ID stands first
// in that zone's UnVisibleIfZone), -1 when none.
std::int32_t ReplacedZone(const TGame& Game, std::int32_t ZoneIndex);

// Opens the screen: fresh effect lists, the floor and offers, the state Shop, the level's new
// zone, the first boutique's tutorial windows, and the vitrine at once when only it has something.
void ShowShop(const TPlay& Play);
// Draws the floor onto "BackGround"; with Rebuild also the offers, the recommendation marker and
// the price panels.
void FillShop(const TPlay& Play, bool Rebuild);
// The zone groups' switches and captions at the episode's points, by the player's variants.
void FillZonesCaptions(const TPlay& Play);
void HideZonesCaptions(const TPlay& Play);

// One frame of the screen onto "MemorySurface", the interface windows not included: the floor,
// the hover pass (descriptions, prices, hover effects, sound), the bought zones, the offers'
// marks, the effect lists "Coins" and "High".
void DrawShopFrame(const TPlay& Play);
// The screen's tick: the effects advance; an armed continue whose time has passed runs.
void ShopTick(const TPlay& Play);
// Continue: refused while the tutorial bubble shows or the continue is armed; else the frame
// fades to black and the level starts.
void ContinueFromShop(const TPlay& Play);
// The vitrine over the shop, and back.
void ShowVitrineOverShop(const TPlay& Play);
void ShowShopFromVitrine(const TPlay& Play);
// The developer's coins: 1000 more, shown, not saved.
void AddDeveloperCoins(const TPlay& Play);

// The screen as the runner's "shop" topic shows it: the counts, the armed continue and the coins;
// each offer's zone, slot, price and panel; the recommended zone and the marker's place; the
// zone under the hover with the places of its description and price.
void DescribeShop(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines);

// The centre of the zone's picture, and whether its rectangle holds P (edges included; never for a
// picture of no size).
TPoint ZonePictureCentre(const TZones& Zone);
bool OverZonePicture(const TZones& Zone, TPoint P);
// The price panel N (1 to 15): "WShopUpgrade_LPrice" + N.
std::string PricePanelName(std::int32_t N);

// The widget's three pictures.
void SetWidgetPictures(IHostWidgets& Widgets, const std::string& Widget, const std::string& Picture);
// The widget is shown.
bool WidgetVisible(IHostWidgets& Widgets, const std::string& Widget);

}  // namespace zel
