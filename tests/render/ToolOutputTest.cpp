// Every data tool replaces its output whole: killed part way through writing (by a limit on the
// size of the files it may write), it leaves the output it made before as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

const std::string kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kOld = "the output of an earlier run";

struct ToolCase {
    const char* label;
    std::string program;
    // Arguments with "@" standing for the test's folder.
    std::vector<std::string> args;
    // The outputs, relative to the folder.
    std::vector<std::string> outputs;
    std::uint64_t limit;  // below the size of the new output
};

std::vector<std::string> InFolder(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& arg : args) out.push_back(arg[0] == '@' ? dir + arg.substr(1) : arg);
    return out;
}

TEST(ToolOutput, KilledPartWayLeavesTheOldOutputWhole) {
    const testing::TempFolder folder;
    const std::string dir = folder.Dir().string();
    fs::create_directories(folder.Dir() / "src");
    WriteWholeFile(dir + "/src/Big.bin", std::string(8192, 'b'));
    ASSERT_EQ(testing::RunProgram(ZEL_PACKER_PATH, {"build", dir + "/packed.zxc", dir + "/src"}), 0);
    ASSERT_TRUE(fs::exists(kFace)) << kFace << " is missing: install fonts-dejavu-core";

    const std::vector<ToolCase> cases = {
        {"zxcpack build", ZEL_PACKER_PATH, {"build", "@/game.zxc", "@/src"}, {"game.zxc"}, 4096},
        {"zxcpack extract",
         ZEL_PACKER_PATH,
         {"extract", "@/packed.zxc", "Big.bin", "@/Big.out"},
         {"Big.out"},
         4096},
        {"zxcpack crypt", ZEL_PACKER_PATH, {"crypt", "@/src/Big.bin", "@/Big.enc"}, {"Big.enc"}, 4096},
        {"zelfontgen",
         ZEL_FONTGEN_PATH,
         {"--face", kFace, "--height", "16", "--name", "Sans16", "--out", "@"},
         {"Sans16.png", "Sans16.xml"},
         512},
        {"effectsheet",
         ZEL_EFFECTSHEET_PATH,
         {ZEL_FIXTURES_DIR "/effects/efBurst.xml", "@/sheet.png", "--times", "0,250", "--cell", "80x60"},
         {"sheet.png"},
         64},
    };
    for (const ToolCase& c : cases) {
        const std::vector<std::string> args = InFolder(c.args, dir);
        for (const std::string& out : c.outputs) WriteWholeFile(dir + "/" + out, kOld);

        EXPECT_EQ(testing::RunProgramWithFileLimit(c.program, args, c.limit), 128 + SIGXFSZ) << c.label;
        for (const std::string& out : c.outputs)
            EXPECT_EQ(ReadWholeFileText(dir + "/" + out), kOld) << c.label << ": " << out;

        // Without the limit the same run replaces every output, each larger than the limit was.
        EXPECT_EQ(testing::RunProgram(c.program, args), 0) << c.label;
        for (const std::string& out : c.outputs)
            EXPECT_GT(ReadWholeFile(dir + "/" + out).size(), c.limit) << c.label << ": " << out;
    }
}

}  // namespace
}  // namespace zel
