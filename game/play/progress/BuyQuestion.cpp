// The shop-upgrade screen's buy question and item strip.
#include "game/play/progress/BuyQuestion.h"

#include <algorithm>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/progress/ShopScreen.h"

namespace zel {

namespace {

// Runs the shop screen's purchases: a strip of slots shows the zones for sale, a click on a slot
// or on the shop floor opens the question window, and its answer books the purchase. The parts
// meet in the shop state: filling the strip writes each offer's Slot, opening the question turns a
// click into ShopSelected, and buying reads ShopSelected back. A purchase changes the player and
// saves before it starts effects and refills the shop. Once nothing more is affordable, a timer is
// set that also keeps the question from opening again.
constexpr char kQuestion[] = "WBuyQuestion";
constexpr char kPicture[] = "WBuyQuestion_LUpgradePic";
constexpr char kScaledPicture[] = "WBuyQuestion_LUpgradePic_";
constexpr char kFlyPath[] = "FPath";
constexpr std::int32_t kPurchaseEffectsAfter = 500;
constexpr std::int32_t kAutoContinueAfter = 600;
constexpr std::int32_t kCleaner = 201;
constexpr std::int32_t kTraining1 = 202;
constexpr std::int32_t kTraining2 = 203;
constexpr std::int32_t kSlotWidth = 80;
constexpr std::int32_t kSlotHeight = 120;
constexpr std::int32_t kZoneShownOnce1 = 151;  // shown while not bought, then its follow-up 152
constexpr std::int32_t kZoneShownOnce2 = 152;
const TPoint kScreenCentre{400, 300};

std::string Slot(std::int32_t N) { return "WShopUpgrade_LUpgrade" + IntToStr(N); }

// Flight paths are offsets from the screen centre: a mouse at (600, 200) gives (200, -100), and
// (400, 300) gives no offset.
TPoint FromCentre(TPoint P) { return {P.X - kScreenCentre.X, P.Y - kScreenCentre.Y}; }

// The window's opening effect flies in from Offset, its closing effect back there.
void ScriptFlight(const TPlay& Play, TPoint Offset, bool Opening) {
    IHostWidgets& widgets = Play.Host.Widgets();
    IHostEffects& effects = Play.Host.Effects();
    if (Opening) {
        const std::string open = widgets.Get(kQuestion, "OpeningEffectName").ToText();
        if (!open.empty()) effects.SetFormEffectPath(open, kFlyPath, FlyPathScript(Offset, {0, 0}));
    }
    // Set on opening too, so the window has a way back to where it came from if it closes without
    // a purchase.
    const std::string close = widgets.Get(kQuestion, "ClosingEffectName").ToText();
    if (!close.empty()) effects.SetFormEffectPath(close, kFlyPath, FlyPathScript({0, 0}, Offset));
}

void Show(IHostWidgets& Widgets, const char* Widget, bool Shown) {
    Widgets.Set(Widget, "Visible", Shown ? "True" : "False");
}

// The question's picture: the zone's own, or a copy scaled to the picture widget's height.
std::string QuestionPicture(const TPlay& Play, const TZones& Zone) {
    const TZelVariant height = Play.Host.Widgets().Get(kPicture, "Height");
    // A missing widget height or a picture without height counts as scale 1, which also avoids
    // dividing by zero. A widget 150 high and a picture 300 high give 0.5.
    const double r = height.IsNull() || Zone.PictureSize.Height <= 0
                         ? 1.0
                         : static_cast<double>(height.ToInteger()) / Zone.PictureSize.Height;
    // Pictures are only ever shrunk; one that already fits is used under its own name without a
    // copy.
    if (r >= 1) return Zone.Picture;
    IHostDrawing& drawing = Play.Host.Drawing();
    // All scaled pictures share one surface name, so the previous question's copy has to go before
    // a new one is created.
    drawing.DeleteSurface(kScaledPicture);
    drawing.CreateSurface(kScaledPicture, Zone.PictureSize);
    drawing.ZoomInto(Zone.Picture, kScaledPicture, r);
    return kScaledPicture;
}

// The zone whose price and picture a strip slot of zone Index shows: the cleaner's slot shows her
// next training step.
std::int32_t ShownZone(const TGame& Game, std::int32_t Index) {
    const TZones& zone = At(Game.Scene.Zones, Index);
    if (zone.ID != kCleaner) return Index;
    const TIntegers& upgrades = Game.Progress.Player.Upgrades;
    std::int32_t shown = Index;
    // The second test runs after the first and wins: with 201 bought the slot shows 202, and with
    // 202 bought as well it shows 203. If the next zone is not found, the earlier choice stands.
    if (IntegersContain(kCleaner, upgrades))
        if (const std::int32_t next = Game.GetZoneByID(kTraining1); next >= 0) shown = next;
    if (IntegersContain(kTraining1, upgrades))
        if (const std::int32_t next = Game.GetZoneByID(kTraining2); next >= 0) shown = next;
    return shown;
}

// The prefix and zone type keep the strip copy's name apart from the full-size picture;
// FillShopItems also compares these names to spot duplicates.
std::string StripName(const TZones& Zone) { return "P_" + zTypeToStr(Zone.ZoneType) + Zone.Picture; }

// The strip copy: the zone picture zoomed to fit 80 x 120.
void MakeStripCopy(const TPlay& Play, const TZones& Zone) {
    IHostDrawing& drawing = Play.Host.Drawing();
    drawing.DeleteSurface(Zone.ShopPicture);
    drawing.CreateSurface(Zone.ShopPicture, Zone.PictureSize);
    // Starts at 1 so small pictures are not enlarged, then takes the tighter limit: a 160 x 200
    // picture gets 0.5 from its width and 0.6 from its height, and is drawn at 0.5.
    double zoom = 1.0;
    if (Zone.PictureSize.Width > kSlotWidth) zoom = static_cast<double>(kSlotWidth) / Zone.PictureSize.Width;
    if (Zone.PictureSize.Height > kSlotHeight)
        zoom = std::min(zoom, static_cast<double>(kSlotHeight) / Zone.PictureSize.Height);
    drawing.ZoomInto(Zone.Picture, Zone.ShopPicture, zoom);
}

}  // namespace

// Writes the path text for a flight from From to To, naming To a second time as the point where
// the effect stops.
std::string FlyPathScript(TPoint From, TPoint To) {
    return " Path  " + PathPoint(From) + " -- \"0.3\" " + PathPoint(To) + "; Ending Stop " + PathPoint(To) +
           ";";
}

TBuyButtons BuyButtonsFor(std::int32_t ZoneID) {
    TBuyButtons b;
    if (ZoneID == kCleaner) b = {false, false, true, true, false, false};
    if (ZoneID == kTraining1 || ZoneID == kTraining2) b = {false, false, false, false, true, true};
    // Only Buy and Teach are swapped here; the captions keep the defaults of TBuyButtons, unlike
    // the two cases above, which set every field.
    if (ZoneID >= 110 && ZoneID <= 112) {
        b.Buy = false;
        b.Teach = true;
    }
    return b;
}

void ShopFloorClick(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            if (WidgetVisible(widgets, "WShopUpgrade_LDialog1")) return;
            // The advice gets the click first; if it takes it, the click is not passed on and no
            // item is looked up.
            if (WGrannyAdvice_BNext_MouseUp(Play)) {
                game.Floor.PassClickToInterface = 0;
                return;
            }
            game.Floor.PassClickToInterface = 1;
            if (widgets.TopModal() != kShopForm) return;
            const TPoint mouse = Play.Host.Shell().MousePos();
            const std::vector<TShopOffer>& offers = game.Progress.Shop.ShopOffers;
            for (std::size_t i = 0; i < offers.size(); ++i) {
                if (!OverZonePicture(At(game.Scene.Zones, offers[i].ZoneIndex), mouse)) continue;
                widgets.Set("WShopUpgrade_RLItemsDescriptions", "Visible", "False");
                // The offer index is turned into a strip number that OpenBuyQuestion turns back:
                // index 4 with scroll 2 gives number 3, and 3 + 2 - 1 is 4 again. The first offer
                // under the mouse wins.
                OpenBuyQuestion(Play, static_cast<std::int32_t>(i) - game.Progress.Shop.ShopScroll + 1,
                                false);
                return;
            }
        },
        "TZelGameEngine._MouseDown_Shop");
}

