/*
 * Blends the rows of a blit, at three bytes per pixel, through tables of row functions indexed by
 * blend mode and by whether the result is added. FastBlendRows handles direct copies and
 * FastBlendRealRows handles bilinear sampling; both pick a table with FastKernels, fall back to
 * the plain one, pack the call's values with MakeFastParams and then run one function per row. The
 * plain functions are written here, while the SSE2 and AVX2 tables are used only where the build
 * and the processor allow them.
 */
#include "render/ZelFastBlend.h"

#include <vector>

#include "core/ZelProcessor.h"
#include "render/ZelFastBlendRules.h"

namespace zel {

using namespace fastblend;

namespace {

constexpr std::size_t kGroup = 8;

bool AllBytes(const std::uint8_t* Bytes, std::size_t Count, std::uint8_t Value) {
    for (std::size_t k = 0; k < Count; ++k)
        if (Bytes[k] != Value) return false;
    return true;
}

// The processor's arithmetic written out byte by byte.
// The loops work on copies of the row and of the values of the call, which no store to a row can
// change.
template <TBlendMode M, bool Add>
void PlainRow(const TFastRow& Row, const TFastParams& Call) {
    const TFastRow r = Row;
    const TFastParams p = Call;
    // Whole groups are handled here and the rest by RowTail: of 30 bytes, 24 go through the loop
    // and 6 are left over.
    const std::size_t whole = r.Bytes - r.Bytes % kGroup;
    for (std::size_t o = 0; o < whole; o += kGroup) {
        // Eight alpha bytes of 0 leave the destination untouched in every mode.
        if (AllBytes(r.Alpha + o, kGroup, 0)) continue;
        if constexpr (M == TBlendMode::SourceAlpha) {
            // Full alpha in this mode needs no blending: the source is copied, or added with a
            // ceiling, so that 200 + 100 gives 255 instead of wrapping to 44.
            if (AllBytes(r.Alpha + o, kGroup, 255)) {
                for (std::size_t k = o; k < o + kGroup; ++k)
                    r.Dest[k] =
                        Add ? static_cast<std::uint8_t>(std::min(255u, r.Dest[k] + unsigned{r.Src[k]}))
                            : r.Src[k];
                continue;
            }
        }
        for (std::size_t k = o; k < o + kGroup; ++k)
            r.Dest[k] = Byte<M, Add>(r.Src[k], r.Alpha[k], r.Dest[k], p.TintPattern[k % 3], p);
    }
    RowTail<M, Add>(r, whole, p);
}

template <TBlendMode M, bool Add>
void PlainRealRow(const TFastRealRow& Row, std::size_t Group, const TFastParams& Call) {
    const TFastRealRow r = Row;
    const TFastParams p = Call;
    // Group must not be 0. The plain loop works on single bytes anyway, so Group only decides
    // where RealTail takes over.
    const std::size_t whole = r.Bytes - r.Bytes % Group;
    for (std::size_t k = 0; k < whole; ++k) {
        // Colour and alpha are interpolated with the same weights before blending, so both belong
        // to the same sampled point.
        const unsigned colour = Bilinear(r.Src, r.SrcBelow, k, p.W),
                       alpha = Bilinear(r.Alpha, r.AlphaBelow, k, p.W);
        r.Dest[k] = RealByte<M, Add>(colour, alpha, r.Dest[k], p.TintPattern[k % 3], p);
    }
    RealTail<M, Add>(r, whole, p);
}

template <TBlendMode M>
void PutPlain(TFastKernels& Kernels) {
    const int m = static_cast<int>(M);
    // The second index is the Add flag: 0 replaces and 1 adds.
    Kernels.Row[m][0] = PlainRow<M, false>;
    Kernels.Row[m][1] = PlainRow<M, true>;
    Kernels.Real[m][0] = PlainRealRow<M, false>;
    Kernels.Real[m][1] = PlainRealRow<M, true>;
}

const TFastKernels& PlainKernels() {
    // Built on the first call and shared afterwards; the language makes this initialisation
    // thread-safe.
    static const TFastKernels kKernels = [] {
        TFastKernels k;
        PutPlain<TBlendMode::SourceAlpha>(k);
        PutPlain<TBlendMode::GlobalAlpha>(k);
        PutPlain<TBlendMode::Tinted>(k);
        return k;
    }();
    return kKernels;
}

bool ProcessorHasAVX2() { return MachineCPUInfo().Has(TCPUFeature::AVX2); }

// The alpha plane of each row of a blit: the source's, or for a source without alpha plane a row
// of at least `Bytes` bytes of 255, kept from call to call so that a blit allocates nothing.
const std::uint8_t* OpaqueRow(const TBlitRows& Rows, std::size_t Bytes) {
    // Null tells the callers to step through the source's own alpha plane instead.
    if (Rows.SrcAlpha) return nullptr;
    thread_local std::vector<std::uint8_t> opaque;
    // The buffer only grows, and each thread has its own. The pointer stays valid until the same
    // thread asks for a longer row.
    if (opaque.size() < Bytes) opaque.assign(Bytes, 255);
    return opaque.data();
}

}  // namespace

bool FastCodeAvailable(TFastCode Code) {
    switch (Code) {
        case TFastCode::Plain:
            return true;
        case TFastCode::SSE2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case TFastCode::AVX2:
#if defined(__SSE2__)
            // Building for SSE2 does not promise AVX2, so the processor is asked at run time.
            return ProcessorHasAVX2();
#else
            return false;
#endif
    }
    return false;
}

TFastCode BestFastCode() {
    if (FastCodeAvailable(TFastCode::AVX2)) return TFastCode::AVX2;
    if (FastCodeAvailable(TFastCode::SSE2)) return TFastCode::SSE2;
    return TFastCode::Plain;
}

const TFastKernels* FastKernels(TFastCode Code) {
    // Refusing an unavailable code here keeps callers from receiving functions the processor
    // cannot run.
    if (!FastCodeAvailable(Code)) return nullptr;
    switch (Code) {
        case TFastCode::Plain:
            return &PlainKernels();
#if defined(__SSE2__)
        case TFastCode::SSE2:
            return &SSE2Kernels();
        case TFastCode::AVX2:
            return &AVX2Kernels();
#endif
        default:
            return nullptr;
    }
}

TFastParams MakeFastParams(const TBlendArgs& Args, const TRealWeights& Weights) {
    TFastParams p;
    p.G = Args.Alpha;
    p.T = Args.ColorAlpha;
    // The three tint bytes repeat along the pattern, so position k holds the tint of channel k %
    // 3.
    for (std::size_t k = 0; k < sizeof p.TintPattern; ++k) p.TintPattern[k] = Args.Tint[k % 3];
    p.W = Weights;
    return p;
}

void FastBlendRows(TFastCode Code, TBlendMode Mode, bool Add, const TBlitRows& Rows, const TBlendArgs& Args) {
    const TFastKernels* kernels = FastKernels(Code);
    if (!kernels) kernels = &PlainKernels();
    const TFastRowFn row = kernels->RowOf(Mode, Add);
    const TFastParams p = MakeFastParams(Args);
    const std::size_t bytes = Rows.Width * 3;
    // Rows that follow one another without a gap in both pictures, each a whole number of groups,
    // are one long row: the groups and the tint bytes fall the same way, and the loop runs once.
    if (Rows.SrcAlpha && Rows.Height > 1 && bytes % kGroup == 0 && Rows.SrcStride == bytes &&
        Rows.DestStride == bytes) {
        // A width of 8 gives 24 bytes, so ten gapless rows run as one row of 240. A width of 10
        // gives 30, which is no multiple of 8, and goes row by row. Sources without alpha do too,
        // as their opaque buffer is only guaranteed to cover one row.
        row({Rows.Src, Rows.SrcAlpha, Rows.Dest, bytes * Rows.Height}, p);
        return;
    }
    const std::uint8_t* opaque = OpaqueRow(Rows, bytes);
    for (std::size_t j = 0; j < Rows.Height; ++j) {
        const std::size_t s = j * Rows.SrcStride;
        row({Rows.Src + s, Rows.SrcAlpha ? Rows.SrcAlpha + s : opaque, Rows.Dest + j * Rows.DestStride,
             bytes},
            p);
    }
}

void FastBlendRealRows(TFastCode Code, std::size_t GroupBytes, TBlendMode Mode, bool Add,
                       const TBlitRows& Rows, const TRealWeights& Weights, const TBlendArgs& Args) {
    const TFastKernels* kernels = FastKernels(Code);
    if (!kernels) kernels = &PlainKernels();
    const TFastRealRowFn row = kernels->RealOf(Mode, Add);
    const TFastParams p = MakeFastParams(Args, Weights);
    const std::size_t bytes = Rows.Width * 3;
    // Each byte reads the byte one pixel to its right.
    const std::uint8_t* opaque = OpaqueRow(Rows, bytes + 3);
    for (std::size_t j = 0; j < Rows.Height; ++j) {
        const std::size_t s = j * Rows.SrcStride;
        const std::uint8_t* a = Rows.SrcAlpha ? Rows.SrcAlpha + s : opaque;
        const std::uint8_t* aBelow = Rows.SrcAlpha ? a + Rows.SrcStride : opaque;
        // Row j is passed together with source row j + 1, so the last pass points at source row
        // Height, one beyond the rows being written.
        row({Rows.Src + s, Rows.Src + s + Rows.SrcStride, a, aBelow, Rows.Dest + j * Rows.DestStride, bytes},
            GroupBytes, p);
    }
}

// Null means there is no fast shader function to use: MMX is absent, the path asks for the
// reference or plain code, or the best table has no Shader entry.
const TFastKernels* FastShaderKernels(bool HasMMX, TBlendPath Path) {
    if (!HasMMX || Path == TBlendPath::Reference || Path == TBlendPath::Plain) return nullptr;
    const TFastKernels* k = FastKernels(BestFastCode());
    return k && k->Shader ? k : nullptr;
}

}  // namespace zel
