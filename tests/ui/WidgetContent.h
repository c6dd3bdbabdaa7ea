#pragma once
// Test support: the widget pictures of the interface fixtures (tools/contentgen/WidgetPictures.h) written
// with the engine's PNG writer, and a bitmap font made by the font-sheet maker from DejaVu Sans. Everything
// is computed from fixed numbers, so the same folder comes out on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "tests/core/RunProgram.h"
#include "tools/contentgen/WidgetPictures.h"

namespace zel::testing {

using content::DrawSpec;
using content::TPictureSpec;
using content::WidgetPictures;

// Writes every widget picture into Dir as "<name>.png".
inline void WriteWidgetPictures(const std::string& Dir) {
    for (const TPictureSpec& spec : WidgetPictures()) {
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(EncodePng(DrawSpec(spec), nullptr, png));
        WriteWholeFile(Dir + "/" + spec.Name + ".png", std::string(png.begin(), png.end()));
    }
}

// The number of distinct colours in the frame.
inline std::size_t ColourCount(const TPngPicture& Picture) {
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < Picture.Rgb.size(); i += 3)
        colours.push_back(std::uint32_t{Picture.Rgb[i]} << 16 | std::uint32_t{Picture.Rgb[i + 1]} << 8 |
                          Picture.Rgb[i + 2]);
    std::sort(colours.begin(), colours.end());
    return static_cast<std::size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

inline const char* const kSansFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes the bitmap font Name of Height pixels from DejaVu Sans into Dir ("<Name>.xml" and its
// sheet); fails the test when the maker fails.
inline void MakeSansFont(const std::string& Dir, const std::string& Name, int Height) {
    ASSERT_TRUE(std::filesystem::exists(kSansFace)) << kSansFace << " is missing: install fonts-dejavu-core";
    ASSERT_EQ(RunProgram(ZEL_FONTGEN_PATH, {"--face", kSansFace, "--height", std::to_string(Height), "--name",
                                            Name, "--out", Dir}),
              0);
}

}  // namespace zel::testing
