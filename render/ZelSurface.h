#pragma once
// One named picture of the surface engine: a 24-bit colour plane and optional alpha and shader
// planes, each a flat block without gaps between rows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "render/ZelRgbPicture.h"

namespace zel {

using TPlane = std::vector<std::uint8_t>;

struct TZelSurface {
    std::string Name;
    // The file or archive entry the picture came from; empty for copies.
    std::string Source;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // -1 for loaded pictures, -2 for copies and the rotation buffer; never interpreted here.
    std::int32_t Tag = 0;
    // Width * Height * 3 bytes: rows top to bottom, three bytes per pixel (red, green, blue).
    TPlane Pixels;
    // Same layout as Pixels; each pixel's alpha in all three of its bytes (0 transparent).
    std::optional<TPlane> Alpha;
    // Nine weight planes of a shader picture: Width * Height * 27 bytes.
    std::optional<TPlane> Shader;
    // Work plane of the shader blit: Width * Height * 3 bytes.
    std::optional<TPlane> ShaderWork;

    bool HasAlpha() const { return Alpha.has_value(); }
    // Null when the plane is absent.
    std::uint8_t* AlphaBits() { return Alpha ? Alpha->data() : nullptr; }
    const std::uint8_t* AlphaBits() const { return Alpha ? Alpha->data() : nullptr; }
    // Bytes from one row to the next in the colour and alpha planes.
    std::size_t RowBytes() const { return static_cast<std::size_t>(Width) * 3; }
};

// Bytes of a plane of width x height pixels with bytesPerPixel bytes each. A width or height of
// zero or below gives 0; a size that no block can have (beyond size_t or the largest object) throws
// std::bad_alloc, like an allocation that fails, without reaching the allocator.
std::size_t PlaneBytes(std::int32_t width, std::int32_t height, std::size_t bytesPerPixel);

// A record of the given size with a zero-filled colour plane and, when withAlpha, an alpha plane of
// alphaFill. A width or height of zero or below makes a 0 x 0 surface.
TZelSurface MakeSurface(const std::string& name, std::int32_t width, std::int32_t height,
                        const std::string& source, std::int32_t tag, bool withAlpha, std::uint8_t alphaFill);

// A surface to be made of Width x Height pixels is no larger than a picture may be (a side of zero or
// below makes an empty surface and is allowed).
constexpr bool SurfaceSizeAllowed(std::int32_t Width, std::int32_t Height) {
    return Width <= 0 || Height <= 0 ||
           PictureSizeAllowed(static_cast<std::uint64_t>(Width), static_cast<std::uint64_t>(Height));
}

// Runs Body, which allocates planes; when memory runs out the warning What + " - Out of memory!" is
// logged instead and the result is False. No failed allocation leaves the surface engine.
template <class TBody>
bool AllocatedOrWarn(TBody&& Body, const std::string& What) {
    return Guarded(
        TGuardLevel::Warning,
        [&] {
            Body();
            return true;
        },
        [&] { return What + " - Out of memory!"; }, false);
}

}  // namespace zel
