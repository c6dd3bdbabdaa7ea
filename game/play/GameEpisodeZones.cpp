// The zones and the decoration pictures of an episode file (also read by the tutorial demo).
#include <optional>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

// Pixels by which a click on a zone hits around its picture, by kind.
constexpr std::int32_t kFootAndGloveMargin = 30;
// Moves the left edge inwards, where the other two margins widen the area: the first 100 pixels of
// the picture from the left take no click.
constexpr std::int32_t kKassaLeftInset = 100;
constexpr std::int32_t kHatAndBagsLeftMargin = 50;

// Keeps a missing attribute (nullopt) apart from one that is present but empty, so that the
// text-to-value functions can choose their own default.
std::optional<std::string_view> AttributeText(const TZelXMLTag& Tag, std::string_view Name) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name)) return attribute->Value();
    return std::nullopt;
}

// Name mirrored left to right into "Flip" + Name, which is given.
std::string Mirrored(const TPlay& Play, const std::string& Name) {
    IHostDrawing& drawing = Play.Host.Drawing();
    const std::string flip = std::string(kFlipPrefix) + Name;
    // A flipped surface left by an earlier load is dropped first, so the mirror is made from the
    // picture that now stands under Name.
    if (drawing.SurfaceExists(flip)) drawing.DeleteSurface(flip);
    drawing.CopySurface(Name, flip);
    drawing.MirrorSurface(flip);
    return flip;
}

// Needs PosPicture, PictureSize and ZoneType to be set already. A glove zone at 200,100 with a
// picture of 60 by 40 gives 170,70 to 290,170; other kinds than those in the switch get exactly
// the picture's rectangle.
TRect ClickRectOf(const TZones& Zone) {
    const TPoint at = Zone.PosPicture;
    TRect rect{at.X, at.Y, at.X + Zone.PictureSize.Width, at.Y + Zone.PictureSize.Height};
    switch (Zone.ZoneType) {
        case ztFootWears:
        case ztGlove:
            rect = TRect{rect.Left - kFootAndGloveMargin, rect.Top - kFootAndGloveMargin,
                         rect.Right + kFootAndGloveMargin, rect.Bottom + kFootAndGloveMargin};
            break;
        case ztKassa:
            rect.Left += kKassaLeftInset;
            break;
        case ztHat:
        case ztBags:
            // Only the left side grows: a hat picture 80 wide at X 300 is hit from 250 to 380.
            rect.Left -= kHatAndBagsLeftMargin;
            break;
        default:
            break;
    }
    return rect;
}

// The zone picture with its mirrored, measured and scaled forms.
void ReadZonePicture(const TPlay& Play, TZones& Zone) {
    IHostDrawing& drawing = Play.Host.Drawing();
    drawing.LoadPicture(Zone.Picture, Zone.Picture);
    // From here on Picture holds the name of the mirrored surface, so the size, the small copy,
    // the glow and the fallback pictures read later all follow the flipped form.
    if (Zone.Flip) Zone.Picture = Mirrored(Play, Zone.Picture);
    Zone.PictureSize = drawing.SurfaceSize(Zone.Picture);
    // Must come after the size is measured, since the rectangle is built from it.
    Zone.ClickRect = ClickRectOf(Zone);
    Zone.SmallPicture = std::string(kSmallZonePrefix) + Zone.Picture;
    // The small copy is made once per picture name and then reused, whereas the mirrored and glow
    // surfaces are rebuilt at each load.
    if (!drawing.SurfaceExists(Zone.SmallPicture)) {
        drawing.CreateSurface(Zone.SmallPicture, Zone.PictureSize);
        drawing.ZoomInto(Zone.Picture, Zone.SmallPicture, kSmallZoneZoom);
    }
}

