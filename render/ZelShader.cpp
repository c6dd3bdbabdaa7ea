/*
 * Expands a picture's colours into per-pixel 3x3 filters for use on another picture, and height
 * pictures into offsets for a light lookup. CreateShaderOfSurface stores nine weights per pixel in
 * the surface's own planes; DrawShader needs those planes and filters the destination in two
 * passes through the work plane. The weights are a snapshot, so colours changed later need a new
 * CreateShaderOfSurface call. ConvertSurfaceToNormalMap writes signed differences into each
 * pixel's first two bytes, where BumpRule reads its offsets.
 */
#include "render/ZelShader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>
#include <unordered_map>

#include "render/ZelBlits.h"
#include "render/ZelFastBlend.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// The kernel points in kernel order.
constexpr std::int32_t kPoints[9][2] = {{0, 0},     {128, 0}, {255, 0},   {0, 128},  {128, 128},
                                        {255, 128}, {0, 255}, {128, 255}, {255, 255}};

inline std::uint8_t RoundToByte(long double v) {
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0L, 255.0L));
}

std::size_t PixelIndex(const TZelSurface& s, std::int64_t x, std::int64_t y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Width) + static_cast<std::size_t>(x)) *
           3;
}

// Both shader planes present and of the surface's size.
bool HasShader(const TZelSurface& s) {
    // The sizes are compared too, since DrawShader indexes both planes by the surface's current
    // width and height: a 10 x 10 picture needs 2700 and 300 bytes.
    const std::size_t plane = PlaneBytes(s.Width, s.Height, 3);
    return s.Shader && s.ShaderWork && s.Shader->size() == plane * 9 && s.ShaderWork->size() == plane;
}

}  // namespace

std::int32_t ShaderDistance(std::int32_t px, std::int32_t py, std::uint8_t R, std::uint8_t G) {
    return (std::abs(px - R) + std::abs(py - G)) / 2;
}

long double ShaderWeight(long double D, std::uint8_t B) {
    // B turns the angle from pi / 2 towards pi. At B = 0 the quotient is practically zero and the
    // weight is 1 at any distance; at 128 the tangent is -1 and the weight is 1 - D; at 255 even D
    // = 1 / 128 gives a negative value, so only an exact hit keeps weight.
    const long double w = D / std::tan(B * kPi / 512.0L + kPi / 2.0L) + 1.0L;
    return w < 0 ? 0.0L : w;
}

std::array<std::uint8_t, 9> ComputeShaderKernel(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    long double w[9];
    long double sum = 0;
    for (int k = 0; k < 9; ++k) {
        const std::int32_t d = ShaderDistance(kPoints[k][0], kPoints[k][1], R, G);
        w[k] = std::nearbyint(ShaderWeight(d / 128.0L, B) * 255.0L);
        sum += w[k];
    }
    std::array<std::uint8_t, 9> kernel{};
    // With a high B no point may be near enough: a pixel of 64, 64, 255 leaves nine zeros.
    // Returning here also keeps the division below from dividing by zero.
    if (sum == 0) {
        kernel[4] = 255;
        return kernel;
    }
    // Scaling makes the weights add up to 255 before each is rounded. At B = 0 nine weights of 255
    // sum to 2295 and each becomes 28, so the kernel totals 252.
    const long double f = 255.0L / sum;
    for (int k = 0; k < 9; ++k) kernel[static_cast<std::size_t>(k)] = RoundToByte(w[k] * f);
    return kernel;
}

namespace {

// The nine weight planes and the work plane of the surface's shader picture.
void MakeShaderPlanes(TZelSurface& s) {
    const std::size_t plane = PlaneBytes(s.Width, s.Height, 3);
    TPlane shader(plane * 9);
    // Pictures hold few distinct colours; each kernel is computed once.
    std::unordered_map<std::uint32_t, std::array<std::uint8_t, 9>> kernels;
    for (std::size_t p = 0; p < plane; p += 3) {
        const std::uint8_t* c = s.Pixels.data() + p;
        const std::uint32_t key = c[0] | (c[1] << 8) | (c[2] << 16);
        auto it = kernels.find(key);
        if (it == kernels.end()) it = kernels.emplace(key, ComputeShaderKernel(c[0], c[1], c[2])).first;
        for (std::size_t k = 0; k < 9; ++k) {
            std::uint8_t* w = shader.data() + k * plane + p;
            w[0] = w[1] = w[2] = it->second[k];
        }
    }
    s.Shader = std::move(shader);
    s.ShaderWork = TPlane(plane, 0);
}

}  // namespace

