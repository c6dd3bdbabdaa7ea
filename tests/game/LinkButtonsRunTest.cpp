// The link buttons end to end: the headless runner on a copy of the loose installation with the
// fixture's "AddLogo.xml" and the generated logos beside the program and the fixture's per-user
// values; the labels' places come from the runner's form dump, the clicks print what is opened or
// refused, and a frame shows the logo and the captions.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

#if defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS) && defined(ZEL_ADDLOGO_PICTURES_DIR)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
const fs::path kFixtures = ZEL_FIXTURES_DIR;
const fs::path kPictures = ZEL_ADDLOGO_PICTURES_DIR;

// Loading ends at about 4.4 s of the run; the interface takes input a second later.
constexpr int kClickFrom = 6000;

std::vector<std::string> Words(const std::string& Line) {
    std::istringstream in(Line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct TRect {
    int X = 0, Y = 0, W = 0, H = 0;
};

// The installation copied (files linked where the file system allows it), the fixture beside the
// program, the fixture's values and a player profile (so that no name window covers the title)
// in the per-user folder.
class TLinkRun {
public:
    TLinkRun() {
        std::error_code linked;
        fs::copy(kLoose, Install(), fs::copy_options::recursive | fs::copy_options::create_hard_links,
                 linked);
        if (linked) {
            fs::remove_all(Install());
            fs::copy(kLoose, Install(), fs::copy_options::recursive);
        }
        fs::copy_file(kFixtures / "addlogo" / "AddLogo.xml", Bin() / "AddLogo.xml");
        for (const char* picture : {"LinkLogo.png", "LinkLogoOn.png", "LinkLogoDown.png"})
            fs::copy_file(kPictures / picture, Bin() / picture);
        fs::create_directories(Prefs());
        fs::copy_file(kFixtures / "addlogo" / "UserValues.txt", Prefs() / "UserValues.txt");
        fs::copy_file(kFixtures / "game" / "profiles" / "Players.dat", Prefs() / "Players.dat");
    }
    fs::path Install() const { return temp_.Dir() / "install"; }
    fs::path Bin() const { return Install() / "bin"; }
    fs::path Prefs() const { return temp_.Dir() / "prefs"; }
    fs::path Frames() const { return temp_.Dir() / "frames"; }

    // Runs the script; the printed lines.
    std::vector<std::string> Run(const std::string& Script, int MaxMs) {
        const std::string script = temp_.Write("run.script", Script);
        status_ = testing::RunProgram(
            (Bin() / "quenlow-headless").string(),
            {"--program-dir", Bin().string(), "--pref-dir", Prefs().string(), "--script", script,
             "--frames-out", Frames().string(), "--max-ms", std::to_string(MaxMs)},
            temp_.Path("out.txt"), temp_.Path("err.txt"));
        std::vector<std::string> lines;
        std::istringstream out(ReadWholeFileText(temp_.Path("out.txt")));
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        return lines;
    }
    int Status() const { return status_; }
    std::string Log() const { return ReadWholeFileText((Prefs() / "Quenlow.log").string()); }

private:
    TempFolder temp_;
    int status_ = -1;
};

// The widgets of "dump form:..." lines: name -> rectangle, visible ones only.
std::map<std::string, TRect> FormWidgets(const std::vector<std::string>& Lines) {
    std::map<std::string, TRect> widgets;
    for (const std::string& line : Lines) {
        const std::vector<std::string> w = Words(line);
        if (w.size() != 6 || w[5] != "visible=True") continue;
        auto value = [&](std::size_t i, const char* key) {
            return w[i].rfind(key, 0) == 0 ? std::stoi(w[i].substr(2)) : -1;
        };
        widgets[w[0]] = {value(1, "x="), value(2, "y="), value(3, "w="), value(4, "h=")};
    }
    return widgets;
}

std::string Click(int Ms, const TRect& R) {
    const std::string at = std::to_string(R.X + R.W / 2) + " " + std::to_string(R.Y + R.H / 2);
    return std::to_string(Ms) + " move " + at + "\n" + std::to_string(Ms + 10) + " down left " + at + "\n" +
           std::to_string(Ms + 50) + " up left " + at + "\n";
}

TEST(LinkButtonsRun, ClicksOnTheTitlesLinkButtonsPrintWhatIsOpenedOrRefused) {
    TLinkRun run;
    const std::vector<std::string> dumped =
        run.Run(std::to_string(kClickFrom) + " dump form:WTitle\n", kClickFrom + 100);
    ASSERT_EQ(run.Status(), 0) << run.Log();
    const std::map<std::string, TRect> widgets = FormWidgets(dumped);
    for (const char* name : {"AddLogo0", "AddLogo2", "AddLogo3", "AddLogo4"})
        ASSERT_TRUE(widgets.count(name)) << name;
    EXPECT_FALSE(widgets.count("AddLogo1"));
    const TRect logo = widgets.at("AddLogo0");
    EXPECT_EQ(logo.W, 64);
    EXPECT_EQ(logo.H, 32);

    const std::string script =
        std::to_string(kClickFrom) + " snap links\n" + Click(kClickFrom + 100, widgets.at("AddLogo2")) +
        Click(kClickFrom + 200, widgets.at("AddLogo3")) + Click(kClickFrom + 300, widgets.at("AddLogo4"));
    const std::vector<std::string> lines = run.Run(script, kClickFrom + 500);
    ASSERT_EQ(run.Status(), 0) << run.Log();
    std::vector<std::string> links;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = Words(line);
        if (w.size() == 3 && (w[0] == "url" || w[0] == "url-refused")) {
            // Printed when the release is handled, after the press.
            EXPECT_GT(std::stoi(w[1]), kClickFrom) << line;
            links.push_back(w[0] + " " + w[2]);
        }
    }
    EXPECT_EQ(links,
              (std::vector<std::string>{"url https://example.invalid/two", "url https://example.invalid/shop",
                                        "url-refused file:///secret.txt"}));
    EXPECT_NE(run.Log().find("[ Errors : 0 ,"), std::string::npos) << run.Log();

    // The frame: the logo's fill (the generator's colour) below its caption, and the light of the
    // white captions (anti-aliased glyphs, no channel below 200) inside each label's frame, where
    // the title's floor and the logo's fill have none.
    const std::vector<std::uint8_t> bytes = ReadWholeFile((run.Frames() / "links.png").string());
    TPngPicture frame;
    ASSERT_TRUE(DecodePng(bytes, frame));
    auto pixel = [&](int X, int Y) {
        const std::size_t at = (static_cast<std::size_t>(Y) * frame.Width + X) * 3;
        return std::vector<int>{frame.Rgb[at], frame.Rgb[at + 1], frame.Rgb[at + 2]};
    };
    EXPECT_EQ(pixel(logo.X + logo.W - 4, logo.Y + logo.H - 4), (std::vector<int>{40, 90, 200}));
    for (const char* caption : {"AddLogo0", "AddLogo2", "AddLogo3", "AddLogo4"}) {
        const TRect r = widgets.at(caption);
        int white = 0;
        for (int y = r.Y + 1; y < r.Y + r.H - 1 && y < 600; ++y)
            for (int x = r.X + 1; x < r.X + r.W - 1 && x < 800; ++x) {
                const std::vector<int> p = pixel(x, y);
                if (p[0] >= 200 && p[1] >= 200 && p[2] >= 200) ++white;
            }
        EXPECT_GT(white, 0) << caption;
    }
}

}  // namespace
}  // namespace zel

#endif
