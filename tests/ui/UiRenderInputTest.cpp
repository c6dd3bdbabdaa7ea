#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

namespace zel::testing {
namespace {

// The renderer on the name window: a click into the name edit, "Bob" typed, one step left,
// Shift+Home over "Bo" and Ctrl+V; then Tab to the comment memo and "Hi%.yo" typed.
std::vector<std::string> CaptionsAfterTyping(const TempFolder& Folder, const std::vector<std::string>& More) {
    const std::string dir = std::string(ZEL_FIXTURES_DIR) + "/ui/input";
    std::vector<std::string> args = {"--data",       dir,
                                     "--li",         "name.li",
                                     "--show",       "WName",
                                     "--events",     dir + "/name.events",
                                     "--frames",     "20",
                                     "--dump-props", "WName_Edit",
                                     "--dump-props", "WName_Comment"};
    args.insert(args.end(), More.begin(), More.end());
    const std::string out = Folder.Path("out.txt");
    EXPECT_EQ(RunProgram(ZEL_UIRENDER_PATH, args, out, Folder.Path("errors.txt")), 0)
        << ReadWholeFileText(Folder.Path("errors.txt"));
    std::vector<std::string> captions;
    std::istringstream lines(FileExists(out) ? ReadWholeFileText(out) : "");
    for (std::string line; std::getline(lines, line);)
        if (line.find(".Caption=") != std::string::npos) captions.push_back(line);
    return captions;
}

TEST(UiRenderInput, TypingSelectingAndPastingEndInTheDumpedCaptions) {
    TempFolder folder;
    // The paste replaces the selected "Bo"; the memo's break is dropped from its Caption.
    EXPECT_EQ(CaptionsAfterTyping(folder, {"--clipboard", "Ann"}),
              (std::vector<std::string>{"WName_Edit.Caption=Annb", "WName_Comment.Caption=Hiyo"}));
    // With an empty clipboard Ctrl+V only deletes the selection.
    EXPECT_EQ(CaptionsAfterTyping(folder, {}),
              (std::vector<std::string>{"WName_Edit.Caption=b", "WName_Comment.Caption=Hiyo"}));
}

TEST(UiRenderInput, APasswordEditsTextIsDumpedAsItsMask) {
    TempFolder folder;
    const std::string overlay = std::string(ZEL_FIXTURES_DIR) + "/ui/input/password.lng";
    EXPECT_EQ(CaptionsAfterTyping(folder, {"--clipboard", "Ann", "--lng", overlay}),
              (std::vector<std::string>{"WName_Edit.Caption=****", "WName_Comment.Caption=Hiyo"}));
}

}  // namespace
}  // namespace zel::testing
