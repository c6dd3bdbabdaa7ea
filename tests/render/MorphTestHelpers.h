#pragma once
// Small checks shared by the effect-layer tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/ZelGuard.h"
#include "render/ZelMorphFunc.h"
#include "render/ZelPiecewiseFunc.h"

namespace zel::testing_fx {

inline void ExpectVector(const TVector& actual, const TVector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The function's value at Time; components it does not write stay −1.
inline TVector ValueAt(const TZelMorphFunc& f, std::uint32_t time) {
    TVector v{-1, -1, -1};
    f.Evaluate(time, v);
    return v;
}

// Control value k (0 start .. 3 end) of piece i as a vector.
inline TVector Control(const TZelPiecewiseFunc& f, int i, int k) {
    const auto& p = f.Pieces[static_cast<std::size_t>(i)].Points;
    const auto j = static_cast<std::size_t>(k);
    return TVector{p[0][j], p[1][j], p[2][j]};
}

// The message of the error that body raises; "" when it raises none.
inline std::string ErrorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const EZelError& e) {
        return e.what();
    }
    return "";
}

}  // namespace zel::testing_fx
