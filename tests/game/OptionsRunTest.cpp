// The options window, the second language and the loose data tree, shown by runs of the headless
// game on the installations the build lays out: the printed state and probe lines, the files a run
// leaves in its per-user folder and the frames it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelPngCodec.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
const fs::path kLooseData = kLoose / "GameFolder" / "Data";

// ---- Where the interface file puts what the runs click (the screen is 800 x 600)

// "WYourName", 420 x 240 and centred, at (190, 180); its OK button, 160 x 40 at (130, 172).
constexpr int kNameOkX = 190 + 130 + 80, kNameOkY = 180 + 172 + 20;
// The title's Options button, 240 x 44 at (280, 324).
constexpr int kTitleOptionsX = 280 + 120, kTitleOptionsY = 324 + 22;
// "WOptions", 480 x 430 and centred, at (160, 85); OK and Cancel, 160 x 40 at (60, 360) and (260, 360).
constexpr int kOptionsX = 160, kOptionsY = 85;
constexpr int kOkX = kOptionsX + 60 + 80, kCancelX = kOptionsX + 260 + 80, kButtonsY = kOptionsY + 360 + 20;
// The music slider at (210, 81), 24 high: a 220-pixel track, a 16 x 24 thumb, positions 0 to 100 in
// steps of 5. The thumb's left edge lies at the track's left + round(Position / 100 x (220 - 16)).
constexpr int kTrackX = kOptionsX + 210, kTrackY = kOptionsY + 81;
constexpr int kThumbWidth = 16;
// The template's music volume 70: the thumb at 370 + round(0.7 x 204) = 370 + 143.
constexpr int kThumbAt70 = kTrackX + 143;
// Dragged to x 439, the thumb's middle goes there: round((439 - 370 - 8) / 2.04) = 30, a step of 5,
// and the thumb at 370 + round(0.3 x 204) = 370 + 61.
constexpr int kDragToX = 439;
constexpr int kThumbAt30 = kTrackX + 61;
// A point of the thumb above the pointer's picture, which hangs below and right of the pointer.
constexpr int kThumbProbeDx = 8, kThumbProbeDy = 4;
// The language radio buttons at (210, 290) and (330, 290); the middle of their 24 x 24 pictures.
constexpr int kRadioEnuX = kOptionsX + 210 + 12, kRadioDeuX = kOptionsX + 330 + 12,
              kRadioY = kOptionsY + 290 + 12;
// The title's caption picture, 400 x 90 at (200, 96), and its Play button, 240 x 44 at (280, 228).
constexpr int kCaptionX = 200, kCaptionY = 96;
constexpr int kPlayX = 280, kPlayY = 228, kPlayWidth = 240, kPlayHeight = 44;

std::string At(int Ms, const std::string& Line) { return std::to_string(Ms) + " " + Line + "\n"; }
std::string Point(int X, int Y) { return std::to_string(X) + " " + std::to_string(Y); }
// A left click: the pointer moves there, presses and lets go 50 ms later.
std::string Click(int Ms, int X, int Y) {
    return At(Ms, "move " + Point(X, Y)) + At(Ms, "down left " + Point(X, Y)) +
           At(Ms + 50, "up left " + Point(X, Y));
}

// The title is up at about 4.4 s; with no profile "WYourName" follows about 2 s later. The name
// "Ann" is typed and taken by OK.
std::string NameTheFirstPlayer() {
    return At(6900, "state") + At(7000, "char 65") + At(7050, "char 110") + At(7100, "char 110") +
           Click(7200, kNameOkX, kNameOkY) + At(7500, "state");
}
const std::string kNameAsked = "Title Title top=WYourName stack=WTitle,WYourName";
const std::string kTitleOnTop = "Title Title top=WTitle stack=WTitle";
const std::string kOptionsOnTop = "Title Title top=WOptions stack=WTitle,WOptions";

// A picture as drawn by the content generator, found in the loose data tree or beside the program.
TPngPicture ReadPicture(const fs::path& Path) {
    TPngPicture picture;
    EXPECT_TRUE(DecodePng(ReadWholeFile(Path.string()), picture)) << Path;
    return picture;
}
fs::path LooseFile(const std::string& Name) {
    for (const auto& entry : fs::recursive_directory_iterator(kLooseData))
        if (entry.path().filename() == Name) return entry.path();
    ADD_FAILURE() << Name << " is not in the loose data tree";
    return {};
}

struct TRgb {
    int R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};
std::ostream& operator<<(std::ostream& Out, const TRgb& C) { return Out << C.R << " " << C.G << " " << C.B; }
TRgb PixelOf(const TRgbPicture& Picture, int X, int Y) {
    const std::uint8_t* p = Picture.Rgb.data() + (std::size_t(Y) * Picture.Width + X) * 3;
    return {p[0], p[1], p[2]};
}
bool Opaque(const TPngPicture& Picture, int X, int Y) {
    return Picture.Alpha.empty() || Picture.Alpha[std::size_t(Y) * Picture.Width + X] == 255;
}