// A bought station places its customer at the bottom centre of its picture, shifted.
void MoveInZoneNode(const TPlay& Play, const TZones& Zone) {
    TPoints& nodes = Play.Game.Scene.InGraph.Points;
    // A shift of 0,0 counts as no shift, and a zone whose ID is not among the player's upgrades
    // leaves the graph as it was read.
    if (Zone.PosPersShift == TPoint{} || !IntegersContain(Zone.ID, Play.Game.Progress.Player.Upgrades))
        return;
    // The in-shop graph has to be filled before the zones are read: an index outside its present
    // points is skipped without a message.
    if (Zone.PosPersIn < 0 || static_cast<std::size_t>(Zone.PosPersIn) >= nodes.size()) return;
    nodes[static_cast<std::size_t>(Zone.PosPersIn)] = ShiftedStationNode(Zone);
}

// Several pictures fall back on one read before, so the order of the reads matters. With Picture
// "a.png", PictureHlamM "b.png" and nothing else given, PictureZonaFill becomes "a.png" and
// PictureHlamW "b.png".
void ReadZonePictures(const TPlay& Play, const TZelXMLTag& Tag, TZones& Z) {
    ReadAttribute(Tag, "Picture2", Z.Picture2);
    Z.PictureZonaFill = Z.Picture;
    ReadAttribute(Tag, "PictureZonaFill", Z.PictureZonaFill);
    ReadAttribute(Tag, "PictureAfterPers", Z.PictureAfterPers);
    ReadAttribute(Tag, "PictureZonaFill2", Z.PictureZonaFill2);
    ReadAttribute(Tag, "PictureFrame", Z.PictureFrame);
    if (!Z.PictureFrame.empty()) {
        // The frame has to be loaded before it is mirrored, because the mirror is a copy of the
        // loaded surface.
        LoadNamedPicture(Play, Z.PictureFrame);
        if (Z.Flip) Z.PictureFrame = Mirrored(Play, Z.PictureFrame);
    }
    ReadAttribute(Tag, "FramePos", Z.FramePos);
    Z.PictureHlamM = Z.Picture;
    ReadAttribute(Tag, "PictureHlamM", Z.PictureHlamM);
    ReadAttribute(Tag, "PicturePosHlamM", Z.PicturePosHlamM);
    // Assigned only after the M position has been read, so that one attribute can place both
    // forms.
    Z.PicturePosHlamW = Z.PicturePosHlamM;
    ReadAttribute(Tag, "PicturePosHlamW", Z.PicturePosHlamW);
    Z.PictureHlamW = Z.PictureHlamM;
    ReadAttribute(Tag, "PictureHlamW", Z.PictureHlamW);
    for (const std::string* picture : {&Z.PictureHlamM, &Z.PictureHlamW, &Z.Picture2, &Z.PictureZonaFill,
                                       &Z.PictureAfterPers, &Z.PictureZonaFill2})
        LoadNamedPicture(Play, *picture);
}

void ReadZoneService(const TPlay& Play, const TZelXMLTag& Tag, TZones& Z) {
    ReadAttribute(Tag, "Money", Z.Money);
    // The default goes in first because ReadAttribute leaves its target alone when the attribute
    // is missing.
    Z.PersInZoneTime = kDefaultPersInZoneTime;
    ReadAttribute(Tag, "PersInZoneTime", Z.PersInZoneTime);
    ReadAttribute(Tag, "AfterZone", Z.AfterZone);
    ReadAttribute(Tag, "UnVisibleIfZone", Z.UnVisibleIfZone);
    ReadAttribute(Tag, "PaketsPos", Z.PaketsPos);
    ReadAttribute(Tag, "PictureKassa", Z.PictureKassa);
    ReadAttribute(Tag, "PosKassa", Z.PosKassa);
    ReadAttribute(Tag, "PictureKassaFrame", Z.PictureKassaFrame);
    LoadNamedPicture(Play, Z.PictureKassa);
    LoadNamedPicture(Play, Z.PictureKassaFrame);
    ReadAttribute(Tag, "CheckPos", Z.CheckPos);
    ReadAttribute(Tag, "PointsAfterGo", Z.PointsAfterGo);
    ReadAttribute(Tag, "PointsBuzy", Z.PointsBuzy);
    ReadAttribute(Tag, "KameraPos", Z.KameraPos);
    ReadAttribute(Tag, "TwoPers", Z.TwoPers);
    ReadAttribute(Tag, "VIP", Z.VIP);
    ReadAttribute(Tag, "ShiftStars", Z.ShiftStars);
    ReadAttribute(Tag, "NewCaption", Z.NewCaption);
    ReadAttribute(Tag, "DrawFrameOnMouseOver", Z.DrawFrameOnMouseOver);
    Z.Level = 0;
    ReadAttribute(Tag, "Level", Z.Level);
    Z.InShop = InShopFromText(AttributeText(Tag, "InShop"));
    // Read for their forms; they carry no behaviour.
    std::int32_t number = 0;
    std::uint8_t flag = 0;
    std::string text;
    TPoint point{};
    ReadAttribute(Tag, "DrawBlackIndex", number);
    ReadAttribute(Tag, "PersInZoneTime2", number);
    ReadAttribute(Tag, "NoTimeEscape", flag);
    ReadAttribute(Tag, "EffInZone", text);
    ReadAttribute(Tag, "EffInZonePos", point);
}

