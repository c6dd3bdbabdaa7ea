// contentgen: draws the pictures and synthesises the sounds of our content with the engine's
// PNG and JPEG writers.
//   contentgen ui-demo FOLDER        the toolkit demo's pictures into FOLDER as "<name>.png"
//   contentgen addlogo FOLDER        the link-button tests' logo pictures into FOLDER
//   contentgen game FOLDER FACEDIR [DATADIR]
//                                    the game's pictures and sounds into FOLDER, laid out as the
//                                    game's tree (Data/..., lng/..., files beside the program);
//                                    FACEDIR holds the DejaVu faces of the lettering; DATADIR
//                                    (content/game/Data) the data files whose people, stations
//                                    and decorations are drawn
// Everything is computed from fixed numbers: two runs give the same bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ZelFiles.h"
#include "platform/ZelOggEncode.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelPngCodec.h"
#include "tools/contentgen/GamePictures.h"
#include "tools/contentgen/GameSounds.h"
#include "tools/contentgen/WidgetPictures.h"
#include "tools/zelfontgen/FontSheet.h"

namespace {

using zel::content::TMark;
using zel::content::TPictureSpec;

// The demo's own pictures beside the widget pictures: its pages (the overlay's page in other
// colours), the list cursor, the slider parts and the tree's state images.
const std::vector<TPictureSpec>& DemoPictures() {
    static const std::vector<TPictureSpec> specs{
        {"page", 800, 600, {30, 34, 52}, {110, 110, 150}},
        {"page_fr", 800, 600, {52, 30, 40}, {150, 110, 120}},
        {"cursor", 200, 20, {200, 170, 40}, {250, 220, 0}},
        {"track", 16, 80, {70, 70, 80}, {120, 120, 130}},
        {"thumb", 12, 12, {230, 230, 230}, {120, 120, 120}},
        {"arrow", 16, 16, {140, 60, 160}, {200, 160, 220}, TMark::Dot, {230, 200, 240}},
        {"open", 10, 10, {0, 160, 0}, {0, 80, 0}},
        {"closed", 10, 10, {160, 0, 0}, {80, 0, 0}},
    };
    return specs;
}

bool Write(const std::string& Path, const zel::TRgbPicture& Picture, const std::vector<std::uint8_t>* Alpha) {
    std::vector<std::uint8_t> png;
    if (!zel::EncodePng(Picture, Alpha ? Alpha->data() : nullptr, png)) return false;
    zel::WriteWholeFile(Path, std::string(png.begin(), png.end()));
    return true;
}

// A round picture of Size pixels, Colour inside its circle, transparent outside.
bool WriteDisc(const std::string& Path, std::int32_t Size, zel::content::TRgb Colour) {
    zel::TRgbPicture picture;
    picture.Width = picture.Height = Size;
    std::vector<std::uint8_t> alpha;
    for (std::int32_t y = 0; y < Size; ++y)
        for (std::int32_t x = 0; x < Size; ++x) {
            const std::int32_t dx = 2 * x - (Size - 1), dy = 2 * y - (Size - 1);
            picture.Rgb.insert(picture.Rgb.end(), {Colour.R, Colour.G, Colour.B});
            alpha.push_back(dx * dx + dy * dy <= Size * Size ? 255 : 0);
        }
    return Write(Path, picture, &alpha);
}

// A sprite sheet of Frames cells in a row, each Cell pixels with the one-pixel transparent gutter on
// its right and bottom that the animation drops: a ball that rises and falls over the frames.
bool WriteBouncer(const std::string& Path, std::int32_t Frames, std::int32_t Cell) {
    zel::TRgbPicture picture;
    picture.Width = Frames * Cell;
    picture.Height = Cell;
    std::vector<std::uint8_t> alpha;
    const std::int32_t inner = Cell - 1, radius = inner / 4;
    for (std::int32_t y = 0; y < Cell; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const std::int32_t frame = x / Cell, cx = x % Cell;
            // The ball's centre climbs for the first half of the frames and falls for the second.
            const std::int32_t phase = frame <= Frames / 2 ? frame : Frames - frame;
            const std::int32_t centreY = inner - radius - phase * (inner - 2 * radius) / (Frames / 2);
            const std::int32_t dx = cx - inner / 2, dy = y - centreY;
            const bool gutter = cx == inner || y == inner;
            const bool ball = !gutter && dx * dx + dy * dy <= radius * radius;
            const bool floor = !gutter && y == inner - 1;
            const std::uint8_t shade = static_cast<std::uint8_t>(120 + 30 * frame);
            if (ball)
                picture.Rgb.insert(picture.Rgb.end(), {250, shade, 60});
            else
                picture.Rgb.insert(picture.Rgb.end(), {200, 200, 200});
            alpha.push_back(ball || floor ? 255 : 0);
        }
    return Write(Path, picture, &alpha);
}

int MakeDemo(const std::string& Dir) {
    if (!zel::ForceDirectories(Dir)) {
        std::fprintf(stderr, "contentgen: cannot make %s\n", Dir.c_str());
        return 1;
    }
    bool ok = true;
    for (const auto* list : {&zel::content::WidgetPictures(), &DemoPictures()})
        for (const TPictureSpec& spec : *list)
            ok = ok && Write(Dir + "/" + spec.Name + ".png", zel::content::DrawSpec(spec), nullptr);
    ok = ok && WriteDisc(Dir + "/star.png", 12, {255, 230, 120});
    ok = ok && WriteBouncer(Dir + "/bouncer.png", 6, 33);
    if (!ok) std::fprintf(stderr, "contentgen: a picture could not be written into %s\n", Dir.c_str());
    return ok ? 0 : 1;
}

// The link buttons' test logo at rest, under the mouse and held: 64 x 32 each, three colours.
int MakeLinkLogos(const std::string& Dir) {
    if (!zel::ForceDirectories(Dir)) {
        std::fprintf(stderr, "contentgen: cannot make %s\n", Dir.c_str());
        return 1;
    }
    static const std::vector<TPictureSpec> specs{
        {"LinkLogo", 64, 32, {40, 90, 200}, {250, 250, 250}, TMark::Dot, {250, 210, 40}},
        {"LinkLogoOn", 64, 32, {40, 170, 80}, {250, 250, 250}, TMark::Dot, {250, 210, 40}},
        {"LinkLogoDown", 64, 32, {190, 50, 50}, {250, 250, 250}, TMark::Dot, {250, 210, 40}},
    };
    bool ok = true;
    for (const TPictureSpec& spec : specs)
        ok = ok && Write(Dir + "/" + spec.Name + ".png", zel::content::DrawSpec(spec), nullptr);
    if (!ok) std::fprintf(stderr, "contentgen: a picture could not be written into %s\n", Dir.c_str());
    return ok ? 0 : 1;
}

// Writes Bytes to Root + "/" + Path, making the folders on the way.
bool WriteUnder(const std::string& Root, const std::string& Path, std::string_view Bytes) {
    const std::string full = zel::JoinPath(Root, Path);
    const auto slash = full.find_last_of('/');
    if (slash != std::string::npos && !zel::ForceDirectories(full.substr(0, slash))) return false;
    zel::WriteWholeFile(full, Bytes);
    return true;
}

bool WriteGamePicture(const std::string& Root, const zel::contentgen::TGamePicture& Picture) {
    std::vector<std::uint8_t> bytes;
    const bool jpeg = Picture.Path.ends_with(".jpg");
    const bool encoded = jpeg
                             ? zel::EncodeJpeg(Picture.Canvas.Picture(), bytes)
                             : zel::EncodePng(Picture.Canvas.Picture(), Picture.Canvas.Alpha().data(), bytes);
    if (!encoded) return false;
    return WriteUnder(Root, Picture.Path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The sound's file: Ogg Vorbis by its name, with a fixed stream serial, else WAV.
std::string SoundFile(const zel::contentgen::TGameSound& Sound) {
    constexpr std::uint32_t kOggSerial = 0x516E6C77;
    if (Sound.Path.ends_with(".ogg"))
        return zel::EncodeOggVorbis(Sound.Samples, zel::contentgen::kSampleRate, kOggSerial);
    return zel::contentgen::WavFile(Sound.Samples);
}

int MakeGame(const std::string& Root, const std::string& FaceDir, const std::string& DataDir) {
    try {
        for (const auto& picture : zel::contentgen::DrawGamePictures(FaceDir, DataDir))
            if (!WriteGamePicture(Root, picture)) {
                std::fprintf(stderr, "contentgen: cannot write %s under %s\n", picture.Path.c_str(),
                             Root.c_str());
                return 1;
            }
        for (const auto& sound : zel::contentgen::SynthesiseGameSounds())
            if (const std::string bytes = SoundFile(sound);
                bytes.empty() || !WriteUnder(Root, sound.Path, bytes)) {
                std::fprintf(stderr, "contentgen: cannot write %s under %s\n", sound.Path.c_str(),
                             Root.c_str());
                return 1;
            }
    } catch (const zel::fontgen::FontGenError& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    } catch (const zel::EFileError& e) {
        // A data file or folder that cannot be read.
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "ui-demo") return MakeDemo(args[1]);
    if (args.size() == 2 && args[0] == "addlogo") return MakeLinkLogos(args[1]);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "game")
        return MakeGame(args[1], args[2], args.size() == 4 ? args[3] : std::string());
    std::fputs(
        "usage: contentgen ui-demo FOLDER\n       contentgen addlogo FOLDER\n"
        "       contentgen game FOLDER FACEDIR [DATADIR]\n",
        stderr);
    return 2;
}
