// The interface renderer on the widget fixtures, compared pixel for pixel with the checked-in
// frames (the renderer is deterministic). A differing frame is written beside its golden as
// "<name>.actual.png" for inspection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"
#include "tests/ui/WidgetContent.h"

namespace zel::testing {
namespace {

const std::string kFixtures = std::string(ZEL_FIXTURES_DIR) + "/ui/";

class WidgetGolden : public ::testing::Test {
protected:
    // The fixture's interface file, its pictures and its font in a data folder.
    void Prepare(const std::string& Fixture, const std::string& Li, const std::string& FontName, int Height) {
        WriteWholeFile(folder.Path(Li), ReadWholeFileText(kFixtures + Fixture + "/" + Li));
        WriteWidgetPictures(folder.Dir().string());
        MakeSansFont(folder.Dir().string(), FontName, Height);
    }

    // Runs the renderer with Args after the data options; its trace.
    std::string Render(const std::string& Li, const std::vector<std::string>& Args) {
        std::vector<std::string> all{"--data", folder.Dir().string(), "--li", Li, "--trace"};
        all.insert(all.end(), Args.begin(), Args.end());
        const std::string out = folder.Path("trace.txt");
        EXPECT_EQ(RunProgram(ZEL_UIRENDER_PATH, all, out, folder.Path("errors.txt")), 0)
            << ReadWholeFileText(folder.Path("errors.txt"));
        return FileExists(out) ? ReadWholeFileText(out) : "";
    }

    // The rendered frame equals the golden; a differing one is kept beside the golden.
    static void ExpectGolden(const std::string& Actual, const std::string& Golden) {
        const std::vector<std::uint8_t> actual = ReadWholeFile(Actual);
        ASSERT_FALSE(actual.empty());
        TPngPicture got, want;
        ASSERT_TRUE(DecodePng(actual, got));
        const bool same = FileExists(Golden) && DecodePng(ReadWholeFile(Golden), want) &&
                          got.Width == want.Width && got.Height == want.Height && got.Rgb == want.Rgb;
        if (!same)
            WriteWholeFile(Golden.substr(0, Golden.size() - 4) + ".actual.png",
                           std::string(actual.begin(), actual.end()));
        EXPECT_TRUE(same) << "the frame differs from " << Golden;
    }

    TempFolder folder;
};

TEST_F(WidgetGolden, LabelsButtonsTogglesAndBarsDrawAsTheGoldenFrame) {
    Prepare("labels", "labels.li", "Sans14", 14);
    const std::string png = folder.Path("labels.png");
    const std::string trace = Render("labels.li", {"--show", "WLabels", "--out", png});
    EXPECT_EQ(trace.find("missing picture"), std::string::npos) << trace;
    ExpectGolden(png, kFixtures + "labels/labels.png");
    // Not an empty frame: the form's picture and text in many shades of its font.
    TPngPicture frame;
    ASSERT_TRUE(DecodePng(ReadWholeFile(png), frame));
    EXPECT_GT(ColourCount(frame), 50u);
}

TEST_F(WidgetGolden, AClickOnTheSecondRadioButtonChecksItAloneAndRunsItsScript) {
    Prepare("labels", "labels.li", "Sans14", 14);
    const std::string png = folder.Path("toggles.png");
    const std::string trace =
        Render("labels.li", {"--show", "WLabels", "--events", kFixtures + "labels/toggles.events", "--frames",
                             "5", "--frame-ms", "16", "--out", png});
    EXPECT_NE(trace.find("script RNormal: ExecMethod Method=\"WLabels_Difficulty_MouseUp\";"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("handler WLabels_Difficulty_MouseUp"), std::string::npos) << trace;
    ExpectGolden(png, kFixtures + "labels/toggles.png");
}

// The lines of Trace that equal Line.
std::size_t CountLines(const std::string& Trace, const std::string& Line) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = Trace.find(Line + "\n", at)) != std::string::npos; at += Line.size())
        if (at == 0 || Trace[at - 1] == '\n') ++n;
    return n;
}

TEST_F(WidgetGolden, RichTextWithColoursATableALinkAndAJustifiedParagraph) {
    Prepare("rich", "rich.li", "Sans14", 14);
    const std::string png = folder.Path("rich.png");
    const std::string trace =
        Render("rich.li", {"--show", "WRich", "--events", kFixtures + "rich/link.events", "--frames", "4",
                           "--frame-ms", "16", "--out", png});
    EXPECT_EQ(trace.find("missing picture"), std::string::npos) << trace;
    // The link widget has no name: its script is queued without a sender.
    EXPECT_EQ(CountLines(trace, "script : ExecMethod Method=\"WRich_OpenShop\";"), 1u) << trace;
    ExpectGolden(png, kFixtures + "rich/rich.png");
}

TEST_F(WidgetGolden, TheDialogTypesPartWayWithItsTypingSounds) {
    Prepare("dialog", "dialog.li", "Sans14", 14);
    const std::string png = folder.Path("dialog.png");
    // Frames at 0, 50 .. 500 ms: the box grows until 200, a character is due every 50 ms from
    // then (seven by 500), and the sound, certain at each chance, comes at 300, 400 and 500.
    const std::string trace =
        Render("dialog.li", {"--show", "WDialog", "--frames", "11", "--frame-ms", "50", "--out", png});
    EXPECT_EQ(trace.find("missing picture"), std::string::npos) << trace;
    EXPECT_EQ(CountLines(trace, "sound type"), 3u) << trace;
    ExpectGolden(png, kFixtures + "dialog/dialog.png");
}

}  // namespace
}  // namespace zel::testing