// One run of the headless game of an installation, in a per-user folder that outlives the run so
// that a second run starts where the first one ended.
class TGameRuns {
public:
    explicit TGameRuns(fs::path Install) : install_(std::move(Install)) {
        fs::create_directories(folder_.Path("prefs"));
        fs::create_directories(folder_.Path("frames"));
    }

    // Runs the script and gives the lines it printed; the run must end well.
    Lines Run(const std::string& Script, int MaxMs, const Lines& More = {}) {
        const std::string script = folder_.Write("run.script", Script);
        Lines args{"--program-dir", (install_ / "bin").string(),
                   "--pref-dir",    Prefs(),
                   "--script",      script,
                   "--frames-out",  folder_.Path("frames"),
                   "--max-ms",      std::to_string(MaxMs)};
        args.insert(args.end(), More.begin(), More.end());
        const int status = testing::RunProgram((install_ / "bin" / "quenlow-headless").string(), args,
                                               folder_.Path("out.txt"), folder_.Path("err.txt"));
        EXPECT_EQ(status, 0) << ReadWholeFileText(folder_.Path("err.txt"));
        Lines printed;
        std::istringstream out(ReadWholeFileText(folder_.Path("out.txt")));
        for (std::string line; std::getline(out, line);) printed.push_back(line);
        return printed;
    }

    std::string Prefs() const { return folder_.Path("prefs") + "/"; }
    std::string PrefFile(const std::string& Name) const { return ReadWholeFileText(Prefs() + Name); }
    TPngPicture Frame(const std::string& Name) const {
        return ReadPicture(fs::path(folder_.Path("frames")) / (Name + ".png"));
    }
    // The summary line that closes the game's log.
    std::string LogSummary() const {
        const std::string log = PrefFile("Quenlow.log");
        const std::size_t at = log.rfind("[ Errors");
        return at == std::string::npos ? std::string() : log.substr(at, log.find(']', at) - at + 1);
    }

private:
    fs::path install_;
    testing::TempFolder folder_;
};

// The lines printed by "state" and "probe", without their times.
std::string WithoutTime(const std::string& Line) {
    const std::size_t first = Line.find(' ');
    const std::size_t second = Line.find(' ', first + 1);
    return Line.substr(0, first) + Line.substr(second);
}
Lines WithoutTimes(const Lines& Printed) {
    Lines out;
    for (const std::string& line : Printed) out.push_back(WithoutTime(line));
    return out;
}
std::string Probed(int X, int Y, const TRgb& C) {
    std::ostringstream line;
    line << "probe " << X << " " << Y << " " << C;
    return line.str();
}

// ---- The options window, opened from the title, its slider dragged, then OK or Cancel

class OptionsRunWindow : public ::testing::Test {
protected:
    // A first run takes a name: the profile and "options.cfg" are in the per-user folder.
    OptionsRunWindow() {
        EXPECT_EQ(WithoutTimes(runs.Run(NameTheFirstPlayer() + At(7600, "quit"), 8000)),
                  (Lines{"state " + kNameAsked, "state " + kTitleOnTop}));
        stored = runs.PrefFile("options.cfg");
    }

