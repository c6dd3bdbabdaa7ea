#include "platform/ZelDisplay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zel {

int DisplayBytesPerPixel(const TDisplayFormat& format) { return std::max(1, (format.BitsPerPixel + 7) / 8); }

TDisplayMemory::TDisplayMemory(const TDisplayFormat& format, int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pitch_(width_ * DisplayBytesPerPixel(format)),
      bytes_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height_), 0) {}

bool TDisplayMemory::Lock(TDisplayLock& Lock) {
    if (locked_ || bytes_.empty()) return false;
    locked_ = true;
    Lock.Bits = bytes_.data();
    Lock.Pitch = pitch_;
    Lock.Width = width_;
    Lock.Height = height_;
    return true;
}

std::uint8_t ExpandChannel(std::uint32_t value, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << bits) | value;
        filled += bits;
    }
    return static_cast<std::uint8_t>(out >> (filled - 8));
}

void PixelToRGB(std::uint32_t pixel, const TDisplayFormat& format, std::uint8_t rgb[3]) {
    const std::uint32_t masks[3] = {format.RedMask, format.GreenMask, format.BlueMask};
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t m = masks[c];
        if (m == 0) {
            rgb[c] = 0;
            continue;
        }
        const int shift = std::countr_zero(m);
        rgb[c] = ExpandChannel((pixel & m) >> shift, std::popcount(m));
    }
}

namespace {

// One channel of a format read out of pixels: the mask's place worked out once, and for a
// contiguous channel of up to 8 bits the byte of every value, so that a frame costs a look-up a
// channel per pixel. Gives the same bytes as PixelToRGB.
class TChannelReader {
public:
    explicit TChannelReader(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask)) {
        table_ = mask_ != 0 && bits_ <= 8 && (mask_ >> shift_) == (1u << bits_) - 1;
        if (table_)
            for (std::uint32_t v = 0; v < (1u << bits_); ++v) bytes_[v] = ExpandChannel(v, bits_);
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return table_ ? bytes_[value] : ExpandChannel(value, bits_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    bool table_ = false;
    std::array<std::uint8_t, 256> bytes_{};
};

}  // namespace

TDisplayFrame FrameFromLock(const TDisplayLock& lock, const TDisplayFormat& format) {
    TDisplayFrame frame;
    if (!lock.Bits || lock.Width <= 0 || lock.Height <= 0) return frame;
    if (format.BitsPerPixel != 16 && format.BitsPerPixel != 32) return frame;
    const std::size_t bytes = static_cast<std::size_t>(format.BitsPerPixel / 8);
    frame.Width = lock.Width;
    frame.Height = lock.Height;
    frame.Pixels.resize(static_cast<std::size_t>(lock.Width) * static_cast<std::size_t>(lock.Height) * 3);
    const TChannelReader red(format.RedMask), green(format.GreenMask), blue(format.BlueMask);
    std::uint8_t* out = frame.Pixels.data();
    for (int y = 0; y < lock.Height; ++y) {
        const std::uint8_t* row = lock.Bits + static_cast<std::ptrdiff_t>(y) * lock.Pitch;
        for (int x = 0; x < lock.Width; ++x, out += 3) {
            std::uint32_t v = 0;
            if (bytes == 2) {
                std::uint16_t v16;
                std::memcpy(&v16, row + x * 2, 2);
                v = v16;
            } else {
                std::memcpy(&v, row + x * 4, 4);
            }
            out[0] = red(v);
            out[1] = green(v);
            out[2] = blue(v);
        }
    }
    return frame;
}

}  // namespace zel
