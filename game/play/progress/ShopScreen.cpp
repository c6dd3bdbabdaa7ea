// The shop-upgrade screen between levels.
#include "game/play/progress/ShopScreen.h"

#include <algorithm>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameFloorFrame.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/progress/GameProgressToCome.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// Runs the shop between two levels: ShowShop empties the effect lists, has FillShop paint the
// scene into a background surface and collect the offers, then opens the form. Each frame
// DrawShopFrame copies that background, reacts to the pointer, draws the bought zones, marks the
// offers and lays the effects on top, in that order, because each pass reads what the one before
// it left. The passes share ShopOffers, whose entries point into Scene.Zones by index and whose
// position i goes with price panel i + 1. Effects are found again by names built from the zone
// index, and their presence in the list serves as the hover state. ContinueFromShop, called by
// ShopTick when a set time has passed, leaves for the next level.
constexpr char kBackGround[] = "BackGround";
constexpr char kFrame[] = "MemorySurface";
// ShowShop creates this 1 by 1 surface when it is absent, so that a hover effect has a picture to
// name where the offer replaces nothing.
constexpr char kOneByte[] = "OneByte";
constexpr char kBubble[] = "WShopUpgrade_LDialog1";
constexpr char kBubbleArrow[] = "WShopUpgrade_LDialog1Arrow";
constexpr char kContinue[] = "WShopUpgrade_BContinue";
constexpr char kDescription[] = "WShopUpgrade_RLItemsDescriptions";
constexpr char kPriceGreen[] = "PricePanelGreen.png";
constexpr char kPriceRed[] = "PricePanelRed.png";
constexpr char kRecommended[] = "efRecommended.xml";
constexpr char kHoverIn[] = "efUpItemMouseIn.xml";
constexpr char kHoverOut[] = "efUpItemMouseOut.xml";
constexpr char kArrows[] = "efUpItemArrows.xml";
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kDescriptionWidth = 150;
// Taken from the middle of the picture to get the panel's left edge.
constexpr std::int32_t kPricePanelHalf = 50;
constexpr std::int32_t kPriceLowest = 570;
// Used twice by ContinueFromShop, for the fade to black and for the length of the fade-in that it
// sets up.
constexpr std::int32_t kFadeMs = 700;
constexpr std::int32_t kHoverOutBack = 50;  // the hover-out effect starts this far back
constexpr std::int32_t kDeveloperCoins = 1000;
constexpr std::int32_t kZoneAlwaysDrawn = 151;  // drawn bought whatever hides it
constexpr std::uint8_t kSilhouetteAlpha = 125;
// Each group takes two scene points, one for its button and one for its caption, so three groups
// need six.
constexpr std::int32_t kCaptionGroups = 3;
constexpr std::int32_t kMiniGameVariants = 3;

// An offer keeps only the index of its zone, so Scene.Zones must not be reordered or shortened
// while offers refer to it.
const TZones& OfferZone(const TGame& Game, const TShopOffer& Offer) {
    return At(Game.Scene.Zones, Offer.ZoneIndex);
}

// Leaves the list present and empty, whatever an earlier visit put there. ShowShop has to do this
// before FillShop, since RebuildOffers adds the recommendation marker to one of these lists.
void ResetEffectList(IHostEffects& Effects, const std::string& List) {
    if (Effects.HasList(List)) Effects.DeleteList(List);
    Effects.AddList(List);
}

// The hover pass runs: the screen's form is on top and the tutorial bubble is hidden.
bool HoverOn(const TPlay& Play) {
    // While this is false HoverPass is skipped as a whole, so the zones' Hovered flags and any
    // hover effects already started stay as the last pass left them.
    IHostWidgets& widgets = Play.Host.Widgets();
    return widgets.TopModal() == kShopForm && !WidgetVisible(widgets, kBubble);
}

// Starts a hover effect of the zone: Picture1 and Picture2 as given, the second particle system
// moved by the offset between the zone and the zone it replaces.
void StartHoverEffect(const TPlay& Play, std::int32_t ZoneIndex, const std::string& Instance,
                      const std::string& Template, TTick Start, const std::string& Picture1,
                      const std::string& Picture2) {
    const TGame& game = Play.Game;
    const TZones& zone = At(game.Scene.Zones, ZoneIndex);
    IHostEffects& effects = Play.Host.Effects();
    float dx = 0.0F;
    float dy = 0.0F;
    // The offset lets the two pictures lie at their own places in one effect: a zone at (300, 200)
    // replacing one at (280, 210) gives dx 20 and dy -10. Without a replaced zone both stay 0.
    if (const std::int32_t j = ReplacedZone(game, ZoneIndex); j >= 0) {
        const TZones& replaced = At(game.Scene.Zones, j);
        dx = static_cast<float>(zone.PosPicture.X - replaced.PosPicture.X);
        dy = static_cast<float>(zone.PosPicture.Y - replaced.PosPicture.Y);
    }
    effects.Add(kShopCoins, Instance, Template, Start, ZonePictureCentre(zone));
    effects.SetResource(kShopCoins, Instance, "Picture1", Picture1);
    effects.SetResource(kShopCoins, Instance, "Picture2", Picture2);
    if (effects.Present(kShopCoins, Instance))
        effects.SetSystemPosition(kShopCoins, Instance, 1, dx, dy, 0.0);
}

