/*
 * Builds a render runtime in an inner scope and checks the class registration order, that the
 * global libraries exist while it lives, and that its destruction clears them.
 */
#include "render/ZelRenderRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "render/ZelFXMorph.h"

namespace zel {
namespace {

TEST(RenderRuntime, FontClassAfterTheObjectClassThenTheMorphLibraries) {
    // Declared outside the scope because the undo step still appends to it while the runtime is
    // being destroyed.
    std::vector<std::string> seen;
    {
        TZelRenderRuntime runtime(TZelRuntimeSetup{.Log = TRuntimeLog::Discard});
        for (const TZelClassInfo* info : runtime.Classes().Classes()) seen.push_back(info->ClassName());
        ASSERT_NE(GlobalFunctionsLibrary(), nullptr);
        ASSERT_NE(GlobalMorphsLibrary(), nullptr);
        // A higher layer's step comes after the renderer's and is undone before them.
        runtime.AddStep({}, [&seen] { seen.push_back(GlobalMorphsLibrary() ? "libraries live" : "gone"); });
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TZelObject", "TZelFont", "libraries live"}));
    EXPECT_EQ(GlobalMorphsLibrary(), nullptr);
    EXPECT_EQ(GlobalFunctionsLibrary(), nullptr);
    EXPECT_EQ(GlobalClassReg(), nullptr);
}

}  // namespace
}  // namespace zel