void TZelSurfaceEngine::CreateShaderOfSurface(const std::string& Name) {
    TZelSurface* s = FindOrWarn(*this, "CreateShaderOfSurface", Name, "");
    if (!s) return;
    AllocatedOrWarn([&] { MakeShaderPlanes(*s); }, "TZelSurfaceEngine.CreateShaderOfSurface(" + Name + ")");
}

void TZelSurfaceEngine::DrawShader(const std::string& Src, const std::string& Dest, std::int32_t X,
                                   std::int32_t Y, std::uint8_t Alpha, const TRect* SrcRect,
                                   bool /*UpdateFlag*/, std::uint8_t /*Mask*/) {
    if (Alpha == 0) return;
    const auto pair = FindPair(*this, "DrawShader", Src, Dest);
    if (!pair) return;
    // The work plane of the shader picture is written.
    TZelSurface& src = *FindSurface(Src);
    TZelSurface& dest = *pair->Dest;
    if (!HasShader(src)) {
        LogWarning("TZelSurfaceEngine.DrawShader(" + Src + "," + Dest + ",...) - Src Surface has no shader!");
        return;
    }
    const auto clip = ClipBlit(src.Width, src.Height, dest.Width, dest.Height, X, Y, SrcRect);
    if (!clip) return;
    const TRect& r = clip->R;
    const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
    // Whole groups of eight pixels, the outermost ring left out.
    const std::int32_t n = (w - 2) / 8 * 8;
    // Columns 1 to n and rows 1 to h - 2 have all their neighbours inside the clipped rectangle,
    // so no read goes beyond it. A width of 20 gives n = 16, while 9 gives 0 and draws nothing.
    if (n <= 0 || h < 3) return;
    const std::size_t plane = src.ShaderWork->size();
    const std::uint8_t* weights = src.Shader->data();
    // Results are kept in the work plane until every pixel has been filtered, so that no result
    // feeds another.
    TPlane& work = *src.ShaderWork;
    const std::size_t destRow = dest.RowBytes();
    // The processor's vector loop filters whole rows with the same arithmetic as the loop below.
    const TFastKernels* fast = FastShaderKernels(HasMMX, BlendPath);
    for (std::int32_t j = 1; fast && j <= h - 2; ++j) {
        const std::size_t sp = PixelIndex(src, r.Left + 1, r.Top + j);
        fast->Shader({weights + sp, plane, dest.Pixels.data() + PixelIndex(dest, clip->X + 1, clip->Y + j),
                      destRow, work.data() + sp, static_cast<std::size_t>(n) * 3});
    }
    for (std::int32_t j = 1; !fast && j <= h - 2; ++j)
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::size_t sp = PixelIndex(src, r.Left + i, r.Top + j);
            const std::size_t dp = PixelIndex(dest, clip->X + i, clip->Y + j);
            for (std::size_t ch = 0; ch < 3; ++ch) {
                std::uint32_t sum = 0;
                // For k = 5 the offset is dp - destRow - 3 + destRow + 6 = dp + 3, the pixel to
                // the right. The weights come from the shader picture at sp, the colours from the
                // destination.
                for (std::size_t k = 0; k < 9; ++k) {
                    // Neighbour (k mod 3 - 1, k div 3 - 1) of the destination pixel.
                    const std::size_t at = dp - destRow - 3 + (k / 3) * destRow + (k % 3) * 3 + ch;
                    sum += weights[k * plane + sp + ch] * dest.Pixels[at];
                }
                // Adding 254 makes up for weights that total 255 rather than 256: a lone weight of
                // 255 on 200 gives (51000 + 254) >> 8 = 200. The minimum caps sums that rounded-up
                // weights push past a byte.
                work[sp + ch] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum + 254) >> 8));
            }
        }
    for (std::int32_t j = 1; j <= h - 2; ++j)
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::size_t sp = PixelIndex(src, r.Left + i, r.Top + j);
            std::uint8_t* d = dest.Pixels.data() + PixelIndex(dest, clip->X + i, clip->Y + j);
            for (std::size_t ch = 0; ch < 3; ++ch) {
                const std::uint32_t out = work[sp + ch];
                // Full alpha is stored directly because the blend divides by 256 and would darken
                // it: 200 * 255 >> 8 is 199.
                d[ch] = static_cast<std::uint8_t>(Alpha == 255 ? out
                                                               : (out * Alpha + d[ch] * (255u - Alpha)) >> 8);
            }
        }
}

