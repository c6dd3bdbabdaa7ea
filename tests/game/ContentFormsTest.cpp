// The interface file and the language files, assembled at build time from one fragment per screen
// family (content/game/forms) in the order Forms.txt lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && \
    defined(ZEL_CONTENT_SOURCE_DIR) && defined(ZEL_CMAKE_COMMAND)

namespace zel {
namespace {

namespace fs = std::filesystem;

const fs::path kForms = fs::path(ZEL_CONTENT_SOURCE_DIR) / "game" / "forms";
const fs::path kAssembler = fs::path(ZEL_CONTENT_SOURCE_DIR) / "AssembleForms.cmake";
// The files as they were written by hand before they were split into fragments.
const fs::path kReference = fs::path(ZEL_FIXTURES_DIR) / "game" / "assembled";

std::string Bytes(const fs::path& Path) {
    if (!fs::is_regular_file(Path)) return "<missing " + Path.string() + ">";
    const std::vector<std::uint8_t> bytes = ReadWholeFile(Path.string());
    return std::string(bytes.begin(), bytes.end());
}

std::string ArchiveEntry(const fs::path& Archive, const std::string& Name) {
    TFileFolder archive(Archive.string());
    TMemoryStream* stream = archive.GetFile(Name);
    if (!stream) return "<no entry " + Name + ">";
    return std::string(stream->Bytes().begin(), stream->Bytes().end());
}

// Runs the assembler on Forms into Out; its exit status.
int Assemble(const fs::path& Forms, const fs::path& Out) {
    const std::string command = std::string("'") + ZEL_CMAKE_COMMAND + "' -DFORMS='" + Forms.string() +
                                "' -DOUT='" + Out.string() + "' -P '" + kAssembler.string() +
                                "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ContentForms, TheAssembledFilesAreTheHandWrittenOnesByteForByte) {
    const std::string li = Bytes(kReference / "Quenlow.li");
    EXPECT_EQ(Bytes(fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data" / "Scripts" / "Quenlow.li"), li);
    EXPECT_EQ(ArchiveEntry(fs::path(ZEL_GAME_INSTALL_PACKED) / "bin" / "game.zxc", "Quenlow.li"), li);
    for (const char* language : {"DEU_10.lng", "ENU_10.lng"}) {
        const std::string reference = Bytes(kReference / language);
        for (const char* install : {ZEL_GAME_INSTALL_PACKED, ZEL_GAME_INSTALL_LOOSE})
            EXPECT_EQ(Bytes(fs::path(install) / "bin" / "lng" / language), reference)
                << install << " " << language;
    }
}

TEST(ContentForms, AFamilyIsItsFragmentsAndItsLineInTheOrder) {
    testing::TempFolder folder;
    const fs::path forms = folder.Dir() / "forms";
    fs::copy(kForms, forms);
    const std::string counter = "\t<o c=\"TZelForm\">\r\n\t\t<p n=\"Name\">WCounter</p>\r\n\t</o>\r\n";
    const std::string counterDeu =
        "\t<o>\r\n\t\t<p n=\"Name\">WCounter</p>\r\n\t\t<p n=\"Caption\">Theke</p>\r\n\t</o>\r\n";
    WriteWholeFile((forms / "counter.li").string(), counter);
    WriteWholeFile((forms / "counter.DEU_10.lng").string(), counterDeu);

    // A fragment that no line lists stops the assembly.
    EXPECT_NE(Assemble(forms, folder.Dir() / "unlisted"), 0);

    // Listed after the loading family: its widgets come after the loading window's.
    std::string order = Bytes(forms / "Forms.txt");
    const std::size_t loading = order.find("loading\n");
    ASSERT_NE(loading, std::string::npos);
    order.insert(loading + 8, "counter\n");
    WriteWholeFile((forms / "Forms.txt").string(), order);
    const fs::path out = folder.Dir() / "out";
    ASSERT_EQ(Assemble(forms, out), 0);

    std::string wantLi;
    for (const char* part : {"_head.li", "title.li", "options.li", "loading.li"})
        wantLi += Bytes(kForms / part);
    wantLi += counter;
    wantLi += Bytes(kForms / "profiles.li") + Bytes(kForms / "editor.li") + Bytes(kForms / "hints.li") +
              Bytes(kForms / "levelstart.li") + Bytes(kForms / "menus.li") + Bytes(kForms / "highscores.li") +
              Bytes(kForms / "shop.li") + Bytes(kForms / "select.li") + Bytes(kForms / "levelend.li") +
              Bytes(kForms / "_tail.li");
    EXPECT_EQ(Bytes(out / "Data" / "Scripts" / "Quenlow.li"), wantLi);

    std::string wantDeu;
    for (const char* part :
         {"_head.DEU_10.lng", "title.DEU_10.lng", "options.DEU_10.lng", "loading.DEU_10.lng"})
        wantDeu += Bytes(kForms / part);
    wantDeu += counterDeu;
    wantDeu += Bytes(kForms / "profiles.DEU_10.lng") + Bytes(kForms / "hints.DEU_10.lng") +
               Bytes(kForms / "levelstart.DEU_10.lng") + Bytes(kForms / "menus.DEU_10.lng") +
               Bytes(kForms / "highscores.DEU_10.lng") + Bytes(kForms / "shop.DEU_10.lng") +
               Bytes(kForms / "select.DEU_10.lng") + Bytes(kForms / "levelend.DEU_10.lng") +
               Bytes(kForms / "_tail.DEU_10.lng");
    EXPECT_EQ(Bytes(out / "lng" / "DEU_10.lng"), wantDeu);
    // A language without the family's fragment keeps the interface file's own captions.
    EXPECT_EQ(Bytes(out / "lng" / "ENU_10.lng"), Bytes(kReference / "ENU_10.lng"));

    // A listed family without its fragment stops the assembly too.
    fs::remove(forms / "counter.li");
    fs::remove(forms / "counter.DEU_10.lng");
    EXPECT_NE(Assemble(forms, folder.Dir() / "missing"), 0);

    // So does a family listed twice, whose widgets would be made twice.
    WriteWholeFile((forms / "Forms.txt").string(), Bytes(kForms / "Forms.txt") + "title\n");
    EXPECT_NE(Assemble(forms, folder.Dir() / "twice"), 0);
}

}  // namespace
}  // namespace zel

#endif
