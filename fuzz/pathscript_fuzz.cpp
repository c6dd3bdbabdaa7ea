// Reads arbitrary bytes as a path script (the first byte picks the dimension), then evaluates,
// copies and re-points the path. Nothing may raise from the script, crash or leak; the total time
// must stay the sum of the pieces' durations and a copy must give the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ZelGuard.h"
#include "render/ZelPiecewiseFunc.h"

namespace {

// Scripts are a few points long; longer inputs only slow the Bézier lengths down.
constexpr std::size_t kMaxScript = 4096;

bool Same(const zel::TVector& a, const zel::TVector& b) {
    for (int i = 0; i < 3; ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

void CheckTotals(const zel::TZelPiecewiseFunc& f) {
    std::uint32_t total = 0;
    for (const auto& piece : f.Pieces) total += piece.Duration;
    if (total != f.TotalTime) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxScript) return 0;
    zel::TZelPiecewiseFunc f;
    f.Dim = static_cast<std::uint8_t>(data[0] % 3 + 1);
    f.SetScript(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    CheckTotals(f);

    zel::TZelPiecewiseFunc copy;
    if (!copy.Assign(&f)) std::abort();
    const std::uint32_t t = f.TotalTime;
    const std::uint32_t times[] = {0, t / 3, t / 2, t, t + 1, 2 * t + 1, 0xFFFFFFFFu};
    for (auto ending : {zel::peStop, zel::peLoop, zel::peReverseStop, zel::peReverse}) {
        f.Ending = copy.Ending = ending;
        for (std::uint32_t time : times) {
            zel::TVector a, b;
            f.Evaluate(time, a);
            copy.Evaluate(time, b);
            if (!Same(a, b)) std::abort();
        }
    }

    // Moving points: an index the path does not have raises the parameter-index error.
    const float point[3] = {1.5f, -2.5f, 3.5f};
    for (std::int32_t n = 0; n <= f.NodeCount + 1 && n < 64; ++n) {
        try {
            f.SetParam(n, point);
        } catch (const zel::EZelError&) {
        }
    }
    CheckTotals(f);
    return 0;
}
