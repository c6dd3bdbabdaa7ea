#pragma once
// The blend arithmetic of the blits. A call chooses its blend (source alpha, global alpha or tint)
// from its arguments and its arithmetic from the processor flags; the reference arithmetic here
// works on whole bytes with products shifted right by 8, never divided by 255.
#include <cstddef>
#include <cstdint>

namespace zel {

enum class TBlendMode : std::uint8_t { SourceAlpha, GlobalAlpha, Tinted };

// A tint strength other than 0 tints; otherwise a global alpha of 255 leaves the source alpha alone
// in charge.
TBlendMode ChooseBlendMode(std::uint8_t Alpha, std::uint8_t ColorAlpha);

// The blitting operations whose blends have processor-specific loops.
enum class TBlendFamily : std::uint8_t { Draw, DrawAdd, DrawReal, DrawRealAdd };

// The arithmetic that computes a blend.
enum class TBlendArithmetic : std::uint8_t { Reference, MMX, SSE2 };

// The engine's switch: Auto follows the processor flags and runs their arithmetic in the fastest
// code the processor has; Reference forces the reference arithmetic on every call whatever the
// processor offers; Plain and Simd follow the flags but run the processor's arithmetic in plain code
// or in vector code, so that tests can compare the two.
enum class TBlendPath : std::uint8_t { Auto, Reference, Plain, Simd };

// Chosen on every call: the source-alpha blend of DrawReal runs SSE2 when the processor has it, every
// blend runs MMX when the processor has that, and the reference otherwise.
TBlendArithmetic ChooseBlendArithmetic(TBlendFamily Family, TBlendMode Mode, bool HasMMX, bool HasSSE2,
                                       TBlendPath Path);

// The global alpha, tint colour and tint strength of a call.
struct TBlendArgs {
    std::uint8_t Alpha = 255;
    std::uint8_t ColorAlpha = 0;
    // Red, green and blue byte of the tint colour, in the order of a pixel's bytes.
    std::uint8_t Tint[3] = {0, 0, 0};
};

// Color holds red in its lowest byte, green in the next and blue in the third.
TBlendArgs MakeBlendArgs(std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha);

// The rows of a clipped blit: source pixel i of row j meets destination pixel i of row j. The alpha
// plane has the colour plane's layout and is read at the first byte of each pixel.
struct TBlitRows {
    const std::uint8_t* Src = nullptr;
    // Null for a source without alpha plane, which blends as opaque.
    const std::uint8_t* SrcAlpha = nullptr;
    std::uint8_t* Dest = nullptr;
    std::size_t Width = 0;  // pixels per row
    std::size_t Height = 0;
    std::size_t SrcStride = 0;  // bytes from one source row to the next (colour and alpha)
    std::size_t DestStride = 0;
};

// The four bilinear weights of a sub-pixel blit: W00 for the source pixel met, W10 for its right
// neighbour, W01 for the one below, W11 for the one below-right.
struct TRealWeights {
    std::uint32_t W00 = 0, W10 = 0, W01 = 0, W11 = 0;
    friend bool operator==(const TRealWeights&, const TRealWeights&) = default;
};

// Each weight is the integer part of 255 times the product of the fractions: W00 from Fx and Fy,
// W10 from 1 - Fx and Fy, W01 from Fx and 1 - Fy, W11 from 1 - Fx and 1 - Fy.
TRealWeights MakeRealWeights(double Fx, double Fy);

// The four samples of byte k weighted and shifted right by 8: byte k and byte k + 3 of the row top
// and of the row below it.
inline unsigned Bilinear(const std::uint8_t* top, const std::uint8_t* below, std::size_t k,
                         const TRealWeights& w) {
    return (top[k] * w.W00 + top[k + 3] * w.W10 + below[k] * w.W01 + below[k + 3] * w.W11) >> 8;
}

// Blends Rows.Width x Rows.Height destination pixels; Add adds with saturation instead of blending.
void BlendRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
               const TBlendArgs& Args, TBlendPath Path = TBlendPath::Auto);

// Sub-pixel rows: destination pixel i of row j is made from source pixels i and i + 1 of source rows
// j and j + 1, so the source holds one column and one row more than Rows.Width x Rows.Height.
void BlendRealRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
                   const TRealWeights& Weights, const TBlendArgs& Args, TBlendPath Path = TBlendPath::Auto);

}  // namespace zel