void OpenBuyQuestion(const TPlay& Play, std::int32_t Number, bool FromSlot) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TShopState& shop = game.Progress.Shop;
            IHostWidgets& widgets = Play.Host.Widgets();
            // Set by a purchase that left nothing affordable; from then on the shop is about to
            // continue, so no new question opens.
            if (shop.ShopAutoContinueTime >= 1) return;
            const std::int32_t count = static_cast<std::int32_t>(shop.ShopOffers.size());
            std::int32_t e = 0;
            if (FromSlot) {
                // FillShopItems gives dimmed slots an alpha of 38, so this text comparison is what
                // makes them unclickable.
                if (widgets.Get(Slot(Number), "PictureAlpha").ToText() != "255") return;
                const auto found = std::find_if(shop.ShopOffers.begin(), shop.ShopOffers.end(),
                                                [&](const TShopOffer& O) { return O.Slot == Number; });
                e = static_cast<std::int32_t>(found - shop.ShopOffers.begin());
            } else {
                e = Number + shop.ShopScroll - 1;
            }
            // A number past the end wraps round to the start once, provided there are at least
            // kStripShown offers: with 10 offers, index 11 becomes 1. A shorter list has nothing
            // to wrap to, and the click is dropped.
            if (e >= count) {
                if (count < kStripShown) return;
                e -= count;
            }
            const TZones& zone = At(game.Scene.Zones, At(shop.ShopOffers, e).ZoneIndex);
            // Remembered for BuySelectedUpgrade, which takes no argument and buys whatever offer
            // was asked about last.
            shop.ShopSelected = e;
            const TBuyButtons b = BuyButtonsFor(zone.ID);
            Show(widgets, "WBuyQuestion_LCaptionBuy", b.CaptionBuy);
            Show(widgets, "WBuyQuestion_BBuy", b.Buy);
            Show(widgets, "WBuyQuestion_LCaptionHire", b.CaptionHire);
            Show(widgets, "WBuyQuestion_BHire", b.Hire);
            Show(widgets, "WBuyQuestion_LTeach", b.CaptionTeach);
            Show(widgets, "WBuyQuestion_BTeach", b.Teach);
            SetWidgetPictures(widgets, kPicture, QuestionPicture(Play, zone));
            widgets.Set("WBuyQuestion_LPriceCount", "Caption", IntToStr(zone.Price));
            widgets.Set("WBuyQuestion_LUpgradeDescription", "Caption",
                        widgets.Get("WShopUpgrade_RLItemsDescriptions", "Caption").ToText());
            // The path is written before the window is shown, so the opening effect can start from
            // the mouse position.
            ScriptFlight(Play, FromCentre(Play.Host.Shell().MousePos()), true);
            widgets.ShowModal(kQuestion);
            // Coins equal to the price are enough. All three buttons get the same state, since
            // only the visibility set above tells them apart.
            const bool affordable = game.Progress.Player.CurrentCoins >= zone.Price;
            for (const char* button : {"WBuyQuestion_BBuy", "WBuyQuestion_BHire", "WBuyQuestion_BTeach"})
                widgets.Set(button, "Enabled", affordable ? "True" : "False");
            TraceEvent(Play.Host.Trace(), Play.Host.Time().FrameTick(), game, "buy-ask",
                       {{"zone", IntToStr(zone.ID)},
                        {"price", IntToStr(zone.Price)},
                        {"enabled", affordable ? "yes" : "no"}});
        },
        [&] { return "TZelGameEngine.WShopUpgrade_LUpgrade_MouseUp (" + IntToStr(Number) + ")"; });
}

