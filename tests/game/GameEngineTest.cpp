/*
 * Checks that the ZelGameEngine accessor returns the constructed engine while it exists and null
 * once its scope ends.
 */
#include <gtest/gtest.h>

#include "game/shell/ZelGameEngine.h"

namespace zel {
namespace {

TEST(GameEngine, TheWindowIsReachableWhileItLives) {
    {
        TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
        EXPECT_EQ(ZelGameEngine(), &engine);
        EXPECT_EQ(engine.ClassName(), "TZelGameEngine");
    }
    EXPECT_EQ(ZelGameEngine(), nullptr);
}

}  // namespace
}  // namespace zel
