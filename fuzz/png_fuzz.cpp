// Decodes arbitrary bytes as a PNG picture the way the picture loaders do. Nothing may crash or
// leak; a picture that decodes has consistent planes, and writing it with our own encoder and
// reading it back gives the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/ZelPictures.h"
#include "render/ZelPngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::TPngPicture picture;
    if (!zel::DecodePng({data, size}, picture)) return 0;
    const std::size_t pixels =
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
    const bool hasAlpha = picture.ColorType == 4 || picture.ColorType == 6;
    if (pixels == 0 || picture.Rgb.size() != pixels * 3 || picture.Alpha.size() != (hasAlpha ? pixels : 0))
        std::abort();

    // Large pictures are only decoded: encoding them again would take most of the run.
    if (pixels <= (1u << 18)) {
        std::vector<std::uint8_t> png;
        if (!zel::EncodePng(picture, hasAlpha ? picture.Alpha.data() : nullptr, png)) std::abort();
        zel::TPngPicture again;
        if (!zel::DecodePng(png, again) || again.Rgb != picture.Rgb || again.Alpha != picture.Alpha)
            std::abort();
    }

    const zel::TZelSurface surface = zel::PNGToSurface(std::move(picture));
    if (surface.Pixels.size() != pixels * 3 || !surface.Alpha || surface.Alpha->size() != pixels * 3)
        std::abort();
    return 0;
}