// The picture the zone replaces on the floor: the replaced zone's, else the empty picture.
std::string ReplacedPicture(const TGame& Game, std::int32_t ZoneIndex) {
    const std::int32_t j = ReplacedZone(Game, ZoneIndex);
    return j < 0 ? std::string(kOneByte) : At(Game.Scene.Zones, j).Picture;
}

// HoverPass and DrawOfferMarks both build the name here, which is how one finds, moves or deletes
// the star that the other added.
std::string StarName(std::int32_t ZoneIndex) { return "efStarInShop" + IntToStr(ZoneIndex); }

// Step 3 of the frame: the offer under the pointer is described and priced and its hover effect
// starts; the others end theirs. The zones the hovered offer hides are listed in Hidden.
void HoverPass(const TPlay& Play, TIntegers& Hidden, TTick Now) {
    TGame& game = Play.Game;
    IHostWidgets& widgets = Play.Host.Widgets();
    IHostEffects& effects = Play.Host.Effects();
    const TPoint mouse = Play.Host.Shell().MousePos();
    bool hovered = false;
    const std::vector<TShopOffer>& offers = game.Progress.Shop.ShopOffers;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // Panel names count from 1 while the offers count from 0.
        const std::int32_t n = static_cast<std::int32_t>(i) + 1;
        const std::int32_t index = offers[i].ZoneIndex;
        TZones& zone = At(game.Scene.Zones, index);
        const std::string picture = offers[i].Picture;
        // Each offer's panel is hidden first and only the hovered one is shown again below, so no
        // price stays behind when the pointer moves on.
        widgets.Set(PricePanelName(n), "Visible", "False");
        // Both names are set before any branch, because the code below and DrawBoughtZones later
        // in the frame look the effects up by them.
        zone.HoverOutEffect = "efUpItemMouseOut" + IntToStr(index);
        zone.HoverInEffect = "efUpItemMouseIn" + IntToStr(index);
        const TPoint at = zone.PosPicture;
        const TSize size = zone.PictureSize;
        // The first offer in list order wins. A later one that overlaps it under the same pointer
        // takes the path of an offer that is not hovered.
        if (!hovered && OverZonePicture(zone, mouse)) {
            hovered = true;
            // Without a caption label there is neither description nor price, but the hover effect
            // and the sound below still start.
            if (!zone.ShopCaption.empty() && widgets.Exists(zone.ShopCaption)) {
                widgets.Set(kDescription, "Visible", "True");
                widgets.Set(kDescription, "Caption", widgets.Get(zone.ShopCaption, "Caption").ToText());
                // The description goes to the right of the picture if it fits on the screen, else
                // to its left. A picture at X 500, 80 wide, gives 580, as 730 is below 800; at X
                // 600 the right side would end at 830, so it gives 450.
                const std::int32_t right = at.X + size.Width;
                const std::int32_t left =
                    right + kDescriptionWidth < kScreenWidth ? right : at.X - kDescriptionWidth;
                const std::int32_t top = zone.VIP && zone.ZoneType == ztMakeUp ? at.Y - 30 : at.Y + 20;
                widgets.Set(kDescription, "Left", IntToStr(left));
                widgets.Set(kDescription, "Top", IntToStr(top));
                widgets.Set(PricePanelName(n), "Visible", "True");
                // This replaces the place under the picture that FillPricePanels chose; the panel
                // now follows the description, 25 to the right of its left edge and 20 above its
                // top.
                widgets.Set(PricePanelName(n), "Left", IntToStr(left + 25));
                widgets.Set(PricePanelName(n), "Top", IntToStr(top - 20));
            }
            // The missing effect marks the moment the pointer arrives, so sound and trace come
            // once and not on each frame. Should the effect leave the list while the pointer
            // stays, all of this starts again.
            if (!effects.Present(kShopCoins, zone.HoverInEffect)) {
                StartHoverEffect(Play, index, zone.HoverInEffect, kHoverIn, Now, ReplacedPicture(game, index),
                                 picture);
                // The star is parked beyond the 800 wide screen and not deleted here; it goes when
                // the pointer leaves.
                if (effects.Present(kShopCoins, StarName(index)))
                    effects.Move(kShopCoins, StarName(index), {1000, 1000});
                Play.Host.Sound().Event("OnItemInShop");
                TraceEvent(Play.Host.Trace(), Now, game, "hover", {{"zone", IntToStr(zone.ID)}});
            }
            zone.Hovered = 1;
            // Collects the zones that would vanish if this offer were bought, so that
            // DrawBoughtZones leaves their place to the hover effect. They are stored as indices
            // into Zones, not as IDs.
            for (std::size_t z = 0; z < game.Scene.Zones.size(); ++z)
                if (IntegersContain(zone.ID, game.Scene.Zones[z].UnVisibleIfZone))
                    Hidden.push_back(static_cast<std::int32_t>(z));
            continue;
        }
        zone.Hovered = 0;
        // A hover-in effect on a zone that is no longer hovered means the pointer has just left
        // it.
        if (effects.Present(kShopCoins, zone.HoverInEffect)) {
            // The pictures are passed in the opposite order to the hover-in call, so the change
            // runs from the offer back to what stands on the floor.
            StartHoverEffect(Play, index, zone.HoverOutEffect, kHoverOut, AddTicks(Now, -kHoverOutBack),
                             picture, ReplacedPicture(game, index));
            effects.Delete(kShopCoins, zone.HoverInEffect);
            // Removing the parked star lets DrawOfferMarks, which runs later in the same frame,
            // add a new one at the proper place for a zone with InShop 2.
            if (effects.Present(kShopCoins, StarName(index))) effects.Delete(kShopCoins, StarName(index));
        }
    }
}

