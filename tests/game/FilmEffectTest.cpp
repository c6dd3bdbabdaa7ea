// The film effects of the photo and camera screens, read from their tags.
#include "game/play/choice/GameFilmEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "game/play/Game.h"
#include "game/play/GameEpisode.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TShopFixture;

// Checks how LoadFilmEffectFromTag fills a TFilmEffect from one tag, and what LoadEpisod does to
// the scene's two film effects when an episode file is read. Read parses a text into the document
// and passes its first element to the loader. The film member lives for the whole test and Read
// does not reset it, so a test can set fields beforehand and see which of them a load leaves
// alone.
class FilmEffect : public ::testing::Test {
protected:
    void Read(const std::string& Text) {
        TMemoryStream stream;
        stream.Assign(Text.data(), Text.size());
        document.LoadFromStream(stream);
        LoadFilmEffectFromTag(shop.Play(), document.FirstElement(), film);
    }

    // Declared before the shop, so the log is constructed first and destroyed last.
    TCapturedLogIn<TZelUIRuntime> log;
    TShopFixture shop;
    TZelParser document;
    TFilmEffect film;
};

TEST_F(FilmEffect, EveryAttributeIntoItsField) {
    Read(
        R"(<F Rect="1,2,3,4" EffNoReady="wait.xml" EffNoReadyPos="5,6" EffNoReadyDuration="700" EffReady="ok.xml" )"
        R"(EffReadyPos="7,8" EffAction="a.xml" EffActionPos="9,10" EffAction2="b.xml" EffAction2Pos="11,12" )"
        R"(EffAction2Time="1300"/>)");
    EXPECT_EQ(film.Rect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(film.EffNoReady, "wait.xml");
    EXPECT_EQ(film.EffNoReadyPos, (TPoint{5, 6}));
    EXPECT_EQ(film.EffNoReadyDuration, 700);
    EXPECT_EQ(film.EffReady, "ok.xml");
    EXPECT_EQ(film.EffReadyPos, (TPoint{7, 8}));
    EXPECT_EQ(film.EffAction, "a.xml");
    EXPECT_EQ(film.EffActionPos, (TPoint{9, 10}));
    EXPECT_EQ(film.EffAction2, "b.xml");
    EXPECT_EQ(film.EffAction2Pos, (TPoint{11, 12}));
    EXPECT_EQ(film.EffAction2Time, 1300);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FilmEffect, AbsentAttributesAndTagsLeaveTheFields) {
    film.EffAction = "kept.xml";
    film.EffNoReadyDuration = 5;
    Read(R"(<F EffReady="ok.xml"/>)");
    EXPECT_EQ(film.EffAction, "kept.xml");
    EXPECT_EQ(film.EffNoReadyDuration, 5);
    EXPECT_EQ(film.EffReady, "ok.xml");
    // A null element is accepted and changes nothing, so the value from the Read above is still
    // there.
    LoadFilmEffectFromTag(shop.Play(), nullptr, film);
    EXPECT_EQ(film.EffReady, "ok.xml");
}

TEST_F(FilmEffect, ABadIntegerStopsWithItsLine) {
    // "soon" is no integer: EffReady is already stored by then, the load stops with one logged
    // line, and EffAction2 stays empty.
    Read(R"(<F EffReady="ok.xml" EffNoReadyDuration="soon" EffAction2="b.xml"/>)");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.LoadFilmEffectFromTag"}));
    EXPECT_EQ(film.EffReady, "ok.xml");
    EXPECT_TRUE(film.EffAction2.empty());
}

TEST_F(FilmEffect, TheEpisodeEmptiesTheReadyEffectAndTheRectangleFirst) {
    TGameEpisode& scene = shop.Game.Scene;
    scene.FilmEffect1.Rect = TRect{1, 1, 2, 2};
    scene.FilmEffect1.EffNoReady = "n.xml";
    scene.FilmEffect1.EffReady = "r.xml";
    scene.FilmEffect2 = scene.FilmEffect1;
    // The file has no FilmEffect1 tag, and its FilmEffect2 tag gives just a Rect. An empty
    // EffReady in both effects therefore comes from the episode's own reset, not from an
    // attribute.
    shop.Host.DataFiles["Scene1.xml"] = R"(<S><FilmEffect2 Rect="5,6,7,8"/></S>)";
    LoadEpisod(shop.Play(), "Scene1.xml", kLevelsFolder);
    EXPECT_EQ(scene.FilmEffect1.Rect, (TRect{}));
    EXPECT_TRUE(scene.FilmEffect1.EffReady.empty());
    // EffNoReady is outside that reset, so the value from before the load survives.
    EXPECT_EQ(scene.FilmEffect1.EffNoReady, "n.xml");
    EXPECT_EQ(scene.FilmEffect2.Rect, (TRect{5, 6, 7, 8}));
    EXPECT_TRUE(scene.FilmEffect2.EffReady.empty());
}

}  // namespace
}  // namespace zel
