#include "render/ZelBlend.h"

#include <algorithm>
#include <cstring>

#include "render/ZelFastBlend.h"

namespace zel {

TBlendMode ChooseBlendMode(std::uint8_t Alpha, std::uint8_t ColorAlpha) {
    if (ColorAlpha != 0) return TBlendMode::Tinted;
    return Alpha == 255 ? TBlendMode::SourceAlpha : TBlendMode::GlobalAlpha;
}

TBlendArithmetic ChooseBlendArithmetic(TBlendFamily Family, TBlendMode Mode, bool HasMMX, bool HasSSE2,
                                       TBlendPath Path) {
    if (Path == TBlendPath::Reference) return TBlendArithmetic::Reference;
    if (Family == TBlendFamily::DrawReal && Mode == TBlendMode::SourceAlpha && HasSSE2)
        return TBlendArithmetic::SSE2;
    return HasMMX ? TBlendArithmetic::MMX : TBlendArithmetic::Reference;
}

TBlendArgs MakeBlendArgs(std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha) {
    TBlendArgs args;
    args.Alpha = Alpha;
    args.ColorAlpha = ColorAlpha;
    for (int c = 0; c < 3; ++c) args.Tint[c] = static_cast<std::uint8_t>(Color >> (8 * c));
    return args;
}

TRealWeights MakeRealWeights(double Fx, double Fy) {
    // The products are taken left to right, as written, and cut to their integer part.
    const auto weight = [](double u, double v) { return static_cast<std::uint32_t>(255.0 * u * v); };
    return {weight(Fx, Fy), weight(1.0 - Fx, Fy), weight(Fx, 1.0 - Fy), weight(1.0 - Fx, 1.0 - Fy)};
}

namespace {

// The reference rule of one blend for one pixel. Every product of two bytes is shifted right by 8.
template <TBlendMode M, bool Add>
struct TReferencePixel {
    static constexpr bool kCopiesOpaque = M == TBlendMode::SourceAlpha && !Add;

    unsigned G;      // global alpha
    unsigned NotT;   // 255 - tint strength
    unsigned CT[3];  // tint byte times tint strength, per channel

    explicit TReferencePixel(const TBlendArgs& a) : G(a.Alpha), NotT(255u - a.ColorAlpha) {
        for (int c = 0; c < 3; ++c) CT[c] = unsigned{a.Tint[c]} * a.ColorAlpha;
    }

    unsigned Value(unsigned s, int c) const {
        if constexpr (M == TBlendMode::Tinted) return (s * NotT + CT[c]) >> 8;
        return s;
    }

    // Integer position: a is the source pixel's alpha.
    void operator()(const std::uint8_t* s, unsigned a, std::uint8_t* d) const {
        if (a == 0) return;
        if constexpr (kCopiesOpaque) {
            if (a == 255) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                return;
            }
        }
        const unsigned k = M == TBlendMode::SourceAlpha ? a : (G * a) >> 8;
        // The global-alpha blend goes on with a weight of 0 and darkens by one step.
        if constexpr (Add || M == TBlendMode::Tinted) {
            if (k == 0) return;
        }
        for (int c = 0; c < 3; ++c) {
            const unsigned x = Value(s[c], c);
            if constexpr (Add)
                d[c] = static_cast<std::uint8_t>(std::min(255u, d[c] + ((x * k) >> 8)));
            else if constexpr (M == TBlendMode::Tinted)
                d[c] = static_cast<std::uint8_t>((x * k + (255u - k) * d[c]) >> 8);
            else
                d[c] = static_cast<std::uint8_t>(((x * k) >> 8) + ((d[c] * (255u - k)) >> 8));
        }
    }

