#pragma once
// Test support: a real surface engine under the recording host, so that a test draws the shop
// floor onto "MemorySurface" and probes its pixels. Pictures are plain blocks of one colour made
// in the test and known to the host by their sizes.
#include <cstdint>
#include <memory>
#include <string>

#include "render/ZelSurfaceEngine.h"
#include "tests/game/FakeGameHost.h"

namespace zel::testing {

struct TPixel {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};

inline std::ostream& operator<<(std::ostream& Out, const TPixel& P) {
    return Out << "(" << int(P.R) << ", " << int(P.G) << ", " << int(P.B) << ")";
}

inline constexpr TPixel kBlack{0, 0, 0};
inline constexpr TPixel kRedPixel{255, 0, 0};
inline constexpr TPixel kGreenPixel{0, 255, 0};
inline constexpr TPixel kBluePixel{0, 0, 255};
inline constexpr TPixel kYellowPixel{255, 255, 0};
inline constexpr TPixel kWhitePixel{255, 255, 255};
inline constexpr TPixel kGreyPixel{128, 128, 128};

class TFloorCanvas {
public:
    explicit TFloorCanvas(TFakeGameHost& Host) : host_(Host) {
        // The reference blend arithmetic, the same on every machine.
        Engine = std::make_unique<TZelSurfaceEngine>(TCPUInfo{});
        Engine->CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        host_.Surfaces["MemorySurface"] = TSize{800, 600};
        host_.Painter = Engine->Methods.get();
    }
    ~TFloorCanvas() { host_.Painter = nullptr; }
    TFloorCanvas(const TFloorCanvas&) = delete;
    TFloorCanvas& operator=(const TFloorCanvas&) = delete;

    // A Width x Height picture of one colour, opaque unless Alpha is given.
    void Picture(const std::string& Name, std::int32_t Width, std::int32_t Height, TPixel Colour,
                 std::uint8_t Alpha = 255) {
        Engine->CreateSurface(Name, Width, Height, "", 0, true, Alpha);
        TZelSurface* surface = Engine->FindSurface(Name);
        for (std::size_t i = 0; i < surface->Pixels.size(); i += 3) {
            surface->Pixels[i] = Colour.R;
            surface->Pixels[i + 1] = Colour.G;
            surface->Pixels[i + 2] = Colour.B;
        }
        host_.Surfaces[Name] = TSize{Width, Height};
    }

    TPixel Probe(std::int32_t X, std::int32_t Y) const {
        const TZelSurface* frame = Engine->FindSurface("MemorySurface");
        const std::size_t at =
            static_cast<std::size_t>(Y) * frame->RowBytes() + static_cast<std::size_t>(X) * 3;
        return {frame->Pixels[at], frame->Pixels[at + 1], frame->Pixels[at + 2]};
    }

    std::unique_ptr<TZelSurfaceEngine> Engine;

private:
    TFakeGameHost& host_;
};

}  // namespace zel::testing
