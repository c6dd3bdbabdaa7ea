// The game's costume catalogue against its boutiques and customers: every customer finds an item
// at every station kind its boutique features, and the items are of the shape the choice windows
// count on. A man is told by the capital M of his picture's name, so no woman's picture has one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelParser.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameZones.h"
#include "game/play/choice/ChoiceOpen.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel {
namespace {

namespace fs = std::filesystem;

const fs::path kXmls = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data" / "XMLS";

// A missing attribute reads as an empty text, the same as one that is present but empty.
std::string Attr(const TZelXMLTag& Tag, const char* Name) {
    const TZelParserAttribute* attribute = Tag.FindAttribute(Name);
    return attribute ? attribute->Value() : std::string();
}

// EXPECT is used because ASSERT returns from its function with a value-less return that a
// constructor can't take; a bad load is recorded and the test goes on. Tags reached through Root()
// belong to doc, so the object must outlive them.
struct TDocument {
    explicit TDocument(const char* File) {
        doc.LoadFromFile((kXmls / File).string());
        EXPECT_TRUE(doc.LoadedWhole()) << File;
    }
    const TZelXMLTag& Root() { return *doc.FirstElement(); }
    TZelParser doc;
};

// The customer types: those with emotions (the heroine and the cleaners show none).
std::vector<std::string> Customers() {
    TDocument pers("Pers.xml");
    std::vector<std::string> ids;
    for (const auto& type : pers.Root().Tags())
        if (type->FindTag("Emotions")) ids.push_back(Attr(*type, "ID"));
    return ids;
}

TEST(ContentCostumes, EveryCustomerHasAnItemAtEveryKindOfItsBoutique) {
    TDocument zones("Zones.xml");
    TDocument kostums("Kostums.xml");
    const std::vector<std::string> customers = Customers();
    ASSERT_EQ(customers.size(), 6u);
    int boutique = 0;
    int checked = 0;
    for (const auto& shop : zones.Root().Tags()) {
        // Boutiques are numbered from 1 by their order in Zones.xml, and that number is looked up
        // in an item's Shops list. Reordering the file changes which items fit.
        ++boutique;
        for (const auto& zone : shop->Tags()) {
            const std::string text = Attr(*zone, "ZType");
            // The first two characters of ZType are dropped before the lookup; a shorter text
            // would make the view's substr throw.
            const tZoneTypes kind = ZoneTypeFromText(std::string_view(text).substr(2));
            const std::int32_t category = SelectCategory(kind);
            ASSERT_NE(category, 0) << text;
            for (const std::string& customer : customers) {
                SCOPED_TRACE("boutique " + std::to_string(boutique) + " " + text + " " + customer);
                const TZelXMLTag* found = nullptr;
                // The first item that fits is taken, so the shape checks below cover that one and
                // not later items for the same customer.
                for (const auto& item : kostums.Root().Tags()) {
                    const std::string shops = Attr(*item, "Shops");
                    // An item without Shops counts as sold in boutiques 1 to 7.
                    const TIntegers inShops = StrToIntegers(shops.empty() ? "1 2 3 4 5 6 7" : shops);
                    const TStrings pers = SplitNames(Attr(*item, "Pers"));
                    if (Attr(*item, "Type") == std::to_string(category) &&
                        IntegersContain(boutique, inShops) &&
                        std::find(pers.begin(), pers.end(), customer) != pers.end()) {
                        found = item.get();
                        break;
                    }
                }
                ASSERT_NE(found, nullptr);
                const TZelXMLTag* pictures = found->FindTag("Pictures");
                ASSERT_NE(pictures, nullptr);
                ASSERT_GE(pictures->TagCount(), 1);
                ASSERT_LE(pictures->TagCount(), 2);
                // Holds the different picture counts of the parts: 5 and 5 leave one entry, 5 and
                // 4 leave two and fail the check after the loop.
                std::set<std::size_t> counts;
                for (const auto& part : pictures->Tags()) {
                    const std::size_t count = SplitNames(Attr(*part, "Pict")).size();
                    EXPECT_GE(count, 1u);
                    EXPECT_LE(count, 7u);
                    // The Pos text is put on a bare tag so that ReadAttribute splits it into
                    // points: "(52,20) (52,20)" should give two, to go with two pictures.
                    TZelXMLTag probe;
                    probe.AddAttribute("Pos", Attr(*part, "Pos"));
                    TPoints pos;
                    ReadAttribute(probe, "Pos", pos);
                    EXPECT_EQ(pos.size(), count) << "one place per picture";
                    counts.insert(count);
                }
                EXPECT_EQ(counts.size(), 1u) << "the parts list as many pictures";
                if (category == kKostumJewellery) {
                    EXPECT_FALSE(Attr(*found, "ExtraItem").empty());
                }
                ++checked;
            }
        }
    }
    // Three boutiques with three stations each and six customers make 54 checks; an empty or
    // shortened file can't pass by skipping the loops.
    EXPECT_EQ(checked, 3 * 3 * 6);
}

TEST(ContentCostumes, OnlyMensPicturesCarryACapitalM) {
    TDocument pers("Pers.xml");
    const std::set<std::string> men{"M1", "Men", "Max"};
    for (const auto& type : pers.Root().Tags()) {
        if (!type->FindTag("Emotions")) continue;
        const std::string id = Attr(*type, "ID");
        // The picture named after the ID is checked even when the type has no Pictures tag.
        std::vector<std::string> names{id + ".png"};
        if (const TZelXMLTag* pictures = type->FindTag("Pictures")) {
            names.push_back(Attr(*pictures, "Face"));
            for (const auto& pose : pictures->Tags())
                for (const std::string& name : SplitNames(Attr(*pose, "Pictures"))) names.push_back(name);
        }
        // The rule is checked both ways: each name of a man needs a capital M, and no other
        // customer's name may have one. A small m doesn't count. A missing Face reads as an empty
        // name, which fails for a man and passes for a woman.
        for (const std::string& name : names)
            EXPECT_EQ(name.find('M') != std::string::npos, men.count(id) > 0) << id << ": " << name;
    }
}

}  // namespace
}  // namespace zel

#endif
