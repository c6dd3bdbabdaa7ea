// The processor's blend arithmetic row by row, in every kind of code this machine runs: each byte
// against the per-byte rules written out here, every (s, d, a) triple of every rule, and short rows
// against the group scheme (whole groups of 8 or 16 bytes, their shortcuts, the bytes left over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "render/ZelFastBlend.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// floor(v / 256) for either sign.
int Floor256(int v) { return v >= 0 ? v / 256 : -((255 - v) / 256); }

// The blend of x over d with weight w: d + floor((x - d) * w / 256).
unsigned Over(unsigned x, unsigned d, unsigned w) {
    return static_cast<unsigned>(static_cast<int>(d) +
                                 Floor256((static_cast<int>(x) - static_cast<int>(d)) * static_cast<int>(w)));
}

// The additive blend: min(255, d + (x * w >> 8)).
unsigned Plus(unsigned x, unsigned d, unsigned w) { return std::min(255u, d + x * w / 256); }

struct Rule {
    TBlendMode mode;
    bool add;
    std::uint8_t alpha;       // G
    std::uint32_t color;      // tint colour, red in the lowest byte
    std::uint8_t colorAlpha;  // T

    std::string Name() const {
        const char* modes[] = {"source alpha", "global alpha", "tinted"};
        return std::string(add ? "add, " : "blend, ") + modes[static_cast<int>(mode)] + ", G " +
               std::to_string(alpha) + ", T " + std::to_string(colorAlpha);
    }
    TFastParams Params(const TRealWeights& w = {}) const {
        return MakeFastParams(MakeBlendArgs(alpha, color, colorAlpha), w);
    }
    // Value x of source s (or of the sub-pixel sum L) and the tint byte c of its channel.
    unsigned Value(unsigned s, unsigned c) const {
        return mode == TBlendMode::Tinted
                   ? s + Floor256((static_cast<int>(c) - static_cast<int>(s)) * colorAlpha)
                   : s;
    }
    // Weight of alpha a (or of the sub-pixel sum K).
    unsigned Weight(unsigned a) const { return mode == TBlendMode::SourceAlpha ? a : alpha * a / 256; }
    unsigned Byte(unsigned s, unsigned a, unsigned d, unsigned c) const {
        return add ? Plus(Value(s, c), d, Weight(a)) : Over(Value(s, c), d, Weight(a));
    }
    unsigned Tint(std::size_t k) const { return (color >> (8 * (k % 3))) & 0xFF; }
};

const Rule kRules[] = {
    {TBlendMode::SourceAlpha, false, 255, 0, 0},    {TBlendMode::SourceAlpha, true, 255, 0, 0},
    {TBlendMode::GlobalAlpha, false, 1, 0, 0},      {TBlendMode::GlobalAlpha, false, 128, 0, 0},
    {TBlendMode::GlobalAlpha, false, 254, 0, 0},    {TBlendMode::GlobalAlpha, true, 1, 0, 0},
    {TBlendMode::GlobalAlpha, true, 200, 0, 0},     {TBlendMode::Tinted, false, 255, 0xFF8000, 100},
    {TBlendMode::Tinted, false, 90, 0x30C0FF, 255}, {TBlendMode::Tinted, true, 255, 0xFF8000, 100},
    {TBlendMode::Tinted, true, 90, 0x30C0FF, 1},
};

// One rule of each kind for the sub-pixel blends, whose weights come from the sums K.
const Rule kRealRules[] = {
    {TBlendMode::SourceAlpha, false, 255, 0, 0},     {TBlendMode::SourceAlpha, true, 255, 0, 0},
    {TBlendMode::GlobalAlpha, false, 128, 0, 0},     {TBlendMode::GlobalAlpha, true, 128, 0, 0},
    {TBlendMode::Tinted, false, 200, 0xFF8000, 100}, {TBlendMode::Tinted, true, 200, 0xFF8000, 100},
};

struct Code {
    TFastCode code;
    const char* name;
};

// The kinds of code this processor runs.
std::vector<Code> Codes() {
    std::vector<Code> codes;
    for (const Code c :
         {Code{TFastCode::Plain, "plain"}, Code{TFastCode::SSE2, "SSE2"}, Code{TFastCode::AVX2, "AVX2"}})
        if (FastKernels(c.code)) codes.push_back(c);
    return codes;
}

