/*
 * Holds display memory in a given pixel format and turns a locked picture into a frame of 8-bit
 * red, green and blue bytes. The channel masks decide where each colour lies in a pixel, and
 * ExpandChannel stretches its value to the full 0 .. 255 range.
 */
#include "platform/ZelDisplay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zel {

// Rounds up to whole bytes: 15 bits take 2. The minimum of 1 keeps the pitch from becoming 0 for a
// format without bits.
int DisplayBytesPerPixel(const TDisplayFormat& Format) { return std::max(1, (Format.BitsPerPixel + 7) / 8); }

TDisplayMemory::TDisplayMemory(const TDisplayFormat& Format, int Width, int Height)
    : width_(std::max(0, Width)),
      height_(std::max(0, Height)),
      pitch_(width_ * DisplayBytesPerPixel(Format)),
      bytes_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height_), 0) {}

bool TDisplayMemory::Lock(TDisplayLock& Lock) {
    // Memory that is already locked or has no bytes gives no lock, and Lock is left untouched.
    if (locked_ || bytes_.empty()) return false;
    locked_ = true;
    Lock.Bits = bytes_.data();
    Lock.Pitch = pitch_;
    Lock.Width = width_;
    Lock.Height = height_;
    return true;
}

// Repeats the bits until at least 8 are filled, then keeps the top 8, so that full intensity
// becomes 255. The 5-bit value 16 becomes 1000010000, and dropping 2 bits gives 132. Value must
// fit in Bits, or it would spill into the copy before it.
std::uint8_t ExpandChannel(std::uint32_t Value, int Bits) {
    if (Bits <= 0) return 0;
    if (Bits >= 8) return static_cast<std::uint8_t>(Value >> (Bits - 8));
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << Bits) | Value;
        filled += Bits;
    }
    return static_cast<std::uint8_t>(out >> (filled - 8));
}

void PixelToRGB(std::uint32_t Pixel, const TDisplayFormat& Format, std::uint8_t Rgb[3]) {
    const std::uint32_t masks[3] = {Format.RedMask, Format.GreenMask, Format.BlueMask};
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t m = masks[c];
        // An absent channel reads as 0. It has to be caught here: countr_zero would give 32, and a
        // shift by that much is undefined.
        if (m == 0) {
            Rgb[c] = 0;
            continue;
        }
        const int shift = std::countr_zero(m);
        Rgb[c] = ExpandChannel((Pixel & m) >> shift, std::popcount(m));
    }
}

namespace {

// One channel of a format read out of pixels: the mask's place worked out once, and for a
// contiguous channel of up to 8 bits the byte of every value, so that a frame costs a look-up a
// channel per pixel. Gives the same bytes as PixelToRGB.
class TChannelReader {
public:
    explicit TChannelReader(std::uint32_t Mask)
        : mask_(Mask), shift_(Mask ? std::countr_zero(Mask) : 0), bits_(std::popcount(Mask)) {
        // For 0xF800 the shift is 11 and the 5 bits give 31 on both sides, so the table is used. A
        // mask with gaps can give values beyond its bit count, past the filled entries. Testing
        // bits_ first also keeps the shift of 1u below 32.
        table_ = mask_ != 0 && bits_ <= 8 && (mask_ >> shift_) == (1u << bits_) - 1;
        if (table_)
            for (std::uint32_t v = 0; v < (1u << bits_); ++v) bytes_[v] = ExpandChannel(v, bits_);
    }
    std::uint8_t operator()(std::uint32_t Pixel) const {
        if (mask_ == 0) return 0;
        const std::uint32_t value = (Pixel & mask_) >> shift_;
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

TDisplayFrame FrameFromLock(const TDisplayLock& Lock, const TDisplayFormat& Format) {
    TDisplayFrame frame;
    if (!Lock.Bits || Lock.Width <= 0 || Lock.Height <= 0) return frame;
    // Other depths give the empty frame, since the loop below reads pixels of 2 or 4 bytes only.
    if (Format.BitsPerPixel != 16 && Format.BitsPerPixel != 32) return frame;
    const std::size_t bytes = static_cast<std::size_t>(Format.BitsPerPixel / 8);
    frame.Width = Lock.Width;
    frame.Height = Lock.Height;
    frame.Pixels.resize(static_cast<std::size_t>(Lock.Width) * static_cast<std::size_t>(Lock.Height) * 3);
    const TChannelReader red(Format.RedMask), green(Format.GreenMask), blue(Format.BlueMask);
    std::uint8_t* out = frame.Pixels.data();
    for (int y = 0; y < Lock.Height; ++y) {
        // Rows are Pitch bytes apart, which may be more than the pixels fill; the signed product
        // also allows a negative pitch.
        const std::uint8_t* row = Lock.Bits + static_cast<std::ptrdiff_t>(y) * Lock.Pitch;
        for (int x = 0; x < Lock.Width; ++x, out += 3) {
            std::uint32_t v = 0;
            if (bytes == 2) {
                std::uint16_t v16;
                // Copied rather than read through a cast pointer, so the row needs no particular
                // alignment.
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
