// Decodes arbitrary bytes as a JPEG picture the way the picture loaders do. Nothing may crash or
// leak; a picture that decodes has a colour plane of its size and can be encoded and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/ZelJpegCodec.h"
#include "render/ZelPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::TRgbPicture picture;
    if (!zel::DecodeJpeg({data, size}, picture)) return 0;
    const std::size_t pixels =
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
    if (pixels == 0 || picture.Rgb.size() != pixels * 3) std::abort();

    // Large pictures are only decoded: encoding them again would take most of the run.
    if (pixels <= (1u << 18)) {
        std::vector<std::uint8_t> jpeg;
        if (!zel::EncodeJpeg(picture, jpeg)) std::abort();
        zel::TRgbPicture again;
        if (!zel::DecodeJpeg(jpeg, again) || again.Width != picture.Width || again.Height != picture.Height)
            std::abort();
    }

    const zel::TZelSurface surface = zel::BitmapToSurface(std::move(picture));
    if (surface.Pixels.size() != pixels * 3 || !surface.Alpha || surface.Alpha->size() != pixels * 3)
        std::abort();
    return 0;
}