// Counts the bytes that differ and names the first of them.
::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& want, const std::string& what) {
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t wrong = 0, first = 0;
    for (std::size_t k = 0; k < want.size(); ++k)
        if (got[k] != want[k] && wrong++ == 0) first = k;
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << ": " << wrong << " bytes differ, first byte " << first << " is " << int{got[first]}
           << ", the rule gives " << int{want[first]};
}

Bytes RandomBytes(std::size_t n) {
    Bytes b(n);
    for (auto& v : b) v = static_cast<std::uint8_t>(RandomBelow(256));
    return b;
}

// A row of 65536 bytes in which byte k has source k >> 8 and alpha k & 255: every (s, a) pair once,
// and no group of 8 whose alpha bytes are all 0 or all 255, so every byte takes its per-byte rule.
constexpr std::size_t kPairs = 65536;

// Runs the row over each destination value d in turn and compares it with the rule for values x
// with weights w (both per byte).
template <class Run>
void OverEveryDestination(const Rule& rule, const std::vector<unsigned>& x, const std::vector<unsigned>& w,
                          const std::string& what, Run run) {
    const std::vector<Code> codes = Codes();
    for (unsigned d = 0; d < 256; ++d) {
        Bytes want(x.size());
        const unsigned *xs = x.data(), *ws = w.data();
        std::uint8_t* out = want.data();
        for (std::size_t k = 0; k < want.size(); ++k)
            out[k] = static_cast<std::uint8_t>(rule.add ? Plus(xs[k], d, ws[k]) : Over(xs[k], d, ws[k]));
        for (const Code& c : codes) {
            Bytes dest(x.size(), static_cast<std::uint8_t>(d));
            run(*FastKernels(c.code), dest);
            ASSERT_TRUE(SameBytes(
                dest, want, std::string(c.name) + ", " + rule.Name() + what + ", d " + std::to_string(d)));
        }
    }
}

TEST(FastBlendBytes, EveryTripleOfEveryIntegerRule) {
    Bytes src(kPairs), alpha(kPairs);
    for (std::size_t k = 0; k < kPairs; ++k) {
        src[k] = static_cast<std::uint8_t>(k >> 8);
        alpha[k] = static_cast<std::uint8_t>(k & 255);
    }
    for (const Rule& rule : kRules) {
        std::vector<unsigned> x(kPairs), w(kPairs);
        for (std::size_t k = 0; k < kPairs; ++k) {
            x[k] = rule.Value(src[k], rule.Tint(k));
            w[k] = rule.Weight(alpha[k]);
        }
        const TFastParams p = rule.Params();
        OverEveryDestination(rule, x, w, "", [&](const TFastKernels& kernels, Bytes& dest) {
            kernels.RowOf(rule.mode, rule.add)({src.data(), alpha.data(), dest.data(), kPairs}, p);
        });
    }
}

// The sub-pixel sums of byte k: the top-left sample at k, its right neighbour at k + 3, and the two
// below them.
unsigned Sum(const Bytes& top, const Bytes& below, std::size_t k, const TRealWeights& w) {
    return (top[k] * w.W00 + top[k + 3] * w.W10 + below[k] * w.W01 + below[k + 3] * w.W11) / 256;
}

