#pragma once
// Test support: a surface engine over a captured log, with a temporary folder for picture files.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/render/LogCapture.h"
#include "tests/render/TestPictures.h"

namespace zel::testing {

class SurfaceFixture : public ::testing::Test {
protected:
    TLogCapture log_;
    std::unique_ptr<TZelSurfaceEngine> engine_ = std::make_unique<TZelSurfaceEngine>();

    // The engine's creation hint is not part of what a test looks at.
    void SetUp() override { log_.Take(); }

    const TZelSurface& At(int index) const { return *engine_->Surfaces.at(static_cast<std::size_t>(index)); }
    // The surface that the name reaches; fails the test when there is none.
    const TZelSurface& Get(const std::string& name) const { return At(engine_->GetSurfaceIndex(name)); }

    // Writes a file into the test's folder and returns its path.
    std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = log_.PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }
};

}  // namespace zel::testing
