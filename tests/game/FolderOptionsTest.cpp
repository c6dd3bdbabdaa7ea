/*
 * Checks how TakeFolderOption reads one folder or language option from an argument list. A table
 * covers single calls, each starting at index 0, and a loop then reads a whole line of options
 * into one TGameFolders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/ZelFolderOptions.h"

namespace zel {
namespace {

TEST(FolderOptions, TheThreeOptionsAreTakenWithTheirValuesAndOthersLeftAlone) {
    struct TCase {
        std::vector<std::string> Args;
        TFolderOption Want;
        std::size_t At;  // where the reading stands afterwards
        std::string Error;
    };
    // A taken option leaves the index on its value, 1, and an argument that is not one of the
    // three leaves it at 0. A missing or empty value, or a next word such as --lang, is refused at
    // 0, while a malformed value is refused at 1.
    const std::vector<TCase> cases{
        {{"--program-dir", "/games/q"}, TFolderOption::Taken, 1, ""},
        {{"--pref-dir", "prefs/"}, TFolderOption::Taken, 1, ""},
        {{"--lang", "Deu"}, TFolderOption::Taken, 1, ""},
        {{"--script", "a"}, TFolderOption::NotOne, 0, ""},
        {{"game"}, TFolderOption::NotOne, 0, ""},
        {{"--pref-dir"}, TFolderOption::Refused, 0, "--pref-dir needs a value"},
        {{"--pref-dir", ""}, TFolderOption::Refused, 0, "--pref-dir needs a value"},
        {{"--program-dir", "--lang", "deu"}, TFolderOption::Refused, 0, "--program-dir needs a value"},
        {{"--lang", "de"}, TFolderOption::Refused, 1, "--lang: \"de\" is not a valid value"},
        {{"--lang", "d3u"}, TFolderOption::Refused, 1, "--lang: \"d3u\" is not a valid value"},
    };
    for (const TCase& c : cases) {
        TGameFolders folders;
        std::size_t at = 0;
        std::string error;
        EXPECT_EQ(TakeFolderOption(c.Args, at, folders, error), c.Want) << c.Args[0];
        EXPECT_EQ(at, c.At) << c.Args[0];
        EXPECT_EQ(error, c.Error) << c.Args[0];
    }
    TGameFolders folders;
    const std::vector<std::string> line{"--program-dir", "/games/q", "--pref-dir", "prefs/", "--lang", "Deu"};
    std::string error;
    // Works because a taken option ends on its value: the index goes 0 to 1, the increment makes
    // it 2, and so on until 6 ends the loop.
    for (std::size_t at = 0; at < line.size(); ++at)
        ASSERT_EQ(TakeFolderOption(line, at, folders, error), TFolderOption::Taken);
    // Folders end in "/", once; the code stays as written.
    EXPECT_EQ(folders.ProgramDir, "/games/q/");
    EXPECT_EQ(folders.PrefDir, "prefs/");
    EXPECT_EQ(folders.Language, "Deu");
}

}  // namespace
}  // namespace zel