    // Sub-pixel position: l holds the three weighted colour sums, K (not 0) the weighted alpha.
    void Real(const unsigned* l, unsigned K, std::uint8_t* d) const {
        const unsigned k = M == TBlendMode::SourceAlpha ? K : (G * K) >> 8;
        for (int c = 0; c < 3; ++c) {
            const unsigned x = Value(l[c], c);
            if constexpr (Add)
                d[c] = static_cast<std::uint8_t>(std::min(255u, d[c] + ((x * k) >> 8)));
            else
                d[c] = static_cast<std::uint8_t>((x * k + (255u - k) * d[c]) >> 8);
        }
    }
};

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Pixel>
void RunRows(const TBlitRows& r, const Pixel& px) {
    const std::size_t rowBytes = r.Width * 3;
    for (std::size_t j = 0; j < r.Height; ++j) {
        const std::uint8_t* s = r.Src + j * r.SrcStride;
        std::uint8_t* d = r.Dest + j * r.DestStride;
        if (!r.SrcAlpha) {
            if constexpr (Pixel::kCopiesOpaque)
                std::memmove(d, s, rowBytes);
            else
                for (std::size_t o = 0; o < rowBytes; o += 3) px(s + o, 255, d + o);
            continue;
        }
        const std::uint8_t* a = r.SrcAlpha + j * r.SrcStride;
        std::size_t o = 0;
        // Groups of 8 pixels whose 24 alpha bytes are all 0 are skipped, all 255 copied (when the
        // rule copies opaque pixels); that gives what the rule gives each pixel, at a fraction of it.
        for (; o + 24 <= rowBytes; o += 24) {
            const std::uint64_t w0 = Load64(a + o), w1 = Load64(a + o + 8), w2 = Load64(a + o + 16);
            if ((w0 | w1 | w2) == 0) continue;
            if constexpr (Pixel::kCopiesOpaque) {
                if ((w0 & w1 & w2) == ~std::uint64_t{0}) {
                    std::memmove(d + o, s + o, 24);
                    continue;
                }
            }
            for (std::size_t k = o; k < o + 24; k += 3) px(s + k, a[k], d + k);
        }
        for (; o < rowBytes; o += 3) px(s + o, a[o], d + o);
    }
}

template <class Pixel>
void RunRealRows(const TBlitRows& r, const TRealWeights& w, const Pixel& px) {
    // An opaque source has alpha 255 in all four samples.
    const unsigned opaqueK = (255u * (w.W00 + w.W10 + w.W01 + w.W11)) >> 8;
    for (std::size_t j = 0; j < r.Height; ++j) {
        const std::uint8_t* s0 = r.Src + j * r.SrcStride;
        const std::uint8_t* s1 = s0 + r.SrcStride;
        const std::uint8_t* a0 = r.SrcAlpha ? r.SrcAlpha + j * r.SrcStride : nullptr;
        const std::uint8_t* a1 = a0 ? a0 + r.SrcStride : nullptr;
        std::uint8_t* d = r.Dest + j * r.DestStride;
        for (std::size_t o = 0; o < r.Width * 3; o += 3) {
            const unsigned K =
                a0 ? (a0[o] * w.W00 + a0[o + 3] * w.W10 + a1[o] * w.W01 + a1[o + 3] * w.W11) >> 8 : opaqueK;
            if (K == 0) continue;
            unsigned l[3];
            for (int c = 0; c < 3; ++c)
                l[c] =
                    (s0[o + c] * w.W00 + s0[o + 3 + c] * w.W10 + s1[o + c] * w.W01 + s1[o + 3 + c] * w.W11) >>
                    8;
            px.Real(l, K, d + o);
        }
    }
}

template <TBlendMode M, bool Add>
void Reference(const TBlitRows& r, const TRealWeights* w, const TBlendArgs& args) {
    const TReferencePixel<M, Add> px(args);
    if (w)
        RunRealRows(r, *w, px);
    else
        RunRows(r, px);
}

template <bool Add>
void ReferenceOfMode(TBlendMode mode, const TBlitRows& r, const TRealWeights* w, const TBlendArgs& args) {
    switch (mode) {
        case TBlendMode::SourceAlpha:
            return Reference<TBlendMode::SourceAlpha, Add>(r, w, args);
        case TBlendMode::GlobalAlpha:
            return Reference<TBlendMode::GlobalAlpha, Add>(r, w, args);
        case TBlendMode::Tinted:
            return Reference<TBlendMode::Tinted, Add>(r, w, args);
    }
}

void Blend(TBlendArithmetic arithmetic, TBlendMode mode, bool add, const TBlitRows& rows,
           const TRealWeights* w, const TBlendArgs& args, TBlendPath path) {
    if (arithmetic != TBlendArithmetic::Reference) {
        const TFastCode code = path == TBlendPath::Plain ? TFastCode::Plain : BestFastCode();
        if (w)
            FastBlendRealRows(code, arithmetic == TBlendArithmetic::SSE2 ? 16 : 8, mode, add, rows, *w, args);
        else
            FastBlendRows(code, mode, add, rows, args);
        return;
    }
    if (add)
        ReferenceOfMode<true>(mode, rows, w, args);
    else
        ReferenceOfMode<false>(mode, rows, w, args);
}

}  // namespace

void BlendRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
               const TBlendArgs& Args, TBlendPath Path) {
    Blend(Arithmetic, Mode, Add, Rows, nullptr, Args, Path);
}

void BlendRealRows(TBlendArithmetic Arithmetic, TBlendMode Mode, bool Add, const TBlitRows& Rows,
                   const TRealWeights& Weights, const TBlendArgs& Args, TBlendPath Path) {
    Blend(Arithmetic, Mode, Add, Rows, &Weights, Args, Path);
}

}  // namespace zel
