/*
 * Lets code that draws through IZelGraphic run without a real renderer. The base class answers
 * each query with a fixed value, and the derived class overrides two draw calls to store their
 * arguments, which a test then reads from public vectors in call order. Glyph runs and pictures go
 * to separate vectors, so the order between a run and a picture is lost. Nothing here empties the
 * vectors, so records add up over the object's life.
 */
#pragma once
// Test support: drawing interfaces for code that draws through IZelGraphic. The null one draws
// nothing; the recording one keeps every glyph run it is handed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "render/ZelInterfaces.h"

namespace zel::testing {

class TNullGraphic : public IZelGraphic {
public:
    void Draw(const std::string&, std::int32_t, std::int32_t, const std::string&, std::uint8_t, const TRect*,
              std::uint32_t, std::uint8_t) override {}
    void DrawRect(const TRect&, bool, const std::string&, std::uint32_t, std::uint8_t) override {}
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&, std::uint32_t,
                  std::uint8_t) override {}
    void DrawGlyphs(const std::string&, std::span<const TRect>, std::span<const TPoint>, const std::string&,
                    std::uint32_t, std::uint8_t, std::uint8_t) override {}
    // Any name gives 0 by 0, and both outputs are written, so the caller's earlier values do not
    // survive.
    void GetPictureSize(const std::string&, std::int32_t& Width, std::int32_t& Height) override {
        Width = 0;
        Height = 0;
    }
    void GetScreenSize(std::int32_t& Width, std::int32_t& Height) override {
        Width = 800;
        Height = 600;
    }
    // Restarting an effect does not change this answer, as no state is kept.
    bool UpdateEffect(const std::string&, std::uint32_t) override { return false; }
    void ReStartEffect(const std::string&, std::uint32_t) override {}
    void DrawEffect(const std::string&, std::int32_t, std::int32_t) override {}
    void DrawCorners(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const std::string&, std::uint8_t, std::uint32_t, std::uint8_t) override {}
    void CreateSurface(const std::string&, std::int32_t, std::int32_t, const std::string&, std::int32_t, bool,
                       std::uint8_t) override {}
    void DrawPictureWithAlpha(const std::string&, const std::string&, std::int32_t, std::int32_t,
                              std::uint8_t, std::uint32_t, std::uint8_t) override {}
    void SetResourceForEffect(const std::string&, const std::string&, const std::string&) override {}
};

// Filled by position in DrawGlyphs, so the member order must match the initialiser there; swapping
// the two alphas would still compile.
struct TGlyphRun {
    std::string Picture;
    TRects Rects;
    TPoints Points;
    std::string Target;
    std::uint32_t Color = 0;
    std::uint8_t ColorAlpha = 0;
    std::uint8_t Alpha = 0;
};

// One picture drawn with a global alpha.
struct TPictureDraw {
    std::string Picture;
    std::string Target;
    TPoint At{};
    std::uint8_t Alpha = 0;
};

// A plain Draw still leaves no record, since it keeps the inherited empty body.
class TRecordingGraphic : public TNullGraphic {
public:
    // The last two arguments are dropped, so draws differing only in them leave equal records.
    void DrawPictureWithAlpha(const std::string& Picture, const std::string& Target, std::int32_t X,
                              std::int32_t Y, std::uint8_t Alpha, std::uint32_t, std::uint8_t) override {
        Pictures.push_back({Picture, Target, TPoint{X, Y}, Alpha});
    }
    void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects, std::span<const TPoint> Points,
                    const std::string& Target, std::uint32_t Color, std::uint8_t ColorAlpha,
                    std::uint8_t Alpha) override {
        // The spans only view the caller's memory, so their elements are copied to outlive the
        // call; empty spans still add a run.
        Runs.push_back({Picture, TRects(Rects.begin(), Rects.end()), TPoints(Points.begin(), Points.end()),
                        Target, Color, ColorAlpha, Alpha});
    }

    std::vector<TGlyphRun> Runs;
    std::vector<TPictureDraw> Pictures;
};

}  // namespace zel::testing