    // A second run opens the options, drags the music slider from 70 to 30 and lets go, presses the
    // button at X, then opens the options once more; the pointer stays over the slider while the
    // dragged thumb is probed.
    Lines DragPressAndReopen(int ButtonX) {
        const std::string script =
            At(6900, "state") + Click(7000, kTitleOptionsX, kTitleOptionsY) + At(7500, "state") +
            At(7500, "probe " + Point(kThumbAt70 + kThumbProbeDx, kTrackY + kThumbProbeDy)) +
            At(8000, "move " + Point(kThumbAt70 + kThumbWidth / 2, kTrackY + 12)) +
            At(8000, "down left " + Point(kThumbAt70 + kThumbWidth / 2, kTrackY + 12)) +
            At(8050, "move " + Point(500, kTrackY + 12) + " left") +
            At(8100, "move " + Point(470, kTrackY + 12) + " left") +
            At(8150, "move " + Point(kDragToX, kTrackY + 12) + " left") +
            At(8200, "up left " + Point(kDragToX, kTrackY + 12)) +
            At(8300, "probe " + Point(kThumbAt30 + kThumbProbeDx, kTrackY + kThumbProbeDy)) +
            Click(8400, ButtonX, kButtonsY) + At(8800, "state") +
            Click(9000, kTitleOptionsX, kTitleOptionsY) +
            At(9500, "probe " + Point(kThumbAt70 + kThumbProbeDx, kTrackY + kThumbProbeDy)) +
            At(9500, "probe " + Point(kThumbAt30 + kThumbProbeDx, kTrackY + kThumbProbeDy)) +
            At(9600, "quit");
        return WithoutTimes(runs.Run(script, 10000));
    }
    // What the run must print: the thumb where the volume puts it before and after the drag, the
    // options window gone, and the thumb where the stored volume puts it when the window opens again.
    static Lines Expected(int ThumbOnReopening) {
        return {"state " + kTitleOnTop,
                "state " + kOptionsOnTop,
                ThumbProbe(kThumbAt70, true),
                ThumbProbe(kThumbAt30, true),
                "state " + kTitleOnTop,
                ThumbProbe(kThumbAt70, ThumbOnReopening == kThumbAt70),
                ThumbProbe(kThumbAt30, ThumbOnReopening == kThumbAt30)};
    }
    static std::string ThumbProbe(int ThumbAt, bool Thumb) {
        return "probe " + Point(ThumbAt + kThumbProbeDx, kTrackY + kThumbProbeDy) +
               (Thumb ? " thumb" : " other");
    }
    // The lines printed, each probe's colour told as the thumb picture's or another.
    Lines Printed(int ButtonX) {
        const TRgb thumb = PixelOf(ReadPicture(LooseFile("SliderThumb.png")), kThumbProbeDx, kThumbProbeDy);
        std::ostringstream colour;
        colour << " " << thumb;
        Lines printed = DragPressAndReopen(ButtonX);
        for (std::string& line : printed) {
            if (!line.starts_with("probe ")) continue;
            const bool isThumb = line.ends_with(colour.str());
            std::istringstream words(line);
            std::string probe, x, y;
            words >> probe >> x >> y;
            line = probe + " " + x + " " + y + (isThumb ? " thumb" : " other");
        }
        return printed;
    }
    // The per-user folder holds the game's files and no temporary one.
    std::vector<std::string> PrefNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(runs.Prefs()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TGameRuns runs{kPacked};
    std::string stored;
};

TEST_F(OptionsRunWindow, CancelLeavesTheOptionsFileAsItWas) {
    ASSERT_NE(stored.find("<MusicVolume>70</MusicVolume>"), std::string::npos) << stored;
    EXPECT_EQ(Printed(kCancelX), Expected(kThumbAt70));
    EXPECT_EQ(runs.PrefFile("options.cfg"), stored);
    EXPECT_EQ(runs.LogSummary().substr(0, 14), "[ Errors : 0 ,");
}

TEST_F(OptionsRunWindow, OkStoresTheDraggedMusicVolume) {
    EXPECT_EQ(Printed(kOkX), Expected(kThumbAt30));
    std::string expected = stored;
    const std::string from = "<MusicVolume>70</MusicVolume>";
    ASSERT_NE(expected.find(from), std::string::npos) << stored;
    expected.replace(expected.find(from), from.size(), "<MusicVolume>30</MusicVolume>");
    EXPECT_EQ(runs.PrefFile("options.cfg"), expected);
    EXPECT_EQ(PrefNames(), (std::vector<std::string>{"Players.dat", "Quenlow.log", "options.cfg"}));
    EXPECT_EQ(runs.LogSummary().substr(0, 14), "[ Errors : 0 ,");
}

// ---- The second language

// The columns of the Play button's caption: where the frame differs from the button's picture.
std::pair<int, int> CaptionColumns(const TRgbPicture& Frame, const TPngPicture& Button) {
    int left = kPlayX + kPlayWidth, right = kPlayX - 1;
    for (int y = 0; y < kPlayHeight; ++y)
        for (int x = 0; x < kPlayWidth; ++x)
            if (Opaque(Button, x, y) && !(PixelOf(Frame, kPlayX + x, kPlayY + y) == PixelOf(Button, x, y))) {
                left = std::min(left, kPlayX + x);
                right = std::max(right, kPlayX + x);
            }
    return {left, right};
}

TEST(OptionsRunLanguage, TheLanguagesCaptionsPictureAndRadioButton) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TZelFontEngine fonts;
    fonts.LoadFromFile(LooseFile("AvantGarde_20.xml").string());
    const TZelFont* font = fonts.GetFontByName("AvantGarde_20");
    ASSERT_NE(font, nullptr);
    const TPngPicture english = ReadPicture(LooseFile("TitleCaption.png"));
    const TPngPicture german = ReadPicture(kPacked / "bin" / "lng" / "TitleCaption_deu.png");
    const TPngPicture button = ReadPicture(LooseFile("LongButton.png"));
    ASSERT_EQ(button.Width, kPlayWidth);
    const TPngPicture radio = ReadPicture(LooseFile("RadioButton.png"));
    const TPngPicture radioOn = ReadPicture(LooseFile("RadioButtonOn.png"));
    const TRgb off = PixelOf(radio, 12, 12), on = PixelOf(radioOn, 12, 12);
    ASSERT_NE(off, on);

