#pragma once
// Test support: a surface engine over a captured log, with a temporary folder for picture files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/render/TestPictures.h"

namespace zel::testing {

class SurfaceFixture : public ::testing::Test {
protected:
    SurfaceFixture() {
        // A processor without MMX and SSE2: the reference blend arithmetic, whose figures the tests
        // state. The engine's creation hint is not part of what a test looks at.
        engine_ = std::make_unique<TZelSurfaceEngine>(TCPUInfo{});
        Take();
    }
    ~SurfaceFixture() override { engine_.reset(); }

    // The log lines written since the previous call.
    std::vector<std::string> Take() {
        const std::vector<std::string> all = log_.Lines();
        const std::vector<std::string> fresh(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(taken_, all.size())), all.end());
        taken_ = all.size();
        return fresh;
    }

    const TZelSurface& At(int index) const { return *engine_->Surfaces.at(static_cast<std::size_t>(index)); }
    // The surface that the name reaches; fails the test when there is none.
    const TZelSurface& Get(const std::string& name) const { return At(engine_->GetSurfaceIndex(name)); }

    const std::filesystem::path& Dir() const { return folder_.Dir(); }
    std::string PathOf(const std::string& name) const { return folder_.Path(name); }
    // Writes a file into the test's folder and returns its path.
    std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }

    CapturedLog log_;
    std::unique_ptr<TZelSurfaceEngine> engine_;

private:
    TempFolder folder_;
    std::size_t taken_ = 0;
};

}  // namespace zel::testing