// An empty list gives false, so a zone that names no hiding zones is not hidden.
bool AnyBought(const TIntegers& IDs, const TIntegers& Upgrades) {
    return std::any_of(IDs.begin(), IDs.end(),
                       [&](std::int32_t ID) { return IntegersContain(ID, Upgrades); });
}

// Steps 4 and 5: the zones drawn bought.
void DrawBoughtZones(const TPlay& Play, const TIntegers& Hidden) {
    TGame& game = Play.Game;
    IHostEffects& effects = Play.Host.Effects();
    const TIntegers& upgrades = game.Progress.Player.Upgrades;
    // Active is settled for all zones before the drawing loop below reads it.
    for (TZones& zone : game.Scene.Zones) {
        zone.Active = IntegersContain(zone.ID, upgrades) ? 1 : 0;
        if (effects.Present(kShopCoins, zone.HoverInEffect) ||
            effects.Present(kShopCoins, zone.HoverOutEffect))
            zone.Active = 0;
        // A bought zone gives way to its successor: with UnVisibleIfZone {20} it stops being
        // active as soon as 20 is among the upgrades.
        if (!zone.UnVisibleIfZone.empty() && zone.ID != kZoneAlwaysDrawn &&
            AnyBought(zone.UnVisibleIfZone, upgrades))
            zone.Active = 0;
    }
    // The drawing order is that of the Upgrades list and not of the scene, so a later entry covers
    // an earlier one where they overlap.
    for (const std::int32_t id : upgrades) {
        const std::int32_t index = game.GetZoneByID(id);
        // An upgrade ID that has no zone in this scene is skipped.
        if (index < 0) continue;
        const TZones& zone = At(game.Scene.Zones, index);
        const bool always = zone.ID == kZoneAlwaysDrawn;
        // Hidden is searched by index because HoverPass filled it with indices. SmallPicture is
        // only tested here: a zone without one is not drawn, the exempted zone included, while the
        // picture drawn is Picture.
        if (zone.Active && (always || !IntegersContain(index, Hidden)) && !zone.SmallPicture.empty() &&
            (always || !AnyBought(zone.UnVisibleIfZone, upgrades)))
            Play.Host.Drawing().Graphic().Draw(zone.Picture, zone.PosPicture.X, zone.PosPicture.Y, kFrame,
                                               255, nullptr, 0, 0);
    }
}

// Step 6: the offers not under the pointer are marked by their zones' InShop.
void DrawOfferMarks(const TPlay& Play, bool Hovering, TTick Now) {
    TGame& game = Play.Game;
    IHostEffects& effects = Play.Host.Effects();
    const TPoint mouse = Play.Host.Shell().MousePos();
    for (const TShopOffer& offer : game.Progress.Shop.ShopOffers) {
        const TZones& zone = OfferZone(game, offer);
        // This goes by position and not by the Hovered flag, so of two overlapping offers under
        // the pointer neither gets a mark.
        if (Hovering && OverZonePicture(zone, mouse)) continue;
        // The two kinds of mark live differently: InShop 1 is painted into the frame anew each
        // time, while InShop 2 is an effect that stays in the list and is added only when missing.
        if (zone.InShop == 1) {
            Play.Host.Drawing().Graphic().Draw(offer.Picture, zone.PosPicture.X, zone.PosPicture.Y, kFrame,
                                               kSilhouetteAlpha, nullptr, 0, 255);
        } else if (zone.InShop == 2 && !effects.Present(kShopCoins, StarName(offer.ZoneIndex))) {
            // The arrows belong over what the player sees now, so the replaced zone gives both the
            // centre and the shift. A centre of (300, 200) with a shift of (5, -10) puts them at
            // (305, 190).
            const std::int32_t j = ReplacedZone(game, offer.ZoneIndex);
            const TZones& place = j < 0 ? zone : At(game.Scene.Zones, j);
            const TPoint centre = ZonePictureCentre(place);
            effects.Add(kShopCoins, StarName(offer.ZoneIndex), kArrows, Now,
                        {centre.X + place.ShiftStars.X, centre.Y + place.ShiftStars.Y});
        }
    }
}