// The price and the shop caption from the zone's price entry, which must exist; the glow copy.
void ReadZoneShop(const TPlay& Play, std::size_t Index, std::int32_t PriceIndex, TZones& Z) {
    // A zone that is not for sale comes here with index 0, so it takes its caption from the first
    // price entry; the price list may not be empty even then.
    const TZonePrice& price = At(Play.Game.Catalogue.ZonePrices, PriceIndex);
    if (Z.Buy) {
        // The first boutique sells at the catalogue value; from episode 2 on the value is
        // multiplied and rounded to a whole price.
        const double factor = Play.Game.Progress.Player.CurrentEpisod > 1 ? kLaterBoutiquePriceFactor : 1.0;
        Z.Price = RoundToInt32(price.Value * factor);
    }
    Z.ShopCaption = price.ShopCaption;
    // An unknown caption widget is only logged; the name stays in the zone and loading goes on.
    if (!Z.ShopCaption.empty() && !Play.Host.Widgets().Exists(Z.ShopCaption))
        LogError("LoadZones Zones[" + IntToStr(static_cast<std::int64_t>(Index)) + "] (" + Z.Picture +
                 ") not found ShopCaption =" + Z.ShopCaption);
    if (Z.DrawFrameOnMouseOver) {
        IHostDrawing& drawing = Play.Host.Drawing();
        const std::string glow = Z.Picture + std::string(kFrameGlowSuffix);
        // The glow surface is larger than the picture by the margin and depends on its size, so it
        // is rebuilt in case the picture has changed.
        if (drawing.SurfaceExists(glow)) drawing.DeleteSurface(glow);
        drawing.CreateSurface(glow,
                              TSize{Z.PictureSize.Width + kGlowMargin, Z.PictureSize.Height + kGlowMargin});
        drawing.DrawGlowFrame(Z.Picture, glow, kGlowColour, kGlowRadius, kGlowLow, kGlowPeak, kGlowHigh,
                              kGlowMaxAlpha);
    }
}

