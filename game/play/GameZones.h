#pragma once
// The zones of a shop floor and their kinds, and the walk graphs that join the zones' nodes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"

namespace zel {

// ---- Zone kinds -------------------------------------------------------------------------------

// The kind of a zone and of a customer's wish; one byte.
enum tZoneTypes : std::uint8_t {
    ztNone = 0,  // no kind; as a wish: all wishes done, go and pay
    ztBegin = 1,
    ztKabinka = 2,
    ztFootWears = 3,
    ztHat = 4,
    ztMakeUp = 5,
    ztFoto = 6,
    ztOutSide = 7,
    ztOutSideIn = 8,
    ztInSideOut = 9,
    ztKassa = 10,
    ztPicture = 11,
    ztLift = 12,
    ztGlass = 13,
    ztGlove = 14,
    ztBiju = 15,
    ztBags = 16,
    ztAny = 17,  // any station
    ztNoPlase = 18,
    ztPreview = 19,
    ztKamera = 20,
    ztVedro = 21,
    ztBurger = 22,
    ztRell = 23,
};
static_assert(sizeof(tZoneTypes) == 1, "a zone kind is one byte");

// The kind named by a zone's "Type" text, compared exactly; a text not in the table gives ztNone
// (ztNone and ztAny have no text).
tZoneTypes ZoneTypeFromText(std::string_view Text);
// The "Type" text of a kind; empty for ztNone, ztAny and values without one.
std::string_view ZoneTypeText(tZoneTypes Type);
// The same for an attribute that may be missing: a missing "Type" gives ztNone.
tZoneTypes ZoneTypeFromText(const std::optional<std::string_view>& Text);

// The zone's "InShop" byte: 1 for "Black" and when the attribute is missing, 2 for "Stars", 0 for
// any other text.
std::uint8_t InShopFromText(const std::optional<std::string_view>& Text);

// ---- Zones ------------------------------------------------------------------------------------

struct TZones {
    std::int32_t ID = 0;
    tZoneTypes ZoneType = ztNone;
    std::int32_t UU = 0;  // ultimate-mode goal number at which the zone is added
    TPoint PosPicture{};
    TPoint PosPersShift{};
    TPoint PosPersShift2{};
    std::string Picture;
    std::string Picture2;
    std::string PictureZonaFill;
    std::string PictureZonaFill2;
    std::string PictureAfterPers;
    std::string SmallPicture;
    std::string ShopPicture;  // picture of the shop-upgrade screen
    std::string PictureHlamM;
    std::string PictureHlamW;
    std::string PictureFrame;
    TPoint PicturePosHlamM{};
    TPoint PicturePosHlamW{};
    TPoint FramePos{};
    std::int32_t PosRell = 0;  // node of the heroine's graph
    std::int32_t PosPers = 0;  // node of the customers' graph
    std::int32_t PosPersIn = 0;
    std::int32_t PosRellIn = 0;
    std::int32_t PosPers2 = 0;
    std::int32_t PosPersIn2 = 0;
    std::uint8_t Busy = 0;
    std::uint8_t Busy2 = 0;
    std::uint8_t Flip = 0;
    TRect ClickRect{};
    TSize PictureSize{};
    std::int32_t Money = 0;
    std::uint8_t Active = 0;
    std::uint8_t Dirty = 0;
    TTick DirtySince = 0;
    std::uint8_t BeingCleaned = 0;
    std::int32_t PersInZoneTime = 0;
    TIntegers AfterZone;
    TIntegers UnVisibleIfZone;
    std::uint8_t Buy = 0;
    std::int32_t Price = 0;
    TPoints PaketsPos;
    TStrings PaketPictures;
    TIntegers PaketTimes;
    std::string PictureKassa;
    std::string PictureKassaFrame;
    TPoint PosKassa{};
    TPoint CheckPos{};
    // The shop-upgrade screen's hover flag and the names of the zone's hover effect instances.
    std::uint8_t Hovered = 0;
    std::string HoverInEffect;
    std::string HoverOutEffect;
    TIntegers PointsAfterGo;
    TIntegers PointsBuzy;
    std::string ShopCaption;
    TPoint KameraPos{};
    std::uint8_t TwoPers = 0;
    std::uint8_t InShop = 0;
    std::uint8_t DrawFrameOnMouseOver = 0;
    std::uint8_t VIP = 0;
    std::int32_t Level = 0;
    TPoint ShiftStars{};
    std::string NewCaption;
    std::string ZoneEffect;
    std::string EffectList;
};
using tZonesArr = std::vector<TZones>;

// Where the customer of a station with a PosPersShift stands: the bottom centre of its picture,
// shifted.
TPoint ShiftedStationNode(const TZones& Zone);
// The index of the first zone of the kind in the list, -1 when none.
std::int32_t FirstZoneOfType(const tZonesArr& Zones, tZoneTypes Type);
// The index of the last zone of the kind in the list, -1 when none.
std::int32_t LastZoneOfType(const tZonesArr& Zones, tZoneTypes Type);

// ---- Walk graphs ------------------------------------------------------------------------------

// A walk graph: its nodes (points of the frame) and its edges, each holding two node indexes; an
// edge joins its nodes both ways. Nodes and edges travel together, so that no walk pairs one
// graph's nodes with another's edges.
struct TWalkGraph {
    TPoints Points;
    TPoints Lines;
};

// The four graphs of a shop floor: the heroine's, the light walk's, the street's and the shop's.
enum class TWalkGraphKind : std::uint8_t { Rell, Sofit, Out, In };

// True when an edge of the graph joins A and B in either order.
bool NodesJoined(const TWalkGraph& Graph, std::int32_t A, std::int32_t B);

}  // namespace zel
