#pragma once
// The surface engine's side of the drawing interface: every operation forwards to the engine's
// drawing operations or to its effect registry, with the interface's own rules for empty names
// and default targets. Once the engine has gone (Engine cleared), every operation does nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "render/ZelInterfaces.h"

namespace zel {

class TZelSurfaceEngine;

class TZelInterfaceMethods : public IZelGraphic {
public:
    // A new interface object working for Engine, with an empty DefaultTarget.
    static std::shared_ptr<TZelInterfaceMethods> CreateFor(TZelSurfaceEngine* Engine);

    void Draw(const std::string& Picture, std::int32_t X, std::int32_t Y, const std::string& Target,
              std::uint8_t Alpha, const TRect* SrcRect, std::uint32_t Color,
              std::uint8_t ColorAlpha) override;
    void DrawRect(const TRect& Rect, bool Filled, const std::string& Target, std::uint32_t Color,
                  std::uint8_t Alpha) override;
    void DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                  const std::string& Target, std::uint32_t Color, std::uint8_t Alpha) override;
    void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects, std::span<const TPoint> Points,
                    const std::string& Target, std::uint32_t Color, std::uint8_t ColorAlpha,
                    std::uint8_t Alpha) override;
    void GetPictureSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) override;
    // 0, 0 once the engine has gone.
    void GetScreenSize(std::int32_t& Width, std::int32_t& Height) override;
    bool UpdateEffect(const std::string& Name, std::uint32_t Time) override;
    void ReStartEffect(const std::string& Name, std::uint32_t Time) override;
    void DrawEffect(const std::string& Name, std::int32_t X, std::int32_t Y) override;
    void DrawCorners(const std::string& Picture, std::int32_t X, std::int32_t Y, std::int32_t Width,
                     std::int32_t Height, const std::string& Target, std::uint8_t Alpha, std::uint32_t Color,
                     std::uint8_t ColorAlpha) override;
    void CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                       const std::string& Source, std::int32_t Tag, bool WithAlpha,
                       std::uint8_t AlphaFill) override;
    void DrawPictureWithAlpha(const std::string& Picture, const std::string& Target, std::int32_t X,
                              std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
                              std::uint8_t ColorAlpha) override;
    void SetResourceForEffect(const std::string& EffectName, const std::string& Key,
                              const std::string& Resource) override;

    // The engine it works for (not owned); cleared by the engine when it goes.
    TZelSurfaceEngine* Engine = nullptr;
    // Drawn on when a call passes an empty target; the game shell sets "MemorySurface".
    std::string DefaultTarget;
    // Passed on to the engine's Draw and DrawCorners, where they have no effect.
    bool UpdateFlag = false;
    std::uint8_t Mask = 16;

private:
    const std::string& TargetOf(const std::string& Target) const {
        return Target.empty() ? DefaultTarget : Target;
    }
};

}  // namespace zel
