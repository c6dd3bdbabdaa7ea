#pragma once
// Clipping and plane pointers of the blits. The blits themselves are operations of the surface
// engine (ZelSurfaceEngine.h); their loops are in ZelBlend.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SFunctions.h"
#include "render/ZelBlend.h"
#include "render/ZelSurface.h"

namespace zel {

class TZelSurfaceEngine;

// The source and the destination of a drawing operation, looked up by name.
struct TSurfacePair {
    const TZelSurface* Src = nullptr;
    TZelSurface* Dest = nullptr;
};

// Both surfaces, or nothing after the warning "TZelSurfaceEngine." + operation + "(" + Src + "," +
// Dest + Rest + ") - Src Surface does not exists!" (or "- Dest ...") for the first one missing.
std::optional<TSurfacePair> FindPair(TZelSurfaceEngine& engine, const char* operation, const std::string& Src,
                                     const std::string& Dest, std::string_view Rest = ",...");
// The surface Name, or null after the warning "TZelSurfaceEngine." + operation + "(" + Name + Rest +
// ") - Surface does not exists!".
TZelSurface* FindOrWarn(TZelSurfaceEngine& engine, const char* operation, const std::string& Name,
                        std::string_view Rest);

// Right and Bottom exclusive: rectangles that only touch do not intersect.
bool RectsIntersect(const TRect& A, const TRect& B);
// The larger Left and Top, the smaller Right and Bottom; may be empty or inverted.
TRect IntersectRects(const TRect& A, const TRect& B);

// A blit left after clipping: source pixel (R.Left + i, R.Top + j) meets destination pixel
// (X + i, Y + j) for every i < R.Right - R.Left and j < R.Bottom - R.Top.
struct TBlitClip {
    TRect R;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TBlitClip&, const TBlitClip&) = default;
};

// The clipping of the integer blits for a source of Ws x Hs and a destination of Wd x Hd pixels;
// SrcRect null means the whole source. Nothing when nothing is left to draw.
std::optional<TBlitClip> ClipBlit(std::int32_t Ws, std::int32_t Hs, std::int32_t Wd, std::int32_t Hd,
                                  std::int32_t X, std::int32_t Y, const TRect* SrcRect);

// A sub-pixel blit left after clipping: destination pixel (X + i, Y + j) is made from source pixel
// (R.Left + i, R.Top + j), its right neighbour, the one below and the one below-right, for every
// i < R.Right - R.Left - 1 and j < R.Bottom - R.Top - 1, with the fractions Fx and Fy.
struct TRealClip {
    TRect R;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double Fx = 0;
    double Fy = 0;
};

// The clipping of the sub-pixel blits. The position is tested against the screen's size
// (ScreenW x ScreenH) before the destination's, and a non-finite X or Y draws nothing.
std::optional<TRealClip> ClipRealBlit(std::int32_t Ws, std::int32_t Hs, std::int32_t Wd, std::int32_t Hd,
                                      std::int32_t ScreenW, std::int32_t ScreenH, double X, double Y,
                                      const TRect* SrcRect);

// The start of the clipped rectangle in the source's colour and alpha planes and at (X, Y) in the
// destination's colour plane, Width x Height pixels, and the row steps of both. The alpha pointer is
// null when the source has no alpha plane.
TBlitRows PrepareBlitPointers(const TZelSurface& Src, TZelSurface& Dest, const TRect& R, std::int32_t X,
                              std::int32_t Y, std::int32_t Width, std::int32_t Height);

// What the bump blits hand to the per-pixel bump rule after their look-ups and clipping.
struct TBumpBlit {
    const TZelSurface* Bump = nullptr;
    const TZelSurface* Light = nullptr;
    TZelSurface* Dest = nullptr;
    TBlitClip Clip;
    std::int32_t LightX = 0;
    std::int32_t LightY = 0;
};

// The per-pixel rule of DrawBump (Flat false) and DrawBumpFlat (Flat true), defined with the shader
// and normal-map operations.
void BumpRule(const TBumpBlit& Blit, bool Flat);

}  // namespace zel