    struct TCase {
        const char* Code;
        std::u16string PlayCaption;
        const TPngPicture* Caption;
        TRgb Enu, Deu;
    };
    const TCase cases[] = {{"enu", u"Play", &english, on, off}, {"deu", u"Spielen", &german, off, on}};
    const std::string script = At(6000, "snap title") + NameTheFirstPlayer() +
                               Click(7600, kTitleOptionsX, kTitleOptionsY) + At(8500, "state") +
                               At(8500, "probe " + Point(kRadioEnuX, kRadioY)) +
                               At(8500, "probe " + Point(kRadioDeuX, kRadioY)) + At(9000, "quit");
    for (const TCase& c : cases) {
        TGameRuns runs(kPacked);
        EXPECT_EQ(WithoutTimes(runs.Run(script, 9500, {"--lang", c.Code})),
                  (Lines{"state " + kNameAsked, "state " + kTitleOnTop, "state " + kOptionsOnTop,
                         Probed(kRadioEnuX, kRadioY, c.Enu), Probed(kRadioDeuX, kRadioY, c.Deu)}))
            << c.Code;
        const TPngPicture title = runs.Frame("title");
        ASSERT_EQ(title.Width, 800);
        // The caption picture of the language, wherever the two pictures differ.
        int differing = 0, shown = 0;
        for (int y = 0; y < english.Height; ++y)
            for (int x = 0; x < english.Width; ++x) {
                if (!Opaque(english, x, y) || !Opaque(german, x, y) ||
                    PixelOf(english, x, y) == PixelOf(german, x, y))
                    continue;
                ++differing;
                if (PixelOf(title, kCaptionX + x, kCaptionY + y) == PixelOf(*c.Caption, x, y)) ++shown;
            }
        EXPECT_GT(differing, 100);
        EXPECT_EQ(shown, differing) << c.Code;
        // The caption of the Play button, centred: its glyphs lie within the width the font gives
        // the text, and fill it but for the outer glyphs' side bearings.
        const std::int32_t width = font->GetTextWidth(c.PlayCaption);
        const int from = kPlayX + (kPlayWidth - width) / 2;
        const auto [left, right] = CaptionColumns(title, button);
        EXPECT_GE(left, from) << c.Code;
        EXPECT_LE(right, from + width - 1) << c.Code;
        EXPECT_GE(right - left + 1, width - 4) << c.Code;
        EXPECT_EQ(runs.LogSummary().substr(0, 14), "[ Errors : 0 ,") << c.Code;
    }
    EXPECT_GT(font->GetTextWidth(u"Spielen"), font->GetTextWidth(u"Play") + 12);
    EXPECT_TRUE(log.Errors().empty());
}

// ---- The loose data tree

TEST(OptionsRunLoose, TheTitleIsDrawnFromTheLooseTreeAsFromTheArchive) {
    const std::string script = At(6000, "snap title") + At(6000, "state") + At(6100, "quit");
    TGameRuns packed(kPacked), loose(kLoose);
    EXPECT_EQ(WithoutTimes(packed.Run(script, 6500)), Lines{"state " + kTitleOnTop});
    EXPECT_EQ(WithoutTimes(loose.Run(script, 6500)), Lines{"state " + kTitleOnTop});
    // Each read its own data: the archive, and the loose tree.
    EXPECT_NE(packed.PrefFile("options.cfg").find("<FromFileFolder>1</FromFileFolder>"), std::string::npos);
    EXPECT_NE(loose.PrefFile("options.cfg").find("<FromFileFolder>0</FromFileFolder>"), std::string::npos);
    // Every font and picture found: no error, and the same frame pixel for pixel.
    EXPECT_EQ(packed.LogSummary().substr(0, 14), "[ Errors : 0 ,");
    EXPECT_EQ(loose.LogSummary().substr(0, 14), "[ Errors : 0 ,");
    const TPngPicture a = packed.Frame("title"), b = loose.Frame("title");
    ASSERT_EQ(a.Width, 800);
    ASSERT_EQ(b.Width, 800);
    // The clothes strip is left out (its pieces reach 90 px past the box): the strip moves from the tick the
    // title opened, which the two loadings reach in passes of their own.
    const auto inStrip = [](int X, int Y) { return X >= 180 && X < 640 && Y >= 500; };
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (!inStrip(x, y) && !(PixelOf(a, x, y) == PixelOf(b, x, y))) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace zel

#endif