// Reads in order of dependence: ID and Buy before the price lookup; type, flip and position before
// the picture, which needs them for mirroring and the click area; the picture and shift before the
// node is moved.
void ReadZone(const TPlay& Play, const TZelXMLTag& Tag, std::size_t Index, TZones& Z, bool MoveNodes) {
    ReadAttribute(Tag, "ID", Z.ID);
    ReadAttribute(Tag, "Buy", Z.Buy);
    const std::int32_t priceIndex = Z.Buy ? Play.Game.FindPriceByZoneID(Z.ID) : 0;
    Z.ZoneType = ZoneTypeFromText(AttributeText(Tag, "Type"));
    ReadAttribute(Tag, "UU", Z.UU);
    ReadAttribute(Tag, "Flip", Z.Flip);
    ReadAttribute(Tag, "PosPicture", Z.PosPicture);
    Z.PosRell = kNoNode;
    ReadAttribute(Tag, "PosRell", Z.PosRell);
    Z.PosPers = kNoNode;
    ReadAttribute(Tag, "PosPers", Z.PosPers);
    // An in-zone node defaults to the matching outer node. With PosPers 4 and no PosPersIn both
    // are 4; with neither given both are kNoNode. PosPersIn2 and PosRellIn work the same way.
    Z.PosPersIn = Z.PosPers;
    ReadAttribute(Tag, "PosPersIn", Z.PosPersIn);
    Z.PosPers2 = kNoNode;
    ReadAttribute(Tag, "PosPers2", Z.PosPers2);
    Z.PosPersIn2 = Z.PosPers2;
    ReadAttribute(Tag, "PosPersIn2", Z.PosPersIn2);
    Z.PosRellIn = Z.PosRell;
    ReadAttribute(Tag, "PosRellIn", Z.PosRellIn);
    ReadAttribute(Tag, "Picture", Z.Picture);
    if (!Z.Picture.empty()) ReadZonePicture(Play, Z);
    ReadAttribute(Tag, "PosPersShiftFromButtomCenter", Z.PosPersShift);
    ReadAttribute(Tag, "PosPersShiftFromButtomCenter2", Z.PosPersShift2);
    // Only a zone without a picture takes its click area from the file; otherwise the one derived
    // from the picture stands.
    if (Z.Picture.empty()) ReadAttribute(Tag, "Rect", Z.ClickRect);
    if (MoveNodes) MoveInZoneNode(Play, Z);
    ReadZonePictures(Play, Tag, Z);
    ReadZoneService(Play, Tag, Z);
    ReadZoneShop(Play, Index, priceIndex, Z);
}

}  // namespace

// The caption attributes go into the current scene whichever list Zones is, so reading a second
// list also changes the scene's captions.
void LoadZonesFromTag(const TPlay& Play, const TZelXMLTag* Tag, tZonesArr& Zones, bool MoveNodes) {
    if (!Tag) return;
    Guarded(
        [&] {
            TGameEpisode& e = Play.Game.Scene;
            // Emptied so that a missing attribute leaves no positions from the last load; the
            // three caption names do keep their former values.
            e.CaptionsZonesPos.clear();
            ReadAttribute(*Tag, "CaptionsZonesPos", e.CaptionsZonesPos);
            ReadAttribute(*Tag, "CaptionZone1", e.CaptionZone1);
            ReadAttribute(*Tag, "CaptionZone2", e.CaptionZone2);
            ReadAttribute(*Tag, "CaptionZone3", e.CaptionZone3);
            // Each zone starts as a new entry, so no attribute carries over from the zones loaded
            // before.
            Zones.clear();
            for (int i = 0; i < Tag->TagCount(); ++i) {
                Zones.emplace_back();
                // The reference from back() is used during this call only, since the next
                // emplace_back may move the entries.
                ReadZone(Play, *Tag->GetTag(i), static_cast<std::size_t>(i), Zones.back(), MoveNodes);
            }
        },
        "TGame.LoadZonesFromTag");
}

void LoadPicturesFromTag(const TPlay& Play, const TZelXMLTag* Tag, PicturesArr& Pictures) {
    if (!Tag) return;
    Guarded(
        [&] {
            // Entries that remain keep their old contents: the third picture of the new list
            // starts with the name and position of the former third one.
            Pictures.resize(static_cast<std::size_t>(Tag->TagCount()));
            for (int i = 0; i < Tag->TagCount(); ++i) {
                const TZelXMLTag& child = *Tag->GetTag(i);
                TPictureItem& item = Pictures[static_cast<std::size_t>(i)];
                ReadAttribute(child, "FileName", item.FileName);
                const TSize size = LoadMeasured(Play, item.FileName);
                item.Width = size.Width;
                item.Height = size.Height;
                // Seeded with the present position, so a child without "Pos" stays where the entry
                // was.
                TPoint at{item.X, item.Y};
                ReadAttribute(child, "Pos", at);
                item.X = at.X;
                item.Y = at.Y;
            }
        },
        "TGame.LoadPicturesFromTag");
}

}  // namespace zel