// Step 2.4 of the fill: the offers of this visit and the recommendation marker.
void RebuildOffers(const TPlay& Play) {
    TGame& game = Play.Game;
    TShopState& shop = game.Progress.Shop;
    const TPlayer& player = game.Progress.Player;
    shop.ShopOffers.clear();
    for (std::size_t z = 0; z < game.Scene.Zones.size(); ++z) {
        TZones& zone = game.Scene.Zones[z];
        // Scene order becomes offer order, which decides the panel numbers and which of two
        // overlapping offers is hovered.
        if (!ZoneOnOffer(zone, player)) continue;
        TShopOffer offer;
        offer.ZoneIndex = static_cast<std::int32_t>(z);
        offer.Slot = zone.Picture.find("Charlady") != std::string::npos ? kCleanerSlot : 0;
        // The surface name joins the type's text and the picture's name: a ztMakeUp zone with
        // "a.png" gives "P_Hatsa.png", and a type without a text gives "P_a.png".
        Play.Host.Drawing().DeleteSurface("P_" + zTypeToStr(zone.ZoneType) + zone.Picture);
        offer.Picture = zone.Picture;
        zone.ShopPicture = zone.Picture;
        offer.SmallPicture = zone.SmallPicture;
        shop.ShopOffers.push_back(std::move(offer));
    }
    shop.ShopScroll = 0;
    // Recommendations are tried in their own order and the first one that is on offer gets the
    // only marker. When none is, the list stays without it.
    for (const std::int32_t id : game.Scene.Recommendation) {
        const auto offer = std::find_if(shop.ShopOffers.begin(), shop.ShopOffers.end(),
                                        [&](const TShopOffer& O) { return OfferZone(game, O).ID == id; });
        if (offer == shop.ShopOffers.end()) continue;
        const TZones& zone = OfferZone(game, *offer);
        const TPoint centre = ZonePictureCentre(zone);
        // The marker goes into kShopHigh, which DrawShopFrame draws after kShopCoins, so it lies
        // over the hover effects and stars.
        Play.Host.Effects().Add(kShopHigh, kRecommended, kRecommended, Play.Host.Time().FrameTick(),
                                {centre.X, centre.Y - 10});
        break;
    }
}

// Step 2.6: the price panels of the first fifteen offers, green when affordable.
void FillPricePanels(const TPlay& Play) {
    TGame& game = Play.Game;
    IHostWidgets& widgets = Play.Host.Widgets();
    IHostDrawing& drawing = Play.Host.Drawing();
    // The panels are only prepared here and stay hidden; HoverPass shows one when its offer is
    // pointed at.
    for (std::int32_t n = 1; n <= kShopPricePanels; ++n) widgets.Set(PricePanelName(n), "Visible", "False");
    const std::vector<TShopOffer>& offers = game.Progress.Shop.ShopOffers;
    // Offers past the last panel are left out, so the list may be longer than the number of
    // panels.
    const std::size_t count = std::min<std::size_t>(kShopPricePanels, offers.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string panel = PricePanelName(static_cast<std::int32_t>(i) + 1);
        const TZones& zone = OfferZone(game, offers[i]);
        // A price equal to the coins still counts as affordable: 200 coins and a price of 200 give
        // green.
        const char* picture = zone.Price <= game.Progress.Player.CurrentCoins ? kPriceGreen : kPriceRed;
        drawing.LoadPicture(picture, picture);
        SetWidgetPictures(widgets, panel, picture);
        widgets.Set(panel + "Count", "Caption", IntToStr(zone.Price));
        // The panel stands at the zone itself unless the zone's own UnVisibleIfZone begins with a
        // zone of this scene; then that zone's picture sets the place.
        const TZones* place = &zone;
        if (!zone.UnVisibleIfZone.empty())
            if (const std::int32_t j = game.GetZoneByID(zone.UnVisibleIfZone.front()); j >= 0)
                place = &At(game.Scene.Zones, j);
        // A picture at X 100 that is 120 wide gives 100 + 60 - 50 = 110.
        widgets.Set(panel, "Left",
                    IntToStr(place->PosPicture.X + place->PictureSize.Width / 2 - kPricePanelHalf));
        // The panel overlaps the bottom of the picture by 27 but goes no lower than 570: Y 300
        // with height 100 gives 373, while Y 500 with height 120 would give 593 and is held at
        // 570.
        widgets.Set(panel, "Top",
                    IntToStr(std::min(place->PosPicture.Y + place->PictureSize.Height - 27, kPriceLowest)));
    }
}

void ShowTotals(const TPlay& Play) {
    IHostWidgets& widgets = Play.Host.Widgets();
    // The shop and the vitrine each have a label for the total, and both are set so that they
    // agree when the player switches between them.
    const std::string coins = IntToStr(Play.Game.Progress.Player.CurrentCoins);
    widgets.Set("WShopUpgrade_LTotalMoneyCount", "Caption", coins);
    widgets.Set("WVitrine_LTotalMoneyCount", "Caption", coins);
}

void HideCaptionWidgets(IHostWidgets& Widgets) {
    for (std::int32_t k = 1; k <= kCaptionGroups; ++k) {
        Widgets.Set("WShopUpgrade_BCMG" + IntToStr(k), "Visible", "False");
        Widgets.Set("WShopUpgrade_LGameCaption" + IntToStr(k), "Visible", "False");
    }
}