void TZelSurfaceEngine::ConvertSurfaceToNormalMap(const std::string& Name) {
    TZelSurface* s = FindOrWarn(*this, "ConvertSurfaceToNormalMap", Name, "");
    if (!s) return;
    // Both components lie in -127 .. 127: -128 (128) becomes -127 (129).
    const auto component = [](int difference) {
        // The conversion keeps the difference modulo 256, so -10 is stored as 246 and BumpRule's
        // signed read gives -10 again.
        const auto v = static_cast<std::uint8_t>(difference);
        return v == 128 ? std::uint8_t{129} : v;
    };
    std::uint8_t* bits = s->Pixels.data();
    // Heights come from the third byte and only the first two are written, so working in place
    // does not disturb neighbours still to be read.
    const auto height = [&](std::int32_t x, std::int32_t y) { return bits[PixelIndex(*s, x, y) + 2]; };
    for (std::int32_t y = 0; y < s->Height; ++y)
        for (std::int32_t x = 0; x < s->Width; ++x) {
            std::uint8_t* p = bits + PixelIndex(*s, x, y);
            if (x == 0 || y == 0 || x == s->Width - 1 || y == s->Height - 1) {
                p[0] = p[1] = 0;
                continue;
            }
            p[0] = component(height(x - 1, y) - height(x + 1, y));
            p[1] = component(height(x, y - 1) - height(x, y + 1));
        }
}

// The three surfaces must be set and the clip must lie inside the bump and destination pictures,
// as their pixels are addressed without checks. Flat ignores the bump picture's alpha.
void BumpRule(const TBumpBlit& Blit, bool Flat) {
    const TZelSurface& bump = *Blit.Bump;
    const TZelSurface& light = *Blit.Light;
    TZelSurface& dest = *Blit.Dest;
    const TRect& r = Blit.Clip.R;
    const std::int64_t lw = light.Width, lh = light.Height;
    // Every row of the rectangle but its last.
    for (std::int32_t by = r.Top; by < r.Bottom - 1; ++by) {
        const std::int64_t dy = Blit.Clip.Y + (by - r.Top);
        for (std::int32_t bx = r.Left; bx < r.Right; ++bx) {
            const std::size_t b = PixelIndex(bump, bx, by);
            // A bump picture without alpha plane counts as opaque.
            if (!Flat && bump.Alpha && (*bump.Alpha)[b] < 9) continue;
            const std::int64_t dx = Blit.Clip.X + (bx - r.Left);
            const auto nx = static_cast<std::int8_t>(bump.Pixels[b]);
            const auto ny = static_cast<std::int8_t>(bump.Pixels[b + 1]);
            // The light's middle sits at LightX, LightY and the bump shifts the lookup: with lw =
            // 64, dx equal to LightX and nx = -10, the column is 32 - 10 = 22.
            const std::int64_t lx = dx - Blit.LightX + lw / 2 + nx;
            const std::int64_t ly = dy - Blit.LightY + (lh - 1) / 2 + ny;
            // The light picture's first column, first row and last row are never used.
            if (lx <= 0 || lx >= lw || ly <= 0 || ly >= lh - 1) continue;
            const std::uint8_t* l = light.Pixels.data() + PixelIndex(light, lx, ly);
            std::uint8_t* d = dest.Pixels.data() + PixelIndex(dest, dx, dy);
            d[0] = l[0], d[1] = l[1], d[2] = l[2];
        }
    }
}

}  // namespace zel
