#pragma once
// Per-pixel 3x3 filter kernels made from a shader picture, normal maps made from height pictures,
// and the bump rule. The operations are members of TZelSurfaceEngine (the bump blits hand their
// clipped rectangle to BumpRule, ZelBlits.h); this header holds the kernel arithmetic.
#include <array>
#include <cstdint>

namespace zel {

// (|px - R| + |py - G|) div 2 between a kernel point (px, py) and a pixel's red and green.
std::int32_t ShaderDistance(std::int32_t px, std::int32_t py, std::uint8_t R, std::uint8_t G);

// D / tan(B * pi / 512 + pi / 2) + 1, or 0 when that is negative, in extended precision.
long double ShaderWeight(long double D, std::uint8_t B);

// The nine weights (up-left, up, up-right, left, centre, right, down-left, down, down-right) of the
// kernel of a shader-picture pixel: red places the weight from left to right, green from top to
// bottom, blue says how sharply it is concentrated. They add up to 255 within rounding; a kernel
// without any weight becomes the centre alone.
std::array<std::uint8_t, 9> ComputeShaderKernel(std::uint8_t R, std::uint8_t G, std::uint8_t B);

}  // namespace zel
