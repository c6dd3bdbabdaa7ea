#pragma once
// Test support for the drawing operations beyond the blits: the blit fixture with writable access
// to surfaces by name, alpha values read and set as one value, and the warnings written so far.
#include <string>
#include <vector>

#include "tests/render/BlitTestSupport.h"

namespace zel::testing {

class PictureTest : public BlitTest {
protected:
    TZelSurface& Get(const std::string& name) { return *engine_->FindSurface(name); }

    static std::size_t Offset(const TZelSurface& s, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Width) +
                static_cast<std::size_t>(x)) *
               3;
    }
    // The first alpha byte of a pixel, and all three.
    static std::uint8_t AlphaAt(const TZelSurface& s, int x, int y) { return (*s.Alpha)[Offset(s, x, y)]; }
    static TRGB AlphaBytes(const TZelSurface& s, int x, int y) {
        const std::size_t o = Offset(s, x, y);
        return {(*s.Alpha)[o], (*s.Alpha)[o + 1], (*s.Alpha)[o + 2]};
    }
    static void SetAlpha(TZelSurface& s, int x, int y, std::uint8_t a) {
        BlitTest::SetAlpha(s, x, y, {a, a, a});
    }

    // The warnings logged since the previous Take() or Warnings(), without their label.
    std::vector<std::string> Warnings() { return LinesOfKind(Take(), kWarningLabel); }
};

}  // namespace zel::testing