void BuySelectedUpgrade(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TShopState& shop = game.Progress.Shop;
            TPlayer& player = game.Progress.Player;
            // The checks come first: a refused purchase changes nothing, saved or not.
            if (shop.ShopSelected < 0 ||
                static_cast<std::size_t>(shop.ShopSelected) >= shop.ShopOffers.size()) {
                LogError("TZelGameEngine.WBuyQuestion_BBuy_MouseUp  no offer " + IntToStr(shop.ShopSelected));
                return;
            }
            // Copied rather than referenced, so the offer stays usable whatever later steps do to
            // ShopOffers.
            const TShopOffer offer = shop.ShopOffers[static_cast<std::size_t>(shop.ShopSelected)];
            TZones& zone = At(game.Scene.Zones, offer.ZoneIndex);
            // Checked again here although the question already disabled its buttons; it also keeps
            // a zone from being paid for twice. If both reasons apply, the log names the price.
            if (zone.Price > player.CurrentCoins || IntegersContain(zone.ID, player.Upgrades)) {
                LogError("TZelGameEngine.WBuyQuestion_BBuy_MouseUp  zone " + IntToStr(zone.ID) +
                         (zone.Price > player.CurrentCoins ? " costs more than the coins" : " is bought"));
                return;
            }
            IHostEffects& effects = Play.Host.Effects();
            // Both effect lists are recreated empty, so nothing from an earlier purchase is left
            // in them.
            for (const char* list : {kShopCoins, kShopHigh}) {
                if (effects.HasList(list)) effects.DeleteList(list);
                effects.AddList(list);
            }
            // Upgrade, active zone and coins change together before SavePlayer, so the saved
            // player has both the item and the reduced coins. Effects come afterwards and cannot
            // hold up the save.
            player.Upgrades.push_back(zone.ID);
            zone.Active = 1;
            player.CurrentCoins -= zone.Price;
            Play.Host.Shell().SavePlayer();
            const TTick t = Play.Host.Time().FrameTick();
            const TPoint centre = ZonePictureCentre(zone);
            const TTick later = AddTicks(t, kPurchaseEffectsAfter);
            // The tick in the names keeps the effects of purchases made at different ticks apart.
            const std::string star = "WBuyQuestion_BBuy_MouseUp_" + IntToStr(t);
            const std::string sparkle = "efSparkle_" + IntToStr(t);
            effects.Add(kShopCoins, star, "efShopUpgrItemStar.xml", later, centre);
            effects.Add(kShopCoins, sparkle, "efSparkle.xml", later, centre);
            effects.SetResource(kShopCoins, sparkle, "Picture", offer.Picture);
            // Redirects the closing flight, set at opening to return to the click, to the bought
            // item's place; it must come before HideTopModal closes the window.
            ScriptFlight(Play, FromCentre(centre), false);
            Play.Host.Sound().EventAt("ItemInShopShow", later);
            TraceEvent(Play.Host.Trace(), t, game, "buy",
                       {{"zone", IntToStr(zone.ID)},
                        {"price", IntToStr(zone.Price)},
                        {"coins", IntToStr(player.CurrentCoins)}});
            // Needs the updated Upgrades and coins, otherwise the strip would still offer the
            // bought item and enable prices by the old balance.
            FillShop(Play, true);
            Play.Host.Widgets().HideTopModal();
            // Counted with the coins left after paying. When both counts are zero, the timer is
            // set 600 ticks after the purchase.
            const TAffordable counts = CountAffordable(game.Scene.Zones, game.Scene.Vitrine.Upgrades, player);
            game.Progress.AffordableUpgrades = counts.Upgrades;
            game.Progress.AffordableDecorations = counts.Decorations;
            if (counts.Upgrades == 0 && counts.Decorations == 0)
                shop.ShopAutoContinueTime = AddTicks(t, kAutoContinueAfter);
        },
        "TZelGameEngine.WBuyQuestion_BBuy_MouseUp");
}