// Inside this function the parameter At hides the lookup function of the same name. The widget is
// made visible only after it has its place.
void Place(IHostWidgets& Widgets, const std::string& Widget, TPoint At) {
    Widgets.Set(Widget, "Left", IntToStr(At.X));
    Widgets.Set(Widget, "Top", IntToStr(At.Y));
    Widgets.Set(Widget, "Visible", "True");
}

// The level's new zone in the new-feature window over the shop.
void ShowNewZone(const TPlay& Play) {
    TGame& game = Play.Game;
    const std::int32_t id = game.Run.Level.NewZoneInShop;
    // A negative ID means that the level brings no new zone, and the window is not opened.
    if (id < 0) return;
    const std::int32_t index = game.GetZoneByID(id);
    if (index < 0) return;
    const TZones& zone = At(game.Scene.Zones, index);
    IHostWidgets& widgets = Play.Host.Widgets();
    SetWidgetPictures(widgets, "WNewFeature_LFeaturePic", zone.Picture);
    // Without a caption label the description keeps the text it had.
    if (!zone.NewCaption.empty() && widgets.Exists(zone.NewCaption))
        widgets.Set("WNewFeature_LFeatureDescription", "Caption",
                    widgets.Get(zone.NewCaption, "Caption").ToText());
    // With this window on top HoverOn is false, so the offers beneath do not react to the pointer.
    widgets.ShowModal("WNewFeature");
    game.Shell.PrevGameState = TGameState::Shop;
}

// The first boutique's tutorial: the hint windows at levels 1 and 3, the bubble at level 2.
void ShowTutorial(const TPlay& Play) {
    const TPlayer& player = Play.Game.Progress.Player;
    if (player.CurrentEpisod != 1) return;
    IHostWidgets& widgets = Play.Host.Widgets();
    if (player.CurrentLevel == 1) widgets.ShowModal("WShopUpgradeHint");
    if (player.CurrentLevel == 3) widgets.ShowModal("WShopUpgrade_HintCleaning");
    // The bubble locks the shop: HoverOn turns false, ContinueFromShop returns at once and the
    // button is disabled. ShowVitrineOverShop lifts all of this, so opening the vitrine is the way
    // on.
    if (player.CurrentLevel == 2) {
        widgets.Set(kBubble, "Visible", "True");
        widgets.Set(kBubbleArrow, "Visible", "True");
        widgets.Set(kContinue, "Enabled", "False");
    }
}

}  // namespace

// A zone is offered when it can be bought, its level has been reached, it is not owned and
// everything in AfterZone is owned. AfterZone {3, 4} with only 3 bought keeps it out; an empty
// AfterZone asks for nothing. The price plays no part.
bool ZoneOnOffer(const TZones& Zone, const TPlayer& Player) {
    return Zone.Buy && Zone.Level <= Player.CurrentLevel && !IntegersContain(Zone.ID, Player.Upgrades) &&
           std::all_of(Zone.AfterZone.begin(), Zone.AfterZone.end(),
                       [&](std::int32_t ID) { return IntegersContain(ID, Player.Upgrades); });
}

// Each item is compared with the whole purse and not with what is left after the others: 100 coins
// and two zones at 80 count as 2. Items with a price of 0 are not counted.
TAffordable CountAffordable(const tZonesArr& Zones, const std::vector<TVitrineUpgrade>& Items,
                            const TPlayer& Player) {
    TAffordable counts;
    counts.Upgrades =
        static_cast<std::int32_t>(std::count_if(Zones.begin(), Zones.end(), [&](const TZones& Zone) {
            return ZoneOnOffer(Zone, Player) && Zone.Price > 0 && Zone.Price <= Player.CurrentCoins;
        }));
    counts.Decorations =
        static_cast<std::int32_t>(std::count_if(Items.begin(), Items.end(), [&](const TVitrineUpgrade& Item) {
            return !IntegersContain(Item.ID, Player.VitrineUpgrades) && Item.Cost > 0 &&
                   Item.Cost <= Player.CurrentCoins;
        }));
    return counts;
}

// RebuildOffers puts this text into a surface name, so changing a word changes which surface is
// deleted there.
std::string zTypeToStr(tZoneTypes ZoneType) {
    switch (ZoneType) {
        case ztBegin:
            return "Begin";
        case ztKabinka:
            return "Kabinka";
        case ztFootWears:
            return "FootWears";
        case ztMakeUp:
            return "Hats";
        default:
            return {};
    }
}

// The link is stored on the old zone, so the search runs backwards for a zone whose first
// UnVisibleIfZone entry is this ID. With {20, 30} the zone is replaced by 20 but not by 30. The
// first match in scene order wins, and -1 means that nothing is replaced.
std::int32_t ReplacedZone(const TGame& Game, std::int32_t ZoneIndex) {
    const tZonesArr& zones = Game.Scene.Zones;
    const std::int32_t id = At(zones, ZoneIndex).ID;
    for (std::size_t j = 0; j < zones.size(); ++j)
        if (!zones[j].UnVisibleIfZone.empty() && zones[j].UnVisibleIfZone.front() == id)
            return static_cast<std::int32_t>(j);
    return -1;
}

