// The workers' own content in the built loose installation: the queue marks, the tray, the bucket,
// the cleaning, make-up and heart effects, the two sounds and the second boutique's start zones.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelParser.h"
#include "render/ZelFXParticleEffect.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel {
namespace {

namespace fs = std::filesystem;

// The macro has to expand to a string, the root of the installation. Without it the guard above
// drops these tests from the build, so they are absent rather than failing.
const fs::path kData = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data";

TEST(WorkersContent, TheQueueMarksAreTwentyFourSquareAndTheFloorPiecesAreThere) {
    TZelSurfaceEngine surfaces;
    // The numbers carry no leading zero: the names run from Check1.png to Check15.png, both ends
    // included.
    for (int n = 1; n <= 15; ++n) {
        const std::string name = "Check" + std::to_string(n) + ".png";
        ASSERT_TRUE(surfaces.CreateSurfaceFromFile(name, (kData / "Pictures" / "Floor" / name).string()))
            << name;
        // Starting from 0 means a size that is not filled in fails the comparison with 24 instead
        // of passing on leftover stack bytes.
        std::int32_t w = 0, h = 0;
        surfaces.GetSurfaceSize(name, w, h);
        EXPECT_EQ(w, 24) << name;
        EXPECT_EQ(h, 24) << name;
    }
    // For these two pictures presence on disk is enough; they are not decoded.
    EXPECT_TRUE(fs::exists(kData / "Pictures" / "Floor" / "b_podnos.png"));
    EXPECT_TRUE(fs::exists(kData / "Pictures" / "Shop" / "i_vedro.png"));
}

// The nine cleaning effects last as long as the slowest worker of their speed cleans and each has
// its own picture; the make-up and heart effects load too.
TEST(WorkersContent, TheCleaningEffectsLastByTheirSpeedAndDifferInColour) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    const std::vector<std::pair<std::string, std::uint32_t>> speeds{
        {"Fast", 1500}, {"Med", 2400}, {"Low", 3000}};
    // One string holds the whole list, a CRLF after each name including the last: 2 names here and
    // 3 kinds x 3 speeds below make 11.
    std::string list = "efMakeup2.xml\r\nefCustomerHeart+1.xml\r\n";
    for (const char* kind : {"Outfits", "Boots", "Hat"})
        for (const auto& [speed, ms] : speeds) list += std::string("efCleaning") + kind + speed + ".xml\r\n";
    TZelSurfaceEngine surfaces;
    surfaces.LoadEffectsFromFiles(list, (kData / "Effects").string());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    // Equal colours collapse into one element, so the size at the end tells whether two pictures
    // share a colour.
    std::set<std::vector<std::uint8_t>> colours;
    for (const char* kind : {"Outfits", "Boots", "Hat"})
        for (const auto& [speed, ms] : speeds) {
            const std::string name = std::string("efCleaning") + kind + speed + ".xml";
            // The index is signed because a missing effect gives a negative one; the assertion
            // must come before the cast to size_t below.
            const std::int32_t index = surfaces.GetEffectIndex(name);
            ASSERT_GE(index, 0) << name;
            const TZelParticleEffect& effect = *surfaces.Effects[static_cast<std::size_t>(index)];
            EXPECT_EQ(effect.Lifetime, ms) << name;
            const std::string picture = std::string("Cleaning") + kind + speed + ".png";
            ASSERT_TRUE(
                surfaces.CreateSurfaceFromFile(picture, (kData / "Pictures" / "Effects" / picture).string()))
                << picture;
            // The middle of the largest bubble.
            const TZelSurface& bubbles = *surfaces.FindSurface(picture);
            // Row 34, column 20, with 3 bytes a pixel and no padding between rows: at a width of
            // 60 the offset is (34 * 60 + 20) * 3 = 6180.
            const std::size_t at = (34u * static_cast<std::size_t>(bubbles.Width) + 20u) * 3;
            colours.insert({bubbles.Pixels[at], bubbles.Pixels[at + 1], bubbles.Pixels[at + 2]});
        }
    EXPECT_EQ(colours.size(), 9u);
    for (const char* name : {"efMakeup2.xml", "efCustomerHeart+1.xml"})
        EXPECT_GE(surfaces.GetEffectIndex(name), 0);
}

TEST(WorkersContent, TheSoundsAndTheSecondBoutiquesStartZones) {
    TZelParser sounds;
    sounds.LoadFromFile((kData / "Sounds" / "Sounds.xml").string());
    for (const char* event : {"goodmorning", "Garbage"}) {
        const TZelXMLTag* tag = sounds.FirstElement()->FindTag(event);
        ASSERT_NE(tag, nullptr) << event;
        // The tag's text is a file name relative to the Sounds folder.
        EXPECT_TRUE(fs::exists(kData / "Sounds" / tag->Value())) << event;
    }
    // Reads the StartZones attribute of a scene's Levels tag into a set, so the order of the IDs
    // in the file does not matter.
    const auto startZones = [&](const char* Scene) {
        TZelParser scene;
        scene.LoadFromFile((kData / "XMLS_Levels" / Scene).string());
        const TIntegers zones =
            StrToIntegers(scene.FirstElement()->FindTag("Levels")->FindAttribute("StartZones")->Value());
        return std::set<std::int32_t>(zones.begin(), zones.end());
    };
    const std::set<std::int32_t> second = startZones("Scene2.xml");
    EXPECT_EQ(second.count(201), 1u);
    EXPECT_EQ(second.count(251), 1u);
    // The first boutique must lack both zones; 251 is the ID the bucket has on the floor.
    const std::set<std::int32_t> first = startZones("Scene1.xml");
    EXPECT_EQ(first.count(201), 0u);
    EXPECT_EQ(first.count(251), 0u);
}

}  // namespace
}  // namespace zel

#endif
