/*
 * Checks that clipboard calls succeed or fail as a whole, first on the in-memory clipboard with
 * its Busy switch, then on the SDL one, which needs SDL's video subsystem started first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ZelClipboard.h"

namespace zel {
namespace {

TEST(MemoryClipboard, HoldsTextAndRefusesWhileBusy) {
    TMemoryClipboard clipboard;
    // Starts non-empty so that the failed read below is seen to clear it.
    std::u16string text = u"stale";
    EXPECT_FALSE(clipboard.GetText(text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(clipboard.SetText(u"Zo\u00EB"));
    EXPECT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, u"Zo\u00EB");
    clipboard.Busy = true;
    EXPECT_FALSE(clipboard.SetText(u"other"));
    EXPECT_FALSE(clipboard.GetText(text));
    clipboard.Busy = false;
    EXPECT_TRUE(clipboard.GetText(text));
    // The set refused while busy must not have replaced the earlier text.
    EXPECT_EQ(text, u"Zo\u00EB");
}

TEST(SDLClipboard, NeedsTheVideoSubsystemAndKeepsTextBeyondLatinOne) {
    TSDLClipboard clipboard;
    std::u16string text;
    // Must run before SDL_InitSubSystem, while both calls still have to report failure.
    EXPECT_FALSE(clipboard.SetText(u"x"));
    EXPECT_FALSE(clipboard.GetText(text));

    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Through SDL's UTF-8 and back: an e with diaeresis, the euro sign and a Cyrillic letter.
    const std::u16string name = u"Zo\u00EB \u20AC\u0416";
    EXPECT_TRUE(clipboard.SetText(name));
    EXPECT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, name);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zel
