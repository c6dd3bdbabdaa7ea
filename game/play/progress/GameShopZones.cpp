// The featured station kinds of each boutique and the start of a boutique's upgrades.
#include "game/play/progress/GameShopZones.h"

#include <array>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelParser.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"

namespace zel {

namespace {

// Fills the catalogue's table of featured kinds from a data file and hands an episode's start
// zones to the player. The loader turns each text into a kind through ShopZoneTypeFromText, and
// ztNone from there means that the table's slot is left alone.
constexpr std::string_view kLoadZonesInShop = "TGame.LoadZonesInShop";

// The file's text is the singular "ztBag", while the kind is ztBags.
constexpr std::array<std::pair<std::string_view, tZoneTypes>, 7> kShopZoneTypeTexts{{
    {"ztKabinka", ztKabinka},
    {"ztFootWears", ztFootWears},
    {"ztHat", ztHat},
    {"ztGlass", ztGlass},
    {"ztGlove", ztGlove},
    {"ztBiju", ztBiju},
    {"ztBag", ztBags},
}};

}  // namespace

// The match is exact, case included: "ztbag" gives ztNone.
tZoneTypes ShopZoneTypeFromText(std::string_view Text) {
    for (const auto& [text, type] : kShopZoneTypeTexts)
        if (text == Text) return type;
    return ztNone;
}

void LoadZonesInShop(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    Guarded(
        [&] {
            TZelParser document;
            const TZelXMLTag* root = OpenDataFile(Play, kLoadZonesInShop, FileName, Folder, document);
            if (!root) return;
            auto& table = Play.Game.Catalogue.ShopZoneTypes;
            // Both loops stop at the shorter of file and table. The second child of the third
            // boutique goes to table[2][1].
            for (int s = 0; s < root->TagCount() && s < kBoutiqueCount; ++s) {
                const TZelXMLTag& boutique = *root->GetTag(s);
                for (int i = 0; i < boutique.TagCount() && i < kShopWishCount; ++i) {
                    const TZelParserAttribute* type = boutique.GetTag(i)->FindAttribute("ZType");
                    const tZoneTypes value = type ? ShopZoneTypeFromText(type->Value()) : ztNone;
                    if (value != ztNone) table[s][i] = value;
                }
            }
        },
        [&] { return DataFileLine(Play, kLoadZonesInShop, " ", FileName, Folder); });
}

void LoadUpgrades(const TPlay& /*Play*/, const std::string& /*FileName*/, const std::string& /*Folder*/) {}

void SetStartShopUpgrade(const TPlay& Play) {
    // The whole list is replaced, so stations bought in an earlier boutique are dropped.
    Guarded([&] { Play.Game.Progress.Player.Upgrades = Play.Game.Scene.StartZones; },
            "TGame.SetStartShopUpgrade");
}

}  // namespace zel
