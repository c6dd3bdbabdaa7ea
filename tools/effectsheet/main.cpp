// effectsheet: renders a particle effect file at a series of times into one contact-sheet picture,
// so that a person can see what the effect does.
//   effectsheet EFFECT.xml OUT.png [options]
//     --times T1,T2,...   milliseconds after the start (default 0,125,250,...,1875)
//     --columns N         cells per row (default 4)
//     --cell WxH          size of one cell (default 400x300); the 800 x 600 screen is scaled into it
//     --origin X,Y        where the effect is drawn on the screen (default 0,0)
//     --pictures DIR      folder of the effect's pictures (default the effect file's folder)
//     --step MS           frame time the effect is advanced by (default 20)
// Pictures the folder lacks are drawn as soft white dots (one per frame), so that the motion still
// shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MemoryStream.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "render/ZelEffectRegistry.h"
#include "render/ZelFXParticles.h"
#include "render/ZelRenderRuntime.h"
#include "render/ZelSurfaceEngine.h"

namespace {

using namespace zel;

struct TOptions {
    std::string Effect;
    std::string Out;
    std::vector<std::uint32_t> Times;
    int Columns = 4;
    int CellW = 400;
    int CellH = 300;
    int OriginX = 0;
    int OriginY = 0;
    std::string Pictures;
    std::uint32_t Step = 20;
};

int Usage() {
    std::fputs(
        "usage: effectsheet EFFECT.xml OUT.png [--times T1,T2,...] [--columns N] [--cell WxH]\n"
        "                   [--origin X,Y] [--pictures DIR] [--step MS]\n",
        stderr);
    return 2;
}

// Numbers separated by Sep; nothing when one is not a whole number.
std::optional<std::vector<std::int32_t>> Numbers(std::string_view Text, char Sep) {
    std::vector<std::int32_t> out;
    for (const std::string& part : SplitString(Text, Sep, false)) {
        const auto n = ParseInt32(TrimBlanks(part));
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<TOptions> ParseArgs(int argc, char** argv) {
    if (argc < 3) return std::nullopt;
    TOptions o;
    o.Effect = argv[1];
    o.Out = argv[2];
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--pictures") {
            o.Pictures = value;
            continue;
        }
        const auto nums = Numbers(value, key == "--cell" ? 'x' : ',');
        if (!nums) return std::nullopt;
        if (key == "--times") {
            for (const std::int32_t t : *nums)
                if (t >= 0) o.Times.push_back(static_cast<std::uint32_t>(t));
        } else if (key == "--columns" && nums->size() == 1) {
            o.Columns = (*nums)[0];
        } else if (key == "--cell" && nums->size() == 2) {
            o.CellW = (*nums)[0];
            o.CellH = (*nums)[1];
        } else if (key == "--origin" && nums->size() == 2) {
            o.OriginX = (*nums)[0];
            o.OriginY = (*nums)[1];
        } else if (key == "--step" && nums->size() == 1 && (*nums)[0] > 0) {
            o.Step = static_cast<std::uint32_t>((*nums)[0]);
        } else {
            return std::nullopt;
        }
    }
    if (o.Columns < 1 || o.CellW < 8 || o.CellH < 8 || o.CellW > 2000 || o.CellH > 2000) return std::nullopt;
    if (o.Times.empty())
        for (std::uint32_t t = 0; t < 2000; t += 125) o.Times.push_back(t);
    std::sort(o.Times.begin(), o.Times.end());
    if (o.Pictures.empty()) o.Pictures = std::filesystem::path(o.Effect).parent_path().string();
    return o;
}

// Frames (at least one) white dots of 32 x 32 side by side, their alpha falling off towards the rim,
// each with a red spoke to the right so that turning shows.
void MakeDots(TZelSurfaceEngine& Engine, const std::string& Name, std::uint32_t Frames) {
    constexpr int kSize = 32;
    const int frames = static_cast<int>(std::clamp<std::uint32_t>(Frames, 1, 64));
    Engine.CreateSurface(Name, kSize * frames, kSize, "", 0, true, 0);
    TZelSurface& s = *Engine.FindSurface(Name);
    std::fill(s.Pixels.begin(), s.Pixels.end(), std::uint8_t{255});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < s.Width; ++x) {
            const double r = std::hypot(x % kSize + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const auto a = static_cast<std::uint8_t>(std::clamp(255.0 * (1 - r), 0.0, 255.0));
            const std::size_t o = (static_cast<std::size_t>(y) * s.Width + x) * 3;
            if (std::abs(y - kSize / 2) < 2 && x % kSize > kSize / 2) {
                s.Pixels[o + 1] = 64;
                s.Pixels[o + 2] = 64;
            }
            std::fill_n(s.Alpha->begin() + static_cast<std::ptrdiff_t>(o), 3, a);
        }
}

// Loads (or stands in for) every system's picture and prepares it for the system's output mode:
// the shader kernels for mode 2, the normal map and work surfaces for the bump mode 5.
void LoadPictures(TZelSurfaceEngine& Engine, TZelParticleEffect& Effect, const std::string& Dir) {
    for (std::int32_t i = 0; i < Effect.GetSystemCount(); ++i) {
        TZelParticleSystem& s = *Effect.GetSystem(i);
        // A keyed picture ("%Key;Default") shows its default.
        s.Resource = StripResourceKey(s.Resource);
        const std::string& r = s.Resource;
        if (Engine.FindSurface(r)) continue;
        const std::string path = (std::filesystem::path(Dir) / r).string();
        if (!FileExists(path) || !Engine.CreateSurfaceFromFile(r, path)) {
            std::fprintf(stderr, "effectsheet: picture \"%s\" not found, drawn as dots\n", r.c_str());
            MakeDots(Engine, r, s.FrameCount);
        }
        PrepareEffectPicture(Engine, Effect, i, r, false, "effectsheet");
    }
}

// Digits 0-9 in 3 x 5 cells, one row a byte of three bits, for the time (ms) written in each cell.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void WriteNumber(TZelSurfaceEngine& Engine, const std::string& Name, int X, int Y, std::uint32_t Value) {
    constexpr int kScale = 2;
    int x = X;
    for (const char c : UIntToStr(Value)) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[c - '0'][row] & (4 >> col)) {
                    const TRect dot{x + col * kScale, Y + row * kScale, x + (col + 1) * kScale,
                                    Y + (row + 1) * kScale};
                    Engine.DrawRectangle(Name, &dot, 0xFFFFFF, 255);
                }
        x += 4 * kScale;
    }
}

