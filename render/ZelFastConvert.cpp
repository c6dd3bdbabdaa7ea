#include "render/ZelFastConvert.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/ZelProcessor.h"
#include "render/ZelDirectDraw.h"

namespace zel {

namespace {

#if defined(__SSE2__)

#define ZEL_SSSE3 __attribute__((target("ssse3")))

ZEL_SSSE3 inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Four pixels at a time: twelve bytes in, sixteen out. Each 16-byte load reads four bytes beyond
// the four pixels, so the loop stops while at least six pixels remain.
ZEL_SSSE3 std::size_t ShuffleToXRGB(const std::uint8_t* rgb, std::uint8_t* out, std::size_t pixels) {
    // Byte j of a word: blue, green, red of its pixel, then 0 (an index with its top bit set).
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t i = 0;
    for (; i + 6 <= pixels; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_shuffle_epi8(Load(rgb + i * 3), order));
    return i;
}

// Channel c of eight pixels in 16-bit lanes: pixels 0 to 3 from the load at byte 0, pixels 4 to 7
// from the load at byte 8 (where pixel p starts at byte 3p - 8).
ZEL_SSSE3 inline __m128i Channel(__m128i first, __m128i second, int c) {
    const auto at = [c](int p, int base) { return static_cast<char>(3 * p + c - base); };
    const __m128i fromFirst =
        _mm_setr_epi8(at(0, 0), -1, at(1, 0), -1, at(2, 0), -1, at(3, 0), -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i fromSecond =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, at(4, 8), -1, at(5, 8), -1, at(6, 8), -1, at(7, 8), -1);
    return _mm_or_si128(_mm_shuffle_epi8(first, fromFirst), _mm_shuffle_epi8(second, fromSecond));
}

ZEL_SSSE3 inline __m128i Place(__m128i v, int bits, int shift) {
    return _mm_sll_epi16(_mm_srl_epi16(v, _mm_cvtsi32_si128(8 - bits)), _mm_cvtsi32_si128(shift));
}

// Eight pixels at a time: 24 bytes in, 16 out.
ZEL_SSSE3 std::size_t ShuffleTo16(const std::uint8_t* rgb, std::uint8_t* out, std::size_t pixels,
                                  const TZelChannelLayout& l) {
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m128i first = Load(rgb + i * 3), second = Load(rgb + i * 3 + 8);
        const __m128i r = Place(Channel(first, second, 0), l.RBits, l.RShift);
        const __m128i g = Place(Channel(first, second, 1), l.GBits, l.GShift);
        const __m128i b = Place(Channel(first, second, 2), l.BBits, l.BShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 2), _mm_add_epi16(_mm_add_epi16(r, g), b));
    }
    return i;
}

bool ProcessorHasSSSE3() { return MachineCPUInfo().Has(TCPUFeature::SSSE3); }

#endif

}  // namespace

std::size_t FastRGBToXRGB([[maybe_unused]] const std::uint8_t* Rgb, [[maybe_unused]] std::uint8_t* Out,
                          [[maybe_unused]] std::size_t Pixels) {
#if defined(__SSE2__)
    if (ProcessorHasSSSE3()) return ShuffleToXRGB(Rgb, Out, Pixels);
#endif
    return 0;
}

std::size_t FastRGBTo16([[maybe_unused]] const std::uint8_t* Rgb, [[maybe_unused]] std::uint8_t* Out,
                        [[maybe_unused]] std::size_t Pixels, const TZelChannelLayout& Layout) {
    for (const auto& [bits, shift] :
         {std::pair{Layout.RBits, Layout.RShift}, std::pair{Layout.GBits, Layout.GShift},
          std::pair{Layout.BBits, Layout.BShift}})
        if (bits > 8 || shift < 0 || shift > 15) return 0;
#if defined(__SSE2__)
    if (ProcessorHasSSSE3()) return ShuffleTo16(Rgb, Out, Pixels, Layout);
#endif
    return 0;
}

}  // namespace zel
