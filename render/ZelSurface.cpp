/*
 * Works out plane sizes and builds surface records; MakeSurface takes its size from PlaneBytes, so
 * an impossible one throws before any plane is allocated.
 */
#include "render/ZelSurface.h"

#include <cstddef>
#include <limits>
#include <new>

namespace zel {

std::size_t PlaneBytes(std::int32_t width, std::int32_t height, std::size_t bytesPerPixel) {
    // This test must precede the casts, which would turn a negative side into a huge unsigned one.
    if (width <= 0 || height <= 0) return 0;
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height), &bytes) ||
        __builtin_mul_overflow(bytes, bytesPerPixel, &bytes) ||
        bytes > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        throw std::bad_alloc();
    return bytes;
}

TZelSurface MakeSurface(const std::string& name, std::int32_t width, std::int32_t height,
                        const std::string& source, std::int32_t tag, bool withAlpha, std::uint8_t alphaFill) {
    TZelSurface s;
    s.Name = name;
    s.Source = source;
    s.Tag = tag;
    const std::size_t bytes = PlaneBytes(width, height, 3);
    // Both sides stay 0 when either is, so 100 x 0 becomes 0 x 0 and matches its empty planes.
    if (bytes > 0) {
        s.Width = width;
        s.Height = height;
    }
    s.Pixels.assign(bytes, 0);
    if (withAlpha) s.Alpha.emplace(bytes, alphaFill);
    return s;
}

}  // namespace zel