int Run(const TOptions& o) {
    TZelSurfaceEngine engine;
    engine.CreateRotationBuffer(800, 800);
    TZelParticleEffect effect;
    effect.EffectName = std::filesystem::path(o.Effect).filename().string();
    try {
        effect.LoadFromFile(o.Effect);
    } catch (const EZelError& e) {
        std::fprintf(stderr, "effectsheet: %s\n", e.what());
        return 1;
    }
    LoadPictures(engine, effect, o.Pictures);

    const int count = static_cast<int>(o.Times.size());
    const int columns = std::min(o.Columns, count);
    const int rows = (count + columns - 1) / columns;
    constexpr int kGap = 2;
    const int sheetW = columns * (o.CellW + kGap) + kGap, sheetH = rows * (o.CellH + kGap) + kGap;
    engine.CreateSurface("sheet", sheetW, sheetH, "", 0, true, 255);
    engine.FillSurfaceByValue("sheet", 128);
    // The effect is drawn on a screen of its own and scaled into the cell.
    engine.CreateSurface("screen", engine.ScreenWidth, engine.ScreenHeight, "", 0, true, 255);
    engine.CreateSurface("cell", o.CellW, o.CellH, "", 0, true, 255);
    const double zoom = std::min(static_cast<double>(o.CellW) / engine.ScreenWidth,
                                 static_cast<double>(o.CellH) / engine.ScreenHeight);

    // One instance advanced frame by frame, as an effect list advances it, and drawn at each time.
    TZelParticleEffect instance;
    instance.Assign(&effect);
    instance.EffectName = effect.EffectName;
    instance.Start(0);
    instance.Init();
    instance.Update(0);
    std::uint32_t now = 0;
    for (int k = 0; k < count; ++k) {
        const std::uint32_t t = o.Times[static_cast<std::size_t>(k)];
        while (now < t) {
            now = std::min(now + o.Step, t);
            instance.Update(now);
        }
        engine.FillSurfaceByValue("screen", 24);
        engine.FillSurfaceByValue("cell", 0);
        engine.DrawEffectToSurface(instance, engine.GetSurfaceIndex("screen"), o.OriginX, o.OriginY);
        engine.RotoZoomSurface("screen", "cell", 0, zoom, true, false);
        WriteNumber(engine, "cell", 6, o.CellH - 16, t);
        engine.DrawFlat("cell", "sheet", kGap + (k % columns) * (o.CellW + kGap),
                        kGap + (k / columns) * (o.CellH + kGap));
        std::printf("%6u ms: %d particles%s\n", t, instance.ParticleCount,
                    instance.Finished ? " (finished)" : "");
    }

    TMemoryStream png;
    engine.SaveSurfaceAsPNGToStream("sheet", png);
    if (png.Size() == 0) {
        std::fprintf(stderr, "effectsheet: the sheet could not be written as PNG\n");
        return 1;
    }
    AtomicWriteFile(o.Out, std::string_view(reinterpret_cast<const char*>(png.Memory()),
                                            static_cast<std::size_t>(png.Size())));
    std::printf("%s: %d x %d, %d cells\n", o.Out.c_str(), sheetW, sheetH, count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's globals for the run; the tool reports on its own, the engine log is dropped.
    const zel::TZelRenderRuntime runtime(zel::TZelRuntimeSetup{.Log = zel::TRuntimeLog::Discard});
    const auto options = ParseArgs(argc, argv);
    if (!options) return Usage();
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "effectsheet: %s\n", e.what());
        return 1;
    }
}
