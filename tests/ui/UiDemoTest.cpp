// The toolkit's demo as the build lays it out and packs it: every form renders without a warning or
// an error, from the loose folder and from the archive alike; the menu's buttons reach every form
// and come back; the language overlay changes captions, a width and a picture, and restores.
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

const std::vector<std::string> kForms{"WDemo",    "WButtons", "WRich", "WLists",
                                      "WToggles", "WMotion",  "WInput"};

// The lines of Text, without their line ends.
std::vector<std::string> LinesOf(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < Text.size()) {
        const std::size_t end = std::min(Text.find('\n', at), Text.size());
        lines.push_back(Text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The trace lines that tell of something wrong: log warnings and errors, pictures not found.
std::vector<std::string> Complaints(const std::string& Trace) {
    std::vector<std::string> bad;
    for (const std::string& line : LinesOf(Trace))
        if (line.starts_with("error:") || line.starts_with("warning:") || line.starts_with("missing picture"))
            bad.push_back(line);
    return bad;
}

class UiDemo : public ::testing::Test {
protected:
    // Runs the renderer on the demo from Data with Args after the data options; its standard output.
    std::string Render(const std::string& Data, const std::vector<std::string>& Args) {
        std::vector<std::string> all{"--data", Data, "--li", "ui-demo.li"};
        all.insert(all.end(), Args.begin(), Args.end());
        const std::string out = folder.Path("out.txt");
        EXPECT_EQ(RunProgram(ZEL_UIRENDER_PATH, all, out, folder.Path("errors.txt")), 0)
            << ReadWholeFileText(folder.Path("errors.txt"));
        return FileExists(out) ? ReadWholeFileText(out) : "";
    }

    // Shows Form over the menu for two seconds of frames; the frame is written to Png.
    std::string ShowForm(const std::string& Data, const std::string& Form, const std::string& Png) {
        std::vector<std::string> args{"--show", "WDemo"};
        if (Form != "WDemo") args.push_back(Form);
        args.insert(args.end(), {"--frames", "40", "--frame-ms", "50", "--out", Png, "--trace"});
        return Render(Data, args);
    }

    TempFolder folder;
};

TEST_F(UiDemo, EveryFormRendersCleanlyFromTheFolderAndFromTheArchive) {
    for (const std::string& form : kForms) {
        SCOPED_TRACE(form);
        const std::string loose = folder.Path(form + ".png");
        const std::string packed = folder.Path(form + ".packed.png");
        const std::string trace = ShowForm(ZEL_UIDEMO_DIR, form, loose);
        EXPECT_EQ(Complaints(trace), std::vector<std::string>{}) << trace;
        EXPECT_NE(trace.find("stack: WDemo" + (form == "WDemo" ? "" : " " + form) + "\n"), std::string::npos)
            << trace;
        EXPECT_EQ(ShowForm(ZEL_UIDEMO_ARCHIVE, form, packed), trace);
        const std::vector<std::uint8_t> bytes = ReadWholeFile(loose);
        EXPECT_EQ(ReadWholeFile(packed), bytes);
        TPngPicture frame;
        ASSERT_TRUE(DecodePng(bytes, frame));
        EXPECT_EQ(frame.Width, 800);
        EXPECT_EQ(frame.Height, 600);
        // The page, its frame, the title in its font's shades and the widgets.
        EXPECT_GT(ColourCount(frame), 40u);
    }
}

// The stack lines of Trace in order.
std::vector<std::string> Stacks(const std::string& Trace) {
    std::vector<std::string> stacks;
    for (const std::string& line : LinesOf(Trace))
        if (line.starts_with("stack:")) stacks.push_back(line);
    return stacks;
}

TEST_F(UiDemo, TheMenuButtonsReachEveryFormAndBackWithEveryScriptCommand) {
    const std::string trace =
        Render(ZEL_UIDEMO_DIR,
               {"--show", "WDemo", "--events", std::string(ZEL_FIXTURES_DIR) + "/ui/demo/tour.events",
                "--frames", "80", "--frame-ms", "16", "--trace", "--dump-props", "PSteps"});
    EXPECT_EQ(Complaints(trace), std::vector<std::string>{}) << trace;
    // ShowModal with PlaySound and HideModal; ChangeModal of two forms and back; ChangeModal of the
    // top form; ShowModal with SetProp and HideModal of a named form; ShowModal with ExecMethod, and
    // HideModalList before showing the menu again (the stack is traced after the whole script).
    EXPECT_EQ(Stacks(trace),
              (std::vector<std::string>{"stack: WDemo", "stack: WDemo WButtons", "stack: WDemo",
                                        "stack: WRich", "stack: WDemo", "stack: WLists", "stack: WDemo",
                                        "stack: WDemo WToggles", "stack: WDemo", "stack: WDemo WMotion",
                                        "stack: WDemo", "stack: WDemo WInput", "stack: WDemo"}))
        << trace;
    EXPECT_NE(trace.find("\nsound open\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\nhandler WDemo_Motion\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\nPSteps.Position=4\n"), std::string::npos) << trace;
}

TEST_F(UiDemo, TheOverlayChangesCaptionsAWidthAndAPictureAndRestores) {
    const std::string overlay = std::string(ZEL_UIDEMO_DIR) + "/ui-demo-fr.lng";
    const std::vector<std::string> dump{"--show",       "WDemo",   "--trace",      "--dump-props", "BButtons",
                                        "--dump-props", "BMotion", "--dump-props", "WDemo"};
    std::vector<std::string> applied{"--lng", overlay};
    applied.insert(applied.end(), dump.begin(), dump.end());
    for (const std::string& data : {std::string(ZEL_UIDEMO_DIR), std::string(ZEL_UIDEMO_ARCHIVE)}) {
        SCOPED_TRACE(data);
        const std::string text = Render(data, applied);
        // The overlay's picture is loaded after it: nothing is missing.
        EXPECT_EQ(Complaints(text), std::vector<std::string>{}) << text;
        EXPECT_NE(text.find("\nBButtons.Caption=Boutons et textes\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nBMotion.Width=160\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nWDemo.Picture=page_fr\n"), std::string::npos) << text;
    }
    std::vector<std::string> restored{"--lng", overlay, "--restore"};
    restored.insert(restored.end(), dump.begin(), dump.end());
    const std::string text = Render(ZEL_UIDEMO_DIR, restored);
    EXPECT_NE(text.find("\nBButtons.Caption=Buttons and labels\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBMotion.Width=120\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWDemo.Picture=page\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zel::testing