// Halves are cut to whole pixels: a width of 75 adds 37.
TPoint ZonePictureCentre(const TZones& Zone) {
    return {Zone.PosPicture.X + Zone.PictureSize.Width / 2, Zone.PosPicture.Y + Zone.PictureSize.Height / 2};
}

bool OverZonePicture(const TZones& Zone, TPoint P) {
    // A zone whose picture is missing has no size and no place to be pointed at.
    if (Zone.PictureSize.Width <= 0 || Zone.PictureSize.Height <= 0) return false;
    // Both edges count as inside: at X 100 with width 50 the values 100 to 150 all match.
    return P.X >= Zone.PosPicture.X && P.X <= Zone.PosPicture.X + Zone.PictureSize.Width &&
           P.Y >= Zone.PosPicture.Y && P.Y <= Zone.PosPicture.Y + Zone.PictureSize.Height;
}

std::string PricePanelName(std::int32_t N) { return "WShopUpgrade_LPrice" + IntToStr(N); }

// All three states get the same picture, so the widget looks alike at rest, under the pointer and
// pressed. DescribeShop reads "Picture" back to tell the panel's colour.
void SetWidgetPictures(IHostWidgets& Widgets, const std::string& Widget, const std::string& Picture) {
    for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        Widgets.Set(Widget, property, Picture);
}

bool WidgetVisible(IHostWidgets& Widgets, const std::string& Widget) {
    return Widgets.Get(Widget, "Visible").ToText() == "True";
}

void ShowShop(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            IHostDrawing& drawing = Play.Host.Drawing();
            if (!drawing.SurfaceExists(kOneByte)) drawing.CreateSurface(kOneByte, {1, 1});
            // The tutorial lock is undone before ShowTutorial, further down, decides whether this
            // visit needs it.
            widgets.Set(kBubble, "Visible", "False");
            widgets.Set(kBubbleArrow, "Visible", "False");
            widgets.Set(kContinue, "Enabled", "True");
            // A time left from before would make ContinueFromShop refuse and ShopTick leave the
            // shop by itself.
            game.Progress.Shop.ShopAutoContinueTime = 0;
            ResetEffectList(Play.Host.Effects(), kShopHigh);
            ResetEffectList(Play.Host.Effects(), kShopCoins);
            FillShop(Play, true);
            game.Shell.GameState = TGameState::Shop;
            // The other forms are closed before the shop's form opens; the new-feature and hint
            // windows follow so that they lie above it.
            widgets.HideModalList();
            widgets.ShowModal(kShopForm);
            ShowNewZone(Play);
            ShowTutorial(Play);
            const TPlayer& player = game.Progress.Player;
            TraceEvent(Play.Host.Trace(), Play.Host.Time().FrameTick(), game, "shop-open",
                       {{"coins", IntToStr(player.CurrentCoins)},
                        {"offers", IntToStr(static_cast<std::int64_t>(game.Progress.Shop.ShopOffers.size()))},
                        {"affordable", IntToStr(game.Progress.AffordableUpgrades)},
                        {"decorations", IntToStr(game.Progress.AffordableDecorations)}});
            // The vitrine opens by itself only if a decoration is affordable, and not in the first
            // two levels of episode 1. On even levels that is enough; on odd ones no upgrade may
            // be affordable either. It comes last because it changes the game state from Shop to
            // Vitrine.
            if ((player.CurrentEpisod > 1 || player.CurrentLevel > 2) &&
                (player.CurrentLevel % 2 == 0 || game.Progress.AffordableUpgrades == 0) &&
                game.Progress.AffordableDecorations > 0)
                ShowVitrineOverShop(Play);
        },
        "TGame.ShowShop");
}

// With Rebuild false the scene and the widgets are refreshed but the list of offers, the scroll
// position and the recommendation marker stay as they are.
void FillShop(const TPlay& Play, bool Rebuild) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostDrawing& drawing = Play.Host.Drawing();
            const TSize size = drawing.SurfaceSize(kBackGround);
            drawing.Graphic().DrawRect({0, 0, size.Width, size.Height}, true, kBackGround, 0, 255);
            // Clears what play left on the zones before the scene is drawn for the shop.
            for (TZones& zone : game.Scene.Zones) {
                zone.Dirty = 0;
                zone.Busy = 0;
                zone.Hovered = 0;
                zone.PaketPictures.clear();
            }
            DrawLevelBackGround(Play);
            // The door is drawn before the pictures, and so under them, when BeforePicture is set.
            // Otherwise it is drawn after them, and only in episodes below 6.
            if (game.Scene.BeforePicture) DrawDoor(Play, kBackGround);
            DrawPictures(Play, kBackGround, game.Scene.Pictures);
            if (!game.Scene.BeforePicture && game.Progress.Player.CurrentEpisod < 6)
                DrawDoor(Play, kBackGround);
            // The offers must be rebuilt before FillPricePanels, which numbers and prices the
            // panels from them.
            if (Rebuild) RebuildOffers(Play);
            ShowTotals(Play);
            FillPricePanels(Play);
            FillVitrine(Play);
            FillZonesCaptions(Play);
        },
        "TGame.FillShop");
}

void HideZonesCaptions(const TPlay& Play) {
    Guarded([&] { HideCaptionWidgets(Play.Host.Widgets()); }, "TGame.FillShop");
}