TEST(FastBlendBytes, EveryTripleOfEverySubPixelRule) {
    // Top-left samples as in the integer rows; the other three samples vary with them.
    Bytes src(kPairs + 3), alpha(kPairs + 3), srcBelow(kPairs + 3), alphaBelow(kPairs + 3);
    for (std::size_t k = 0; k < kPairs + 3; ++k) {
        src[k] = static_cast<std::uint8_t>(k >> 8);
        alpha[k] = static_cast<std::uint8_t>(k & 255);
        srcBelow[k] = static_cast<std::uint8_t>(255 - (k >> 8));
        alphaBelow[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    for (const TRealWeights& weights : {MakeRealWeights(0.0, 0.0), MakeRealWeights(0.3, 0.8)})
        for (const Rule& rule : kRealRules) {
            std::vector<unsigned> x(kPairs), w(kPairs);
            for (std::size_t k = 0; k < kPairs; ++k) {
                x[k] = rule.Value(Sum(src, srcBelow, k, weights), rule.Tint(k));
                w[k] = rule.Weight(Sum(alpha, alphaBelow, k, weights));
            }
            const TFastParams p = rule.Params(weights);
            // The row is a whole number of groups of either size, so no byte is left over.
            OverEveryDestination(
                rule, x, w,
                ", weights " + std::to_string(weights.W00) + " " + std::to_string(weights.W10) + " " +
                    std::to_string(weights.W01) + " " + std::to_string(weights.W11),
                [&](const TFastKernels& kernels, Bytes& dest) {
                    kernels.RealOf(rule.mode, rule.add)(
                        {src.data(), srcBelow.data(), alpha.data(), alphaBelow.data(), dest.data(), kPairs},
                        16, p);
                });
        }
}

// Alpha bytes of a short row.
enum class Pattern { AllZero, AllOpaque, MixedGroups, OpaqueLeftOver };

Bytes AlphaOf(Pattern pattern, std::size_t n) {
    Bytes a = RandomBytes(n);
    for (std::size_t k = 0; k < n; ++k) {
        switch (pattern) {
            case Pattern::AllZero:
                a[k] = 0;
                break;
            case Pattern::AllOpaque:
                a[k] = 255;
                break;
            case Pattern::MixedGroups:
            case Pattern::OpaqueLeftOver:
                // Groups of 255, of anything, of 0 and of anything with a 255 and a 0 in it.
                if (k / 8 % 4 == 0) a[k] = 255;
                if (k / 8 % 4 == 2) a[k] = 0;
                if (k % 8 == 5) a[k] = 255;
                if (k % 8 == 6) a[k] = 0;
                break;
        }
    }
    if (pattern == Pattern::OpaqueLeftOver) {
        a[n - 1] = 255;
        if (n >= 2) a[n - 2] = 0;
    }
    return a;
}

const char* NameOf(Pattern p) {
    const char* names[] = {"all 0", "all 255", "mixed groups", "opaque byte left over"};
    return names[static_cast<int>(p)];
}

constexpr Pattern kPatterns[] = {Pattern::AllZero, Pattern::AllOpaque, Pattern::MixedGroups,
                                 Pattern::OpaqueLeftOver};

// The group scheme of an integer-position row: a whole group of 8 alpha bytes 0 leaves its bytes,
// one of 255 copies (or adds) the source in source-alpha mode, anything else follows the rule.
Bytes GroupScheme(const Rule& rule, const Bytes& src, const Bytes& alpha, const Bytes& dest0) {
    const std::size_t n = src.size();
    Bytes want = dest0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t first = k / 8 * 8;
        const bool inGroup = first + 8 <= n;
        const auto groupIs = [&](std::uint8_t v) {
            return std::all_of(alpha.begin() + first, alpha.begin() + first + 8,
                               [v](std::uint8_t b) { return b == v; });
        };
        if (inGroup && groupIs(0)) continue;
        if (inGroup && rule.mode == TBlendMode::SourceAlpha && groupIs(255))
            want[k] = static_cast<std::uint8_t>(rule.add ? std::min(255, src[k] + dest0[k]) : src[k]);
        else if (alpha[k] != 0)
            want[k] = rule.Byte(src[k], alpha[k], dest0[k], rule.Tint(k));
    }
    return want;
}

// Every kind of code against the group scheme on one row.
void ExpectGroupScheme(const Bytes& src, const Bytes& alpha, const Bytes& dest0, const std::string& what) {
    for (const Rule& rule : kRules) {
        const Bytes want = GroupScheme(rule, src, alpha, dest0);
        for (const Code& c : Codes()) {
            Bytes dest = dest0;
            FastKernels(c.code)->RowOf(rule.mode, rule.add)(
                {src.data(), alpha.data(), dest.data(), src.size()}, rule.Params());
            EXPECT_TRUE(SameBytes(dest, want, std::string(c.name) + ", " + rule.Name() + ", " + what));
        }
    }
}

TEST(FastBlendRows, RowsOf1To40BytesFollowTheGroupScheme) {
    SetRandSeed(7);
    for (std::size_t n = 1; n <= 40; ++n)
        for (const Pattern pattern : kPatterns) {
            const Bytes src = RandomBytes(n), alpha = AlphaOf(pattern, n), dest0 = RandomBytes(n);
            ExpectGroupScheme(src, alpha, dest0, std::to_string(n) + " bytes, " + NameOf(pattern));
        }
}

// Long rows of runs, each run a whole number of 8-byte groups of one kind (0, 255, anything), so
// that two vectors side by side are alike or differ in every way the widest code tests at once.
TEST(FastBlendRows, LongRowsOfTransparentOpaqueAndMixedRuns) {
    SetRandSeed(9);
    for (const std::size_t run : {8, 24, 32, 64, 96}) {
        for (const std::size_t n : {64, 128, 200, 264}) {
            for (int shift = 0; shift < 3; ++shift) {
                const Bytes src = RandomBytes(n), dest0 = RandomBytes(n);
                Bytes alpha = RandomBytes(n);
                for (std::size_t k = 0; k < n; ++k) {
                    const std::size_t kind = (k / run + static_cast<std::size_t>(shift)) % 3;
                    if (kind == 0) alpha[k] = 0;
                    if (kind == 1) alpha[k] = 255;
                }
                ExpectGroupScheme(src, alpha, dest0,
                                  std::to_string(n) + " bytes in runs of " + std::to_string(run) +
                                      ", shift " + std::to_string(shift));
            }
        }
    }
}

// A whole blit takes the group scheme row by row, whether its rows follow one another without a
// gap in both pictures (and may be walked as one) or not, whatever the width.
TEST(FastBlendRows, BlitsFollowTheGroupSchemeInEachRow) {
    SetRandSeed(13);
    for (const std::size_t width : {1, 8, 11, 16, 40, 88}) {
        for (const std::size_t gap : {0, 6, 24}) {
            const std::size_t bytes = width * 3, stride = bytes + gap, height = 4;
            const Bytes src = RandomBytes(stride * height), dest0 = RandomBytes(stride * height);
            Bytes alpha = AlphaOf(Pattern::MixedGroups, stride * height);
            // Runs of 0 and 255 long enough for the widest vectors, across the ends of rows.
            for (std::size_t k = 0; k < alpha.size(); ++k) {
                if (k / 64 % 3 == 0) alpha[k] = 0;
                if (k / 64 % 3 == 1) alpha[k] = 255;
            }
            for (const Rule& rule : kRules) {
                Bytes want = dest0;
                for (std::size_t j = 0; j < height; ++j) {
                    const auto row = [&](const Bytes& b) {
                        return Bytes(b.begin() + static_cast<std::ptrdiff_t>(j * stride),
                                     b.begin() + static_cast<std::ptrdiff_t>(j * stride + bytes));
                    };
                    const Bytes r = GroupScheme(rule, row(src), row(alpha), row(dest0));
                    std::copy(r.begin(), r.end(), want.begin() + static_cast<std::ptrdiff_t>(j * stride));
                }
                for (const Code& c : Codes()) {
                    Bytes dest = dest0;
                    TBlitRows rows;
                    rows.Src = src.data();
                    rows.SrcAlpha = alpha.data();
                    rows.Dest = dest.data();
                    rows.Width = width;
                    rows.Height = height;
                    rows.SrcStride = rows.DestStride = stride;
                    FastBlendRows(c.code, rule.mode, rule.add, rows,
                                  MakeBlendArgs(rule.alpha, rule.color, rule.colorAlpha));
                    EXPECT_TRUE(SameBytes(dest, want,
                                          std::string(c.name) + ", " + rule.Name() + ", width " +
                                              std::to_string(width) + ", gap " + std::to_string(gap)));
                }
            }
        }
    }
}

TEST(FastBlendRows, SubPixelRowsOf1To40BytesSkipLeftOverBytesWhoseTopLeftAlphaIs0) {
    SetRandSeed(11);
    const TRealWeights w = MakeRealWeights(0.25, 0.6);
    for (std::size_t n = 1; n <= 40; ++n)
        for (const Pattern pattern : kPatterns) {
            const Bytes src = RandomBytes(n + 3), srcBelow = RandomBytes(n + 3), dest0 = RandomBytes(n);
            const Bytes alpha = AlphaOf(pattern, n + 3);
            // The samples beside and below carry alpha even where the top-left one has none.
            const Bytes alphaBelow(n + 3, 200);
            for (const Rule& rule : kRules)
                for (std::size_t group : {8, 16}) {
                    Bytes want = dest0;
                    for (std::size_t k = 0; k < n; ++k) {
                        const bool inGroup = k < n - n % group;
                        if (inGroup || alpha[k] != 0)
                            want[k] = rule.Byte(Sum(src, srcBelow, k, w), Sum(alpha, alphaBelow, k, w),
                                                dest0[k], rule.Tint(k));
                    }
                    for (const Code& c : Codes()) {
                        Bytes dest = dest0;
                        FastKernels(c.code)->RealOf(rule.mode, rule.add)(
                            {src.data(), srcBelow.data(), alpha.data(), alphaBelow.data(), dest.data(), n},
                            group, rule.Params(w));
                        EXPECT_TRUE(SameBytes(dest, want,
                                              std::string(c.name) + ", " + rule.Name() + ", groups of " +
                                                  std::to_string(group) + ", " + std::to_string(n) +
                                                  " bytes, " + NameOf(pattern)));
                    }
                }
        }
}

// The shader filter's rows: the nine weights of a byte times its nine neighbours, summed exactly,
// (sum + 254) >> 8 and at most 255. Random weights reach sums far beyond 16 bits; weights of 255
// everywhere over 255 give the largest sum of all.
TEST(FastBlendRows, ShaderRowsWeighTheNineNeighboursExactly) {
    SetRandSeed(3);
    constexpr std::size_t kRow = 48 * 3, kRows = 3;
    for (const bool largest : {false, true}) {
        const Bytes weights = largest ? Bytes(9 * kRow, 255) : RandomBytes(9 * kRow);
        const Bytes dest = largest ? Bytes(kRows * kRow, 255) : RandomBytes(kRows * kRow);
        // The filtered bytes start one pixel in, on the middle row.
        const std::size_t centre = kRow + 3, bytes = kRow - 2 * 3 - 6 * 3;
        Bytes want(bytes);
        for (std::size_t k = 0; k < bytes; ++k) {
            std::uint32_t sum = 0;
            for (std::size_t j = 0; j < 9; ++j)
                sum += weights[j * kRow + k] * dest[centre + k + (j / 3) * kRow + (j % 3) * 3 - kRow - 3];
            want[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum + 254) / 256));
        }
        for (const Code& c : Codes()) {
            if (!FastKernels(c.code)->Shader) continue;
            for (std::size_t n = 8; n <= bytes; n += 8) {
                Bytes out(bytes, 77);
                FastKernels(c.code)->Shader(
                    {weights.data(), kRow, dest.data() + centre, kRow, out.data(), n});
                Bytes expected = want;
                std::fill(expected.begin() + static_cast<std::ptrdiff_t>(n), expected.end(), 77);
                EXPECT_TRUE(SameBytes(out, expected,
                                      std::string(c.name) + ", " + std::to_string(n) + " bytes" +
                                          (largest ? ", all weights 255" : "")));
            }
        }
    }
}

TEST(FastBlendCodes, TheBestCodeIsOneThisProcessorRuns) {
    EXPECT_NE(FastKernels(TFastCode::Plain), nullptr);
    EXPECT_NE(FastKernels(BestFastCode()), nullptr);
    EXPECT_NE(BestFastCode(), TFastCode::Plain) << "every x86-64 processor has SSE2";
    EXPECT_EQ(FastKernels(TFastCode::Plain)->Shader, nullptr)
        << "the shader filter's own loop is its plain form";
    EXPECT_EQ(FastShaderKernels(false, TBlendPath::Auto), nullptr);
    EXPECT_EQ(FastShaderKernels(true, TBlendPath::Reference), nullptr);
    EXPECT_EQ(FastShaderKernels(true, TBlendPath::Plain), nullptr);
    EXPECT_EQ(FastShaderKernels(true, TBlendPath::Simd), FastKernels(BestFastCode()));
}

}  // namespace
}  // namespace zel
