/*
 * Checks the platform layer's path conversion, file lookup without regard to case, tick clock and
 * system facts. The lookup test builds a real folder tree, because the spelling it expects back is
 * the one on disk. The clock test swaps the program's clock for a fake one and must put it back
 * before that fake goes out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "platform/ZelSystem.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

TEST(PlatformPaths, WindowsToNative) {
    EXPECT_EQ(WinPathToNative("..\\GameFolder\\Data\\XMLS\\"), "../GameFolder/Data/XMLS/");
    EXPECT_EQ(WinPathToNative("C:\\Games\\a.xml"), "/Games/a.xml");
    EXPECT_EQ(WinPathToNative("plain.txt"), "plain.txt");
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

TEST(PlatformPaths, CaseInsensitiveResolve) {
    const testing::TempFolder folder;
    const fs::path& root = folder.Dir();
    fs::create_directories(root / "GameFolder" / "Data" / "XMLS");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // first lookup.
    std::ofstream(root / "GameFolder" / "Data" / "XMLS" / "Pers.xml") << "x";
    const std::string base = root.string();
    EXPECT_EQ(ResolveCaseInsensitive(base + "/gamefolder/DATA/xmls/PERS.XML"),
              base + "/GameFolder/Data/XMLS/Pers.xml");
    EXPECT_EQ(ResolveCaseInsensitive(base + "/GameFolder/Data/XMLS/Pers.xml"),
              base + "/GameFolder/Data/XMLS/Pers.xml");
    // One component without a match empties the whole result, even though the folders before it
    // were found.
    EXPECT_EQ(ResolveCaseInsensitive(base + "/gamefolder/data/missing.xml"), "");
    // Dot components stay as written; doubled slashes fold; a folder keeps its closing slash.
    EXPECT_EQ(ResolveCaseInsensitive(base + "/gamefolder/../GAMEFOLDER//./data/"),
              base + "/GameFolder/../GameFolder/./Data/");
    // The native base and the backslashes are mixed here: this call converts the separators and
    // then matches the case.
    EXPECT_EQ(ResolveGamePath(base + "\\GAMEFOLDER\\data\\Xmls\\pers.xml"),
              base + "/GameFolder/Data/XMLS/Pers.xml");
}

TEST(PlatformClock, FakeClockAdvancesAndWraps) {
    TFakeClock clock(0xFFFFFFF0u);
    SetClock(&clock);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10.
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    clock.SetAutoStep(16);
    // A read returns the present tick and steps afterwards, so the first read still gives 0x10 and
    // the second 0x20.
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetTickCount(), 0x20u);
    SetClock(nullptr);
    TRealClock real;
    EXPECT_GE(real.TickCount(), 1000000u);
}

TEST(PlatformSystem, FactsAreGathered) {
    const SystemFacts f = ReadSystemFacts(ProgramDir());
    EXPECT_GE(f.ProcessorCount, 1);
    EXPECT_GT(f.TotalMemoryBytes, 0u);
    EXPECT_EQ(f.OSText.rfind("Linux ", 0), 0u);
#if defined(__x86_64__)
    EXPECT_TRUE(f.Cpu.Available);
    EXPECT_EQ(f.Cpu.Vendor.size(), 12u);
    EXPECT_TRUE(f.Cpu.Features & (1u << 26));  // every x86-64 processor has SSE2
#endif
    EXPECT_EQ(ProgramDir().back(), '/');
}

}  // namespace
}  // namespace zel
