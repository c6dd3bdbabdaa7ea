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

ZEL_SSSE3 inline __m128i Load(const std::uint8_t* Bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes));
}

// Four pixels at a time: twelve bytes in, sixteen out. Each 16-byte load reads four bytes beyond
// the four pixels, so the loop stops while at least six pixels remain.
ZEL_SSSE3 std::size_t ShuffleToXRGB(const std::uint8_t* Rgb, std::uint8_t* Out, std::size_t Pixels) {
    // Byte j of a word: blue, green, red of its pixel, then 0 (an index with its top bit set).
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t i = 0;
    for (; i + 6 <= Pixels; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i * 4), _mm_shuffle_epi8(Load(Rgb + i * 3), order));
    return i;
}

// Channel Index of eight pixels in 16-bit lanes: pixels 0 to 3 from the load at byte 0, pixels 4
// to 7 from the load at byte 8 (where pixel p starts at byte 3p - 8).
ZEL_SSSE3 inline __m128i Channel(__m128i First, __m128i Second, int Index) {
    const auto at = [Index](int Pixel, int Base) { return static_cast<char>(3 * Pixel + Index - Base); };
    const __m128i fromFirst =
        _mm_setr_epi8(at(0, 0), -1, at(1, 0), -1, at(2, 0), -1, at(3, 0), -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i fromSecond =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, at(4, 8), -1, at(5, 8), -1, at(6, 8), -1, at(7, 8), -1);
    return _mm_or_si128(_mm_shuffle_epi8(First, fromFirst), _mm_shuffle_epi8(Second, fromSecond));
}

ZEL_SSSE3 inline __m128i Place(__m128i Lanes, int Bits, int Shift) {
    return _mm_sll_epi16(_mm_srl_epi16(Lanes, _mm_cvtsi32_si128(8 - Bits)), _mm_cvtsi32_si128(Shift));
}

// Eight pixels at a time: 24 bytes in, 16 out.
ZEL_SSSE3 std::size_t ShuffleTo16(const std::uint8_t* Rgb, std::uint8_t* Out, std::size_t Pixels,
                                  const TZelChannelLayout& Layout) {
    std::size_t i = 0;
    for (; i + 8 <= Pixels; i += 8) {
        const __m128i first = Load(Rgb + i * 3), second = Load(Rgb + i * 3 + 8);
        const __m128i r = Place(Channel(first, second, 0), Layout.RBits, Layout.RShift);
        const __m128i g = Place(Channel(first, second, 1), Layout.GBits, Layout.GShift);
        const __m128i b = Place(Channel(first, second, 2), Layout.BBits, Layout.BShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i * 2), _mm_add_epi16(_mm_add_epi16(r, g), b));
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