void FillZonesCaptions(const TPlay& Play) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            // Everything is hidden first, so each early exit or skip below leaves its group
            // hidden.
            HideCaptionWidgets(widgets);
            const TPoints& points = game.Scene.CaptionsZonesPos;
            // Fewer than the six points of the three groups show no group.
            if (points.size() < 2 * kCaptionGroups) return;
            // Indexed by the variant number 0 to 2 held in the player's MiniGames, not by the
            // group number.
            const std::string* names[kMiniGameVariants] = {&game.Scene.CaptionZone1, &game.Scene.CaptionZone2,
                                                           &game.Scene.CaptionZone3};
            const TIntegers& variants = game.Progress.Player.MiniGames;
            for (std::int32_t k = 1; k <= kCaptionGroups; ++k) {
                // A player with fewer mini-games than groups leaves the remaining groups hidden.
                if (static_cast<std::size_t>(k - 1) >= variants.size()) break;
                const std::int32_t v = variants[static_cast<std::size_t>(k - 1)];
                if (v < 0 || v >= kMiniGameVariants) continue;  // no such variant: the group stays hidden
                const std::string& label = *names[v];
                if (label.empty() || !widgets.Exists(label)) continue;
                const std::string caption = "WShopUpgrade_LGameCaption" + IntToStr(k);
                // Points come in pairs, button first and then caption: group 2 uses points 2 and
                // 3.
                Place(widgets, "WShopUpgrade_BCMG" + IntToStr(k),
                      points[static_cast<std::size_t>(2 * k - 2)]);
                Place(widgets, caption, points[static_cast<std::size_t>(2 * k - 1)]);
                widgets.Set(caption, "Caption", widgets.Get(label, "Caption").ToText());
            }
        },
        "TGame.FillZonesCaptions");
}

void DrawShopFrame(const TPlay& Play) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Play.Host.Widgets();
            IHostEffects& effects = Play.Host.Effects();
            const TTick now = Play.Host.Time().FrameTick();
            // The full background covers the previous frame, so whatever should remain visible has
            // to be drawn again below.
            Play.Host.Drawing().Graphic().Draw(kBackGround, 0, 0, kFrame, 255, nullptr, 0, 0);
            widgets.Set("WVitrine_RLItemsDescriptions", "Visible", "False");
            widgets.Set("WVitrine_LPrice", "Visible", "False");
            // The description is blanked and hidden on each frame; HoverPass brings it back while
            // an offer with a caption is pointed at.
            widgets.Set(kDescription, "Caption", " ");
            widgets.Set(kDescription, "Visible", "False");
            TIntegers hidden;
            // Asked once so that the hover pass and the offer marks act on the same answer within
            // a frame.
            const bool hovering = HoverOn(Play);
            if (hovering) HoverPass(Play, hidden, now);
            DrawBoughtZones(Play, hidden);
            DrawOfferMarks(Play, hovering, now);
            for (const char* list : {kShopCoins, kShopHigh})
                if (effects.HasList(list)) {
                    effects.Update(list, now);
                    effects.Draw(list, kFrame, now, {0, 0});
                }
        },
        "TZelGameEngine._DrawMemorySurface_Shop");
}

void ShopTick(const TPlay& Play) {
    Guarded(
        [&] {
            TShopState& shop = Play.Game.Progress.Shop;
            const TTick now = Play.Host.Time().FrameTick();
            if (Play.Host.Effects().HasList(kShopCoins)) Play.Host.Effects().Update(kShopCoins, now);
            // Zero means that no time is set. The due tick must have passed: at exactly that tick
            // nothing happens yet.
            if (shop.ShopAutoContinueTime > 0 && TickDiff(now, shop.ShopAutoContinueTime) > 0) {
                // Cleared before the call, because ContinueFromShop returns at once while a time
                // is set.
                shop.ShopAutoContinueTime = 0;
                TraceEvent(Play.Host.Trace(), now, Play.Game, "shop-continue", {{"by", "auto"}});
                ContinueFromShop(Play);
            }
        },
        "TZelGameEngine._TickTimer_Shop");
}

void ContinueFromShop(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            // The tutorial bubble holds the player in the shop, and a pending automatic continue
            // keeps a second request from starting the level first.
            if (WidgetVisible(Play.Host.Widgets(), kBubble) || game.Progress.Shop.ShopAutoContinueTime > 0)
                return;
            IHostDrawing& drawing = Play.Host.Drawing();
            for (const char* surface : {"ShopUpgrade.png", "Zoom1", "Zoom2"}) drawing.DeleteSurface(surface);
            Play.Host.Shell().FadeFrameToBlack(kFadeMs);
            TGameTimers& timers = game.Timers;
            timers.FadeInPending = 1;
            // The fade-in is timed by the system clock, read after the call that fades to black,
            // and not by the frame's tick. A start at 10000 ends at 10700.
            timers.FadeInStart = Play.Host.Time().SystemTick();
            timers.FadeInEnd = AddTicks(timers.FadeInStart, kFadeMs);
            PreStartLevel(Play);
            StartLevel(Play);
        },
        "TZelGameEngine.WShopUpgrade_BContinue_MouseUp");
}

