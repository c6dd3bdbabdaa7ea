#pragma once
// Test support: a font engine drawing into a recording interface, within the renderer's runtime
// scope (the class registry with the font class) and its log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "render/ZelRenderRuntime.h"
#include "tests/core/CapturedLog.h"
#include "tests/render/FakeGraphic.h"

namespace zel::testing {

// A one-element font document.
inline std::string FontXml(const std::string& Name, const std::string& Metrics,
                           const std::string& Extra = "") {
    return "<ZelFont Name=\"" + Name + "\" Height=\"12\" Picture=\"" + Name + ".png\" Metrics=\"" + Metrics +
           "\"" + Extra + "/>";
}

class FontFixture : public ::testing::Test {
protected:
    FontFixture() { engine_.Graphic = graphic_; }
    ~FontFixture() override { engine_.Clear(); }

    // Loads the document through the stream loader and returns the font it added.
    TZelFont& Load(const std::string& Xml) {
        TMemoryStream stream;
        stream.Write(Xml);
        stream.SetPosition(0);
        engine_.LoadFromStream(stream);
        return dynamic_cast<TZelFont&>(*engine_.Objects().back());
    }

    // The glyph runs drawn since the previous call.
    std::vector<TGlyphRun> TakeRuns() { return std::exchange(graphic_->Runs, {}); }

    // The log lines written since the previous call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines = log_.Lines();
        const std::size_t taken = std::min(taken_, lines.size());
        taken_ = lines.size();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(taken));
        return lines;
    }

    TCapturedLogIn<TZelRenderRuntime> log_;
    std::shared_ptr<TRecordingGraphic> graphic_ = std::make_shared<TRecordingGraphic>();
    TZelFontEngine engine_;

private:
    std::size_t taken_ = 0;
};

}  // namespace zel::testing