void FillShopItems(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            // All slots are emptied first, because the loop below may fill fewer of them than the
            // last time.
            for (std::int32_t n = 1; n <= kStripSlots; ++n) {
                SetWidgetPictures(widgets, Slot(n), "");
                widgets.Set(PricePanelName(n) + "Count", "Caption", "");
                widgets.Set(PricePanelName(n), "Caption", "");
                widgets.Set(Slot(n), "SoundMouseMove", "");
            }
            Play.Host.Drawing().LoadPicture("Shop_Place_In_Shop.png", "Shop_Place_In_Shop.png");
            const TIntegers& upgrades = game.Progress.Player.Upgrades;
            std::vector<TShopOffer>& offers = game.Progress.Shop.ShopOffers;
            std::int32_t slot = 1;
            for (std::size_t z = 0; z < game.Scene.Zones.size() && slot <= kStripSlots; ++z) {
                TZones& zone = game.Scene.Zones[z];
                if (!zone.Buy) continue;
                zone.ShopPicture = StripName(zone);
                if (zone.ID == kZoneShownOnce2 && !IntegersContain(kZoneShownOnce1, upgrades)) continue;
                if (zone.ID == kZoneShownOnce1 && IntegersContain(kZoneShownOnce1, upgrades)) continue;
                bool shownBefore = false;
                // Zones with the same type and picture share one slot: the first in zone order
                // takes it, and later ones are skipped without using up a slot number.
                for (std::int32_t s = 1; s < slot; ++s)
                    if (widgets.Exists(Slot(s)) &&
                        widgets.Get(Slot(s), "Picture").ToText() == zone.ShopPicture)
                        shownBefore = true;
                if (shownBefore) continue;
                MakeStripCopy(Play, zone);
                // For most zones this is the zone itself; for the cleaner it may be a training
                // zone, whose picture, price and offer then fill the slot.
                const std::int32_t shownIndex = ShownZone(game, static_cast<std::int32_t>(z));
                TZones& shown = At(game.Scene.Zones, shownIndex);
                shown.ShopPicture = StripName(shown);
                const std::string picture = shown.ShopPicture;
                const std::int32_t price = shown.Price;
                SetWidgetPictures(widgets, Slot(slot), picture);
                widgets.Set(Slot(slot), "SoundMouseMove", "OnItemInShop.ogg");
                widgets.Set(PricePanelName(slot), "Visible", "True");
                widgets.Set(PricePanelName(slot), "Enabled",
                            game.Progress.Player.CurrentCoins >= price ? "True" : "False");
                widgets.Set(PricePanelName(slot) + "Count", "Caption", IntToStr(price));
                // The slot stands for the offer of the zone it shows.
                const auto match = std::find_if(offers.begin(), offers.end(), [&](const TShopOffer& O) {
                    return O.ZoneIndex == shownIndex;
                });
                // A slot is dimmed when its shown zone has no offer, except for the two cleaner
                // pictures, and the last slot is also dimmed once the second training is bought.
                const bool dimmed = (slot == kStripSlots && IntegersContain(kTraining2, upgrades)) ||
                                    (match == offers.end() && picture != "P_Charlady_1.png" &&
                                     picture != "P_CharladyO_1.png");
                if (dimmed) {
                    widgets.Set(Slot(slot), "PictureAlpha", "38");
                    widgets.Set(PricePanelName(slot), "PictureAlpha", "77");
                    widgets.Set(PricePanelName(slot), "Caption", " ");
                } else {
                    widgets.Set(Slot(slot), "PictureAlpha", "255");
                    widgets.Set(PricePanelName(slot), "PictureAlpha", "255");
                    // This link lets OpenBuyQuestion find the offer from a clicked slot; dimmed
                    // slots do not get one.
                    if (match != offers.end()) match->Slot = slot;
                }
                ++slot;
            }
        },
        "TGame.FillShopItems");
}

void ScrollShopItems(const TPlay& Play, std::int32_t Step, const char* Line) {
    Guarded(
        [&] {
            TShopState& shop = Play.Game.Progress.Shop;
            // Up to kStripShown offers need no scrolling, so the position and the strip stay as
            // they are.
            if (static_cast<std::int32_t>(shop.ShopOffers.size()) <= kStripShown) return;
            shop.ShopScroll += Step;
            FillShopItems(Play);
        },
        Line);
}

void ShopWheel(const TPlay& Play, std::int32_t Delta) {
    Guarded(
        [&] {
            if (Play.Host.Widgets().TopModal() != kShopForm) return;
            // A Delta of zero counts as a step to the left. Each direction passes its arrow
            // button's handler name, so a failure is logged as if that button had been used.
            if (Delta <= 0)
                ScrollShopItems(Play, -1, "TZelGameEngine.WShopUpgrade_BArrowLeft_MouseUp");
            else
                ScrollShopItems(Play, 1, "TZelGameEngine.WShopUpgrade_BArrowRight_MouseUp");
        },
        "TZelGameEngine._MouseWheel_Shop");
}

}  // namespace zel