void ShowVitrineOverShop(const TPlay& Play) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Play.Host.Widgets();
            // Lifts the lock that ShowTutorial sets at level 2, so the continue button works once
            // the player comes back.
            widgets.Set(kBubble, "Visible", "False");
            widgets.Set(kBubbleArrow, "Visible", "False");
            widgets.Set(kContinue, "Enabled", "True");
            HideZonesCaptions(Play);
            // The modal list is not cleared here, so the shop's form is not closed by this call.
            widgets.ShowModal("WVitrine");
            Play.Game.Shell.GameState = TGameState::Vitrine;
        },
        "TZelGameEngine.WShopUpgrade_BVitrine_MouseUp");
}

void ShowShopFromVitrine(const TPlay& Play) {
    Guarded(
        [&] {
            IHostWidgets& widgets = Play.Host.Widgets();
            // Puts back the captions that ShowVitrineOverShop hid. FillShop is not called, so
            // offers and price panels are as they were before the vitrine opened.
            FillZonesCaptions(Play);
            widgets.HideModalList();
            widgets.ShowModal(kShopForm);
            Play.Game.Shell.GameState = TGameState::Shop;
        },
        "TZelGameEngine.WVitrine_BShopUpgrade_MouseUp");
}

void AddDeveloperCoins(const TPlay& Play) {
    Guarded(
        [&] {
            if (!Play.Host.Shell().DeveloperMode()) return;
            Play.Game.Progress.Player.CurrentCoins += kDeveloperCoins;
            // The labels do not follow the player's coins by themselves and have to be set again.
            ShowTotals(Play);
        },
        "TZelGameEngine.WShopUpgrade_LTotalMoney_MouseUp");
}

void DescribeShop(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines) {
    const TShopState& shop = Game.Progress.Shop;
    // An empty property is written as "-", so each field of a line keeps a visible value.
    const auto text = [&](const std::string& Widget, const char* Property) {
        const std::string value = Widgets.Get(Widget, Property).ToText();
        return value.empty() ? std::string("-") : value;
    };
    Lines.push_back("shop upgrades=" + IntToStr(Game.Progress.AffordableUpgrades) +
                    " decorations=" + IntToStr(Game.Progress.AffordableDecorations) +
                    " auto=" + IntToStr(shop.ShopAutoContinueTime) +
                    " coins=" + text("WShopUpgrade_LTotalMoneyCount", "Caption") +
                    " selected=" + IntToStr(shop.ShopSelected) + " scroll=" + IntToStr(shop.ShopScroll));
    std::int32_t recommended = -1;
    for (std::size_t i = 0; i < shop.ShopOffers.size(); ++i) {
        const TShopOffer& offer = shop.ShopOffers[i];
        // The index is checked here before use, and an offer that points outside the zones gets no
        // line.
        if (offer.ZoneIndex < 0 || static_cast<std::size_t>(offer.ZoneIndex) >= Game.Scene.Zones.size())
            continue;
        const TZones& zone = Game.Scene.Zones[static_cast<std::size_t>(offer.ZoneIndex)];
        // Only offers with a panel of their own can report its picture; those past the last panel
        // show "-".
        const std::string panel = i < static_cast<std::size_t>(kShopPricePanels)
                                      ? text(PricePanelName(static_cast<std::int32_t>(i) + 1), "Picture")
                                      : std::string("-");
        Lines.push_back("offer " + IntToStr(zone.ID) + " slot=" + IntToStr(offer.Slot) + " price=" +
                        IntToStr(zone.Price) + " panel=" + panel + " hovered=" + IntToStr(zone.Hovered));
        if (zone.Hovered)
            Lines.push_back("hovered " + IntToStr(zone.ID) + " description=" + text(kDescription, "Left") +
                            "," + text(kDescription, "Top") +
                            " price=" + text(PricePanelName(static_cast<std::int32_t>(i) + 1), "Left") + "," +
                            text(PricePanelName(static_cast<std::int32_t>(i) + 1), "Top"));
    }
    // Repeats the search of RebuildOffers instead of asking the effect list, so the order, the
    // first match and the 10 pixels above the centre must be kept the same in both.
    for (const std::int32_t id : Game.Scene.Recommendation) {
        const auto offer =
            std::find_if(shop.ShopOffers.begin(), shop.ShopOffers.end(), [&](const TShopOffer& O) {
                return O.ZoneIndex >= 0 && static_cast<std::size_t>(O.ZoneIndex) < Game.Scene.Zones.size() &&
                       Game.Scene.Zones[static_cast<std::size_t>(O.ZoneIndex)].ID == id;
            });
        if (offer == shop.ShopOffers.end()) continue;
        const TPoint centre = ZonePictureCentre(Game.Scene.Zones[static_cast<std::size_t>(offer->ZoneIndex)]);
        Lines.push_back("recommended " + IntToStr(id) + " at " + IntToStr(centre.X) + "," +
                        IntToStr(centre.Y - 10));
        recommended = id;
        break;
    }
    // The -1 is still there when no recommended zone is on offer, and the line is written all the
    // same.
    if (recommended < 0) Lines.push_back("recommended -");
}

}  // namespace zel
