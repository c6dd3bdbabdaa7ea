/*
 * Drives TZelPropertyHolder, a set of typed, named properties whose values are kept per state as
 * elements of an XML document, through its life in memory and on disk. A typical test defines the
 * properties, gives them their defaults, adds or loads states, changes values, saves, and reads
 * the result back through a second holder. The property values belong to the current state and
 * reach its element when that state is left or saved. The log is captured before the holder under
 * test does its work, because the exact messages and their order are part of what is checked.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "core/ZelShellServices.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/FakeShellServices.h"
#include "tests/core/TempFolder.h"
#include "tests/core/TestArchive.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// Saved files are compared byte for byte, so the line end is spelled out. This must stay above
// kTwoStatesCurrent5, which is built from it: objects at namespace scope in one source file are
// initialized from top to bottom.
const std::string CRLF = "\r\n";
// ZEL_FIXTURES_DIR has to come from the build as a string. The slash on each side lets a file name
// be appended directly.
const std::string kFixtures = std::string(ZEL_FIXTURES_DIR) + "/properties/";

// E and W put the log's prefix for an error or a warning before a message, so an expected line
// also fixes how serious the report was.
std::string E(const std::string& message) { return "ERROR !!! " + message; }
std::string W(const std::string& message) { return "Warning! " + message; }

// The lines so far, a repeat of the last message included (the log writes it only when another
// message follows or the log is closed).
Lines FlushedLines(const testing::CapturedLog& log) {
    // Closing must come before reading. The delete case CurrentFirstLeavesNone shows why: it logs
    // the same warning twice in a row with nothing after it, so without the close the second one
    // would be absent from the list.
    GlobalLogEngine()->MainLog->Close();
    return log.Lines();
}

using testing::TempFolder;

// Every property's value as text, in definition order.
std::vector<std::string> Values(TZelPropertyHolder& holder) {
    std::vector<std::string> values;
    for (const auto& property : holder.Properties) values.push_back(property->GetValueAsString());
    return values;
}

// Reads the names from the XML document itself and not through the holder's lookup methods, so a
// test sees what a save would write, in document order. A document without a root gives an empty
// list, and a state without a Name attribute shows as "?".
std::vector<std::string> StateNames(TZelPropertyHolder& holder) {
    std::vector<std::string> names;
    if (const TZelXMLTag* root = holder.Doc->GetTag(0))
        for (const auto& state : root->Tags()) {
            const TZelParserAttribute* name = state->FindAttribute("Name");
            names.push_back(name ? name->Value() : "?");
        }
    return names;
}

// A holder with the one integer property "Score" (default 0) and the states file Text loaded.
void LoadScores(TZelPropertyHolder& holder, const TempFolder& folder, const std::string& Text) {
    // The property has to be defined before the file is loaded, since AddProperty refuses once
    // there are states. SetDefault gives Score the value 0, which is what a test then reads when
    // the load finds no usable state.
    holder.AddProperty("Score", ptInteger, "0");
    holder.SetDefault();
    // The text always goes to scores.dat in the given folder, so a second call with the same
    // folder overwrites the first file.
    holder.LoadFromFile(folder.Write("scores.dat", Text));
}

// States A, B, C with scores 10, 20, 30 and the given current state, as the writer lays them out.
std::string ThreeStates(int current) {
    // The index is written as given, without a range check. ThreeStates(1) makes B current, so a
    // holder that loads it reads the score 20. The layout has to match the writer's exactly,
    // because one test compares a saved file with this text.
    std::string text = "<Root CurrentState=\"" + std::to_string(current) + "\">" + CRLF;
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        text += "\t<State Name=\"" + std::string(names[i]) + "\">" + CRLF + "\t\t<Score>" +
                std::to_string(10 * (i + 1)) + "</Score>" + CRLF + "\t</State>" + CRLF;
    return text + "</Root>" + CRLF;
}

// ---- the states file ----

TEST(PropertyHolderFile, TemplateOfAllKindsSavedByteForByteAndReloaded) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    ASSERT_TRUE(holder.SetByTemplateFromFile(kFixtures + "AllKindsTemplate.xml"));
    // Entries without a known type or without a name are skipped.
    ASSERT_EQ(holder.Properties.size(), 9u);
    holder.SetDefault();
    const std::string name = "Zo\xC3\xAB";  // UTF-8
    // With no document yet, AddState creates the root and makes index 0 current.
    holder.AddState(name);
    // The index -1 addresses a property that is not an array. The text holds characters that have
    // a meaning in XML, so the round trip fails unless writing and reading treat them alike.
    holder.SetString("Title", "Ann & \"Bo\" <3>", -1);
    // Replaces the second number and leaves its neighbours, which is why the array reads 4, 9, 17
    // after the reload.
    holder.SetInteger("Levels", 9, 1);
    const std::string path = folder.Path("Players.dat");
    holder.SaveToFile(path);

    EXPECT_EQ(ReadWholeFileText(path), ReadWholeFileText(kFixtures + "AllKindsStates.dat"));
    // Both warnings come from the one AddState call: first there is no root, then the new index 0
    // is loaded before its element has been added. A first state on an empty holder logs this pair
    // in the other tests too.
    EXPECT_EQ(log.Lines(), (Lines{W("TZelPropertyHolder.AddState (" + name + ") Tag is nil"),
                                  W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState0")}));

    TZelPropertyHolder reloaded;
    reloaded.SetByTemplateFromFile(kFixtures + "AllKindsTemplate.xml");
    // SetDefault is not called on this holder, so the values compared below have to come from the
    // file.
    reloaded.LoadFromFile(path);
    EXPECT_EQ(reloaded.CurrentState, 0);
    EXPECT_EQ(reloaded.StatesCount, 1);
    EXPECT_EQ(Values(reloaded), Values(holder));
    EXPECT_EQ(reloaded.GetString("Title", -1), "Ann & \"Bo\" <3>");
    EXPECT_EQ(reloaded.GetIntegerArray("Levels"), (TIntegers{4, 9, 17}));
    EXPECT_EQ(reloaded.FindStateByName(name), 0);
}

TEST(PropertyHolderFile, EmptyArraysReadBack) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    holder.AddProperty("Ints", ptIntegerArray, "");
    holder.AddProperty("Floats", ptFloatArray, "0.5");
    holder.AddProperty("Texts", ptStringArray, "");
    holder.SetDefault();
    holder.AddState("S");
    // The array is emptied through its typed setter. An empty text is refused for a float array,
    // as the warning at the end of this test shows.
    holder.Properties[1]->SetFloatArray({});
    const std::string path = folder.Path("arrays.dat");
    holder.SaveToFile(path);
    const std::string saved = ReadWholeFileText(path);
    // Empty arrays are written as self-closing elements, in the order in which the properties were
    // defined.
    EXPECT_NE(saved.find("\t\t<Ints />" + CRLF + "\t\t<Floats />" + CRLF + "\t\t<Texts />" + CRLF),
              std::string::npos);

    TZelPropertyHolder reloaded;
    // These defaults are deliberately not empty. With empty ones, a value read back as empty could
    // not be told from a default that the load never touched.
    reloaded.AddProperty("Ints", ptIntegerArray, "1");
    reloaded.AddProperty("Floats", ptFloatArray, "0.5");
    reloaded.AddProperty("Texts", ptStringArray, "x" + CRLF);
    reloaded.SetDefault();
    // AddState on the first holder has already logged warnings. Counting the lines here lets the
    // comparison below look at those of the load alone.
    const std::size_t before = log.Lines().size();
    reloaded.LoadFromFile(path);
    // The empty float array is refused and keeps what it held; the others read back empty.
    EXPECT_EQ(Values(reloaded), (std::vector<std::string>{"", "0.500000 ", ""}));
    const Lines lines = log.Lines();
    EXPECT_EQ(Lines(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
              Lines{W("TZelFloatArrayProperty.SetValueByString StringValue=''")});
}

TEST(PropertyHolderFile, MissingAndUnknownElements) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    holder.AddProperty("Score", ptInteger, "7");
    holder.AddProperty("Name", ptString, "nobody");
    holder.SetDefault();
    // The file has an element Old that matches no property, and no element for Score.
    const std::string text = "<Root CurrentState=\"0\">" + CRLF + "\t<State Name=\"A\">" + CRLF +
                             "\t\t<Old>5</Old>" + CRLF + "\t\t<Name>Eve</Name>" + CRLF + "\t</State>" + CRLF +
                             "</Root>" + CRLF;
    const std::string path = folder.Write("p.dat", text);
    holder.LoadFromFile(path);
    // Score has no element: it keeps the default that SetDefault gave it.
    EXPECT_EQ(holder.GetInteger("Score", -1), 7);
    EXPECT_EQ(holder.GetString("Name", -1), "Eve");
    // The save writes the state's element anew from the properties: Old disappears, and Score
    // appears with its kept value 7, before Name because it was defined first. None of this is
    // logged.
    holder.SaveToFile(path);
    const std::string expected = "<Root CurrentState=\"0\">" + CRLF + "\t<State Name=\"A\">" + CRLF +
                                 "\t\t<Score>7</Score>" + CRLF + "\t\t<Name>Eve</Name>" + CRLF +
                                 "\t</State>" + CRLF + "</Root>" + CRLF;
    EXPECT_EQ(ReadWholeFileText(path), expected);
    EXPECT_EQ(log.Lines(), Lines{});
}

// One states file and what a holder with the property Score must show after loading it: the index,
// the number of states, the value and the complete log. The label becomes part of the test's name,
// so it must be unique and made of letters, digits and underscores.
struct LoadCase {
    const char* label;
    std::string text;
    std::int32_t current;
    std::int32_t statesCount;
    std::int32_t score;
    Lines lines;
    // GoogleTest finds this by argument lookup and prints the label for a failed case in place of
    // the raw bytes of the struct.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }
};

class PropertyHolderLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PropertyHolderLoad, CurrentStateAndValues) {
    const LoadCase& c = GetParam();
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, c.text);
    EXPECT_EQ(holder.CurrentState, c.current);
    EXPECT_EQ(holder.StatesCount, c.statesCount);
    EXPECT_EQ(holder.GetInteger("Score", -1), c.score);
    EXPECT_EQ(log.Lines(), c.lines);
}

// The index 5 names no state, since two states have the indexes 0 and 1. The text is also compared
// with a saved file in IncorrectCurrentStateSavesDocumentUnchanged, so it must keep the writer's
// layout.
const std::string kTwoStatesCurrent5 = "<Root CurrentState=\"5\">" + CRLF + "\t<State Name=\"A\">" + CRLF +
                                       "\t\t<Score>10</Score>" + CRLF + "\t</State>" + CRLF +
                                       "\t<State Name=\"B\">" + CRLF + "\t\t<Score>20</Score>" + CRLF +
                                       "\t</State>" + CRLF + "</Root>" + CRLF;

// An index out of range is kept as read (5 of two states) and the score stays at its default 0.
// Text that is no number ends in an error with the index -1 and the count 0, although the file has
// a state. A missing attribute also gives -1, but there the one state is counted and the report is
// a warning. An empty file has no root to read from.
INSTANTIATE_TEST_SUITE_P(
    PropertyHolderFiles, PropertyHolderLoad,
    ::testing::Values(
        LoadCase{"Current1", ThreeStates(1), 1, 3, 20, {}},
        LoadCase{"Current5OfTwo",
                 kTwoStatesCurrent5,
                 5,
                 2,
                 0,
                 {W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState5")}},
        LoadCase{"NotANumber",
                 "<Root CurrentState=\"x\">" + CRLF + "\t<State Name=\"A\" />" + CRLF + "</Root>" + CRLF,
                 -1,
                 0,
                 0,
                 {E("TZelPropertyHolder.LoadCurrentState")}},
        LoadCase{"NoAttribute",
                 "<Root>" + CRLF + "\t<State Name=\"A\" />" + CRLF + "</Root>" + CRLF,
                 -1,
                 1,
                 0,
                 {W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState-1")}},
        LoadCase{"EmptyFile", "", -1, 0, 0, {W("TZelPropertyHolder.LoadCurrentState Tag is nil")}}),
    [](const ::testing::TestParamInfo<LoadCase>& testCase) { return std::string(testCase.param.label); });

// The game names its files with Windows paths in any letter case; the holder and the XML document
// find them as the archive and the fonts do, and the holder saves over the file that is there
// rather than beside it.
TEST(PropertyHolderFile, GamePathsAreFoundWithoutRegardToCase) {
    testing::CapturedLog log;
    const TempFolder folder;
    std::filesystem::create_directories(folder.Dir() / "Data" / "XMLS");
    const std::string base = folder.Dir().string();
    WriteWholeFile(base + "/Data/XMLS/Template.xml",
                   "<Template>" + CRLF + "\t<Property Type=\"INTEGER\" Name=\"Score\" Default=\"5\" />" +
                       CRLF + "</Template>" + CRLF);
    WriteWholeFile(base + "/Data/XMLS/Options.cfg", ThreeStates(1));
    // The whole path gets backslashes, the temporary folder's part included. Letter case differs
    // from the disk just in the parts below that folder, which the calls that follow spell out.
    std::string win = base;
    std::replace(win.begin(), win.end(), '/', '\\');

    TZelPropertyHolder holder;
    EXPECT_TRUE(holder.SetByTemplateFromFile(win + "\\DATA\\xmls\\template.XML"));
    holder.SetDefault();
    holder.LoadFromFile(win + "\\data\\XMLS\\options.CFG");
    // 20 is the score of state B in the file. The template's default of 5 here would mean that the
    // file had not been found.
    EXPECT_EQ(holder.GetInteger("Score", -1), 20);
    holder.SetInteger("Score", 21, -1);
    holder.SaveToFile(win + "\\Data\\Xmls\\OPTIONS.cfg");
    EXPECT_TRUE(FlushedLines(log).empty());
    std::vector<std::string> names;
    for (const TFolderEntry& e : ListFolder(base + "/Data/XMLS")) names.push_back(e.Name);
    // A third entry, such as OPTIONS.cfg, would mean that the save had made a new file beside the
    // old one.
    EXPECT_EQ(names, (std::vector<std::string>{"Options.cfg", "Template.xml"}));
    TZelPropertyHolder reloaded;
    // Reads through the exact name on disk, which shows that the value 21 went into the existing
    // file.
    LoadScores(reloaded, folder, ReadWholeFileText(base + "/Data/XMLS/Options.cfg"));
    EXPECT_EQ(reloaded.GetInteger("Score", -1), 21);

    TZelParser doc;
    doc.LoadFromFile(win + "\\DATA\\Xmls\\TEMPLATE.xml");
    ASSERT_NE(doc.GetTag(0), nullptr);
    EXPECT_EQ(doc.GetTag(0)->Name(), "Template");
}

// A holder with one state whose text property "Name" holds Text.
std::unique_ptr<TZelPropertyHolder> PlayerNamed(const std::string& Text) {
    auto holder = std::make_unique<TZelPropertyHolder>();
    holder->AddProperty("Name", ptString, "");
    holder->SetDefault();
    holder->AddState("Player");
    holder->SelectStateByName("Player");
    // The text is set last because selecting a state loads the values stored in it, which would
    // replace a text set earlier. It stays in the property until SaveToFile writes it to the
    // state's element.
    holder->SetString("Name", Text, -1);
    return holder;
}

// Saves the holder to path Times times in a child process; the child's exit status is 0 when no
// save logged an error.
pid_t SaveOverAndOver(TZelPropertyHolder& holder, const std::string& path, int Times) {
    // The parent returns at once with the child's process id, or with -1 when the fork failed,
    // which the caller has to check. The child never returns from this function: it leaves through
    // _exit, which runs no destructors or exit handlers, so it neither goes on with the parent's
    // test nor cleans up what the parent still uses.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child starts with a copy of the parent's log and its error count, so success is measured
    // against the count at this point and not against zero.
    const std::int32_t errors = GlobalLogEngine()->MainLog->ErrorsCount;
    for (int i = 0; i < Times; ++i) holder.SaveToFile(path);
    ::_exit(GlobalLogEngine()->MainLog->ErrorsCount == errors ? 0 : 1);
}

TEST(PropertyHolderFile, ConcurrentSavesEachReplaceTheFileWhole) {
    testing::CapturedLog log;
    const TempFolder folder;
    // The two writers' files differ in length, so that a mix or a part of them shows.
    const auto first = PlayerNamed(std::string(40, 'a'));
    const auto second = PlayerNamed(std::string(4000, 'b'));
    // Each holder is saved alone first, which gives the two complete contents that a reader may
    // see later. If they were equal, the check below could not detect a mix, hence the assertion.
    first->SaveToFile(folder.Path("first.dat"));
    second->SaveToFile(folder.Path("second.dat"));
    const std::string firstBytes = ReadWholeFileText(folder.Path("first.dat"));
    const std::string secondBytes = ReadWholeFileText(folder.Path("second.dat"));
    ASSERT_NE(firstBytes, secondBytes);

    const std::string path = folder.Path("Players.dat");
    // The file must exist before the writers start. Otherwise the first reads could find nothing
    // and count as bad.
    first->SaveToFile(path);
    const pid_t writers[] = {SaveOverAndOver(*first, path, 1500), SaveOverAndOver(*second, path, 1500)};
    // A failed fork gives -1, and waitpid would take that as a request for any child, so the test
    // stops before the loop.
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);

    // This process reads the file until both writers have ended.
    bool done[2] = {false, false};
    int status[2] = {0, 0};
    int reads = 0, bad = 0;
    std::size_t badSize = 0;
    while (!done[0] || !done[1]) {
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop goes on reading
        // instead of blocking. A finished child is not asked for again, because its status can be
        // collected once.
        for (int i = 0; i < 2; ++i)
            if (!done[i]) done[i] = ::waitpid(writers[i], &status[i], WNOHANG) == writers[i];
        const std::string bytes = ReadWholeFileText(path);
        ++reads;
        // The counter is raised just when the bytes match neither complete file. Its old value is
        // 0 for the first such read alone, so badSize keeps the size of that one.
        if (bytes != firstBytes && bytes != secondBytes && bad++ == 0) badSize = bytes.size();
    }
    for (int i = 0; i < 2; ++i) {
        // The exit status has a meaning only if the child ended by itself. A child ended by a
        // signal fails here.
        ASSERT_TRUE(WIFEXITED(status[i]));
        EXPECT_EQ(WEXITSTATUS(status[i]), 0) << "writer " << i << " logged a failed save";
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first had " << badSize << " bytes";
    // Which writer saves last is left to the scheduler, so either content is accepted.
    const std::string last = ReadWholeFileText(path);
    EXPECT_TRUE(last == firstBytes || last == secondBytes);
    // The expected order ignores letter case; by byte value Players.dat would come first.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first.dat", "Players.dat", "second.dat"}))
        << "no temporary file stays";
}

TEST(PropertyHolderFile, IncorrectCurrentStateSavesDocumentUnchanged) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, kTwoStatesCurrent5);
    // Index 5 has no element that could take the 99, so the save logs a warning, leaves the value
    // out and still writes the rest of the document as it was loaded.
    holder.SetInteger("Score", 99, -1);
    const std::string path = folder.Path("again.dat");
    holder.SaveToFile(path);
    EXPECT_EQ(ReadWholeFileText(path), kTwoStatesCurrent5);
    EXPECT_EQ(log.Lines(), (Lines{W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState5"),
                                  W("TZelPropertyHolder.SaveCurrentState Incorrect CurrentState5")}));
}

TEST(PropertyHolderFile, MissingFileChangesNothing) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    // Starts from index 2 and score 30, both different from what a fresh holder has, so a load
    // that reset anything before noticing the missing file would show.
    LoadScores(holder, folder, ThreeStates(2));
    const std::string missing = folder.Path("none.dat");
    holder.LoadFromFile(missing);
    EXPECT_EQ(holder.CurrentState, 2);
    EXPECT_EQ(holder.GetInteger("Score", -1), 30);
    EXPECT_EQ(StateNames(holder), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log.Lines(), Lines{W("TZelPropertyHolder.LoadFromFile (" + missing + ") File not found")});
}

TEST(PropertyHolderFile, InterruptedSaveLeavesPreviousFile) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, ThreeStates(0));
    const std::string path = folder.Path("scores.dat");
    holder.SetInteger("Score", 11, -1);
    holder.SaveToFile(path);
    const std::string previous = ReadWholeFileText(path);

    // From here the holder has 12 while the file has 11, so the two can be told apart after the
    // failed save.
    holder.SetInteger("Score", 12, -1);
    bool interrupted = false;
    // SaveToFile runs this function before the new content takes the place of the old file. The
    // exception does not reach the test: the holder catches it, logs one error and leaves no
    // second file in the folder.
    holder.SaveToFile(path, [&] {
        interrupted = true;
        throw EFileError("power failure");
    });
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(ReadWholeFileText(path), previous);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"scores.dat"});
    EXPECT_EQ(log.Lines(), Lines{E("TZelPropertyHolder.SaveToFile (" + path + ")")});

    // The failed save has not cost the holder its value: the same call without the interruption
    // writes the 12.
    holder.SaveToFile(path);
    TZelPropertyHolder reloaded;
    // This path is the very file that LoadScores writes. It works because the argument is read in
    // full before the function starts and overwrites the file.
    LoadScores(reloaded, folder, ReadWholeFileText(path));
    EXPECT_EQ(reloaded.GetInteger("Score", -1), 12);
}

TEST(PropertyHolderFile, PlainOrEncipheredWithKey) {
    testing::CapturedLog log;
    TempFolder folder;
    const std::string key(settings::DataFileCipherKey);
    TZelPropertyHolder writer;
    writer.Key = key;
    LoadScores(writer, folder, ThreeStates(1));  // a plain file is read with a key too
    EXPECT_EQ(writer.GetInteger("Score", -1), 20);
    writer.SetInteger("Score", 21, -1);
    const std::string path = folder.Path("secret.dat");
    writer.SaveToFile(path);

    // The file holds the cipher of the plain text.
    TMemoryStream onDisk;
    onDisk.Assign(ReadWholeFile(path));
    EXPECT_FALSE(IsPlainText(onDisk));
    TMemoryStream plain;
    // The same key that the holder was given turns the stored bytes back into the XML text, where
    // the changed score can be found.
    CryptStream(onDisk, plain, key);
    EXPECT_NE(plain.RemainingText().find("\t\t<Score>21</Score>"), std::string::npos);

    TZelPropertyHolder reader;
    // The key has to be set before the load, which needs it to read the enciphered file.
    reader.Key = key;
    reader.AddProperty("Score", ptInteger, "0");
    reader.LoadFromFile(path);
    EXPECT_EQ(reader.GetInteger("Score", -1), 21);
    EXPECT_EQ(StateNames(reader), (std::vector<std::string>{"A", "B", "C"}));

    // Without a key the holder writes plain text.
    TZelPropertyHolder plainWriter;
    LoadScores(plainWriter, folder, ThreeStates(1));
    plainWriter.SaveToFile(path);
    // Nothing was changed after loading, so the saved file equals the loaded text byte for byte,
    // and the enciphered content that was at this path is gone.
    EXPECT_EQ(ReadWholeFileText(path), ThreeStates(1));
    EXPECT_EQ(log.Lines(), Lines{});
}

// ---- states ----

TEST(PropertyHolderStates, AddStateWithoutRootAndAfterTheLast) {
    testing::CapturedLog log;
    TZelPropertyHolder holder;
    holder.AddProperty("Score", ptInteger, "5");
    holder.SetDefault();
    holder.AddState("Options");
    EXPECT_EQ(holder.CurrentState, 0);
    EXPECT_EQ(holder.Doc->GetTag(0)->Name(), "Root");
    EXPECT_EQ(holder.Doc->GetTag(0)->FindAttribute("CurrentState")->Value(), "0");
    // Changes the property alone for now. The 8 reaches the element of Options when the next
    // AddState leaves that state.
    holder.SetInteger("Score", 8, -1);

    // The current state is the last one: the new index has no element yet, the values stay.
    holder.AddState("Second");
    EXPECT_EQ(holder.CurrentState, 1);
    EXPECT_EQ(holder.GetInteger("Score", -1), 8);
    // A name that is already there is refused with a warning, and the list of states stays as it
    // is.
    holder.AddState("Second");
    EXPECT_EQ(StateNames(holder), (std::vector<std::string>{"Options", "Second"}));
    // The new state's element holds the defaults; the first state the values it held before.
    const TZelXMLTag* root = holder.Doc->GetTag(0);
    EXPECT_EQ(root->GetTag(0)->FindTag("Score")->Value(), "8");
    EXPECT_EQ(root->GetTag(1)->FindTag("Score")->Value(), "5");
    // In order: the missing root, index 0 without an element, index 1 without an element, and the
    // refused second "Second".
    EXPECT_EQ(log.Lines(), (Lines{W("TZelPropertyHolder.AddState (Options) Tag is nil"),
                                  W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState0"),
                                  W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState1"),
                                  W("TZelPropertyHolder.AddState (Second) StateName alredy exist")}));
}

TEST(PropertyHolderStates, AddStateBeforeTheLastMakesTheNextCurrent) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, ThreeStates(0));
    // AddState moves the current index up by one and does not jump to the new state: from 0 it
    // goes to 1, which is B, while D stands at index 3. Code that wants to fill the new state has
    // to select it by name, as PlayerNamed does.
    holder.AddState("D");
    EXPECT_EQ(holder.CurrentState, 1);
    EXPECT_EQ(holder.GetInteger("Score", -1), 20);
    EXPECT_EQ(StateNames(holder), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(log.Lines(), Lines{});
}

// One deletion from the states A, B, C with the given current index, and what must remain: the
// index, the loaded score, the names in the document and the log including repeats.
struct DeleteCase {
    const char* label;
    int current;
    std::string name;
    std::int32_t expectedCurrent;
    std::int32_t expectedScore;
    std::vector<std::string> expectedNames;
    Lines lines;
    friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.label; }
};

class PropertyHolderDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(PropertyHolderDelete, CurrentStateAfterwards) {
    const DeleteCase& c = GetParam();
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, ThreeStates(c.current));
    holder.DeleteState(c.name);
    EXPECT_EQ(holder.CurrentState, c.expectedCurrent);
    EXPECT_EQ(holder.GetInteger("Score", -1), c.expectedScore);
    EXPECT_EQ(StateNames(holder), c.expectedNames);
    // The attribute in the document has to follow the holder's index at once, without waiting for
    // a save.
    EXPECT_EQ(holder.Doc->GetTag(0)->FindAttribute("CurrentState")->Value(),
              std::to_string(c.expectedCurrent));
    EXPECT_EQ(FlushedLines(log), c.lines);
}

// Deleting the current state or one before it lowers the index by one; deleting a later one leaves
// it. With C current at index 2, removing A gives index 1, which is still C with 30. With B
// current at 1, removing B gives 0, which is A with 10. Removing the current A gives -1, which
// names no state. An unknown name changes nothing but the log.
INSTANTIATE_TEST_SUITE_P(
    PropertyHolderStates, PropertyHolderDelete,
    ::testing::Values(DeleteCase{"CurrentBMakesA", 1, "B", 0, 10, {"A", "C"}, {}},
                      // The values loaded last stay: those of A, before it was removed.
                      DeleteCase{"CurrentFirstLeavesNone",
                                 0,
                                 "A",
                                 -1,
                                 10,
                                 {"B", "C"},
                                 {W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState-1"),
                                  W("TZelPropertyHolder.LoadCurrentState Incorrect CurrentState-1")}},
                      DeleteCase{"BeforeCurrentKeepsIt", 2, "A", 1, 30, {"B", "C"}, {}},
                      DeleteCase{"AfterCurrent", 0, "C", 0, 10, {"A", "B"}, {}},
                      DeleteCase{"UnknownName",
                                 1,
                                 "X",
                                 1,
                                 20,
                                 {"A", "B", "C"},
                                 {W("TZelPropertyHolder.DeleteState (X) StateName not found")}}),
    [](const ::testing::TestParamInfo<DeleteCase>& testCase) { return std::string(testCase.param.label); });

TEST(PropertyHolderStates, SelectSavesTheValuesOfTheStateLeft) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, ThreeStates(0));
    holder.SetInteger("Score", 15, -1);
    // Leaving A writes its 15 into the document before the values of C are loaded, so going back
    // to index 0 below finds 15 and not the 10 of the file.
    holder.SelectStateByName("C");
    EXPECT_EQ(holder.CurrentState, 2);
    EXPECT_EQ(holder.GetInteger("Score", -1), 30);
    holder.SelectStateByIndex(0);
    EXPECT_EQ(holder.GetInteger("Score", -1), 15);
    EXPECT_EQ(holder.Doc->GetTag(0)->FindAttribute("CurrentState")->Value(), "0");

    // The valid indexes are 0 to 2. Neither the unknown name nor the index 3 moves the current
    // state, which is checked to be 0 below.
    holder.SelectStateByName("X");
    holder.SelectStateByIndex(3);
    EXPECT_EQ(holder.FindStateByIndex(1), "B");
    EXPECT_EQ(holder.FindStateByIndex(3), "");
    EXPECT_EQ(holder.FindStateByName("C"), 2);
    // State names are compared with regard to case. A failed search by name returns -1 without a
    // message, whereas FindStateByIndex logs a warning for a wrong index.
    EXPECT_EQ(holder.FindStateByName("c"), -1);
    EXPECT_EQ(holder.CurrentState, 0);
    EXPECT_EQ(log.Lines(), (Lines{W("TZelPropertyHolder.SelectStateByName (X)StateName not found"),
                                  W("TZelPropertyHolder.SelectStateByIndex (3) StateIndex not correct"),
                                  W("TZelPropertyHolder.FindStateByIndex (3) Index InCorrect")}));

    // Without a document the same calls do nothing or return "" and -1. Their warnings follow
    // those above in the same log, so the last two lines are compared.
    TZelPropertyHolder empty;
    empty.SelectStateByIndex(0);
    EXPECT_EQ(empty.FindStateByIndex(0), "");
    EXPECT_EQ(empty.FindStateByName("A"), -1);
    EXPECT_EQ(empty.CurrentState, -1);
    const Lines lines = log.Lines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{W("TZelPropertyHolder.SelectStateByIndex (0) Tag is nil"),
                     W("TZelPropertyHolder.FindStateByIndex (0) Tag is nil")}));
}

TEST(PropertyHolderStates, RenameKeepsTheNameBytes) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    LoadScores(holder, folder, ThreeStates(0));
    // "Bő" in UTF-8: its second byte 0x91 is a quotation mark in the 8-bit code page.
    const std::string newName = "B\xC5\x91";
    // The names pass through wide strings here, while the document holds bytes. The conversion
    // there and back must return the same bytes, or the renamed state could not be found by name
    // after a reload.
    holder.RenameStateByName(BytesToWide("B"), BytesToWide(newName));
    // Renaming a state that does not exist changes nothing and, unlike selecting or deleting one,
    // logs nothing.
    holder.RenameStateByName(BytesToWide("Nobody"), BytesToWide("X"));
    EXPECT_EQ(StateNames(holder), (std::vector<std::string>{"A", newName, "C"}));
    const std::string path = folder.Path("names.dat");
    holder.SaveToFile(path);
    EXPECT_NE(ReadWholeFileText(path).find("\t<State Name=\"B\xC5\x91\">" + CRLF), std::string::npos);
    TZelPropertyHolder reloaded;
    LoadScores(reloaded, folder, ReadWholeFileText(path));
    reloaded.SelectStateByName(newName);
    EXPECT_EQ(reloaded.GetInteger("Score", -1), 20);
    EXPECT_EQ(log.Lines(), Lines{});
}

// ---- defining properties and access by name ----

TEST(PropertyHolderDefine, AddPropertyRefusals) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    holder.AddProperty("Score", ptInteger, "1");
    holder.AddProperty("Score", ptString, "x");
    // 6 is no known property type. The refused entries take no place in the list, so "score" below
    // gets the index 1, right after "Score".
    holder.AddProperty("Odd", 6, "y");
    holder.AddProperty("score", ptString, "z");  // names are case-sensitive
    EXPECT_EQ(holder.Properties.size(), 2u);
    EXPECT_EQ(holder.IndexOfProperty("score"), 1);
    // Loading one state is enough to close the definition, even though that state has no element
    // for a property.
    holder.LoadFromFile(folder.Write(
        "one.dat", "<Root CurrentState=\"0\">" + CRLF + "\t<State Name=\"A\" />" + CRLF + "</Root>" + CRLF));
    holder.AddProperty("Late", ptInteger, "2");
    EXPECT_EQ(holder.IndexOfProperty("Late"), -1);
    EXPECT_EQ(
        log.Lines(),
        (Lines{W("TZelPropertyHolder.AddProperty (Score, 2, x) Unable to add property because propery with "
                 "such name already exists"),
               W("TZelPropertyHolder.AddProperty (Odd, 6, y) PropType not correct"),
               W("TZelPropertyHolder.AddProperty (Late, 0, 2) Unable to add property because states count "
                 "greater then zero")}));
}

TEST(PropertyHolderDefine, TemplateFileWarnings) {
    testing::CapturedLog log;
    TempFolder folder;
    TZelPropertyHolder holder;
    const std::string missing = folder.Path("missing.xml");
    EXPECT_FALSE(holder.SetByTemplateFromFile(missing));
    const std::string empty = folder.Write("empty.xml", "just text");
    // A template that exists but has no element still returns true, with a warning. Here false
    // stands for the missing file.
    EXPECT_TRUE(holder.SetByTemplateFromFile(empty));
    const std::string noLines = folder.Write(
        "lines.xml", "<T>" + CRLF + "\t<P Type=\"STRING_ARRAY\" Name=\"Lines\" Default=\"only\" />" + CRLF +
                         "</T>" + CRLF);
    // The Default attribute draws a warning for a text array, yet its text is taken as one line.
    // The text form of the array ends each line with CRLF, so "only" comes back with a line end.
    // It is property 0 because the first two templates added none.
    EXPECT_TRUE(holder.SetByTemplateFromFile(noLines));
    holder.SetDefault();
    EXPECT_EQ(holder.Properties.at(0)->GetValueAsString(), "only" + CRLF);
    EXPECT_EQ(log.Lines(),
              (Lines{W("TZelPropertyHolder.SetByTemplateFromFile (" + missing + ") File not Exist"),
                     W("TZelPropertyHolder.SetByTemplateFromFile (" + empty + ") Tag is nil"),
                     W("TZelPropertyHolder.SetByTemplateFromFile (" + noLines + ") Not default value!")}));
}

using testing::ArchiveOf;

TEST(PropertyHolderDefine, TemplateFromTheArchive) {
    TempFolder folder;
    const std::string lines =
        "<T>" + CRLF + "\t<P Type=\"STRING_ARRAY\" Name=\"Lines\" />" + CRLF + "</T>" + CRLF;
    TFileFolder archive(folder.Write(
        "game.zxc",
        ArchiveOf({{"AllKindsTemplate.xml", ReadWholeFileText(kFixtures + "AllKindsTemplate.xml")},
                   {"Lines.xml", lines},
                   {"Text.xml", "no element"}})));
    // Opened before the log is captured: the archive reports its header as it opens.
    testing::CapturedLog log;
    TZelPropertyHolder fromArchive;
    // The archive finds the entry without regard to case. The holder filled from the plain file
    // serves as the model, and names and defaults are compared property by property.
    fromArchive.SetByTemplateFromFileFolder(&archive, "ALLKINDSTEMPLATE.XML");
    TZelPropertyHolder fromFile;
    fromFile.SetByTemplateFromFile(kFixtures + "AllKindsTemplate.xml");
    ASSERT_EQ(fromArchive.Properties.size(), fromFile.Properties.size());
    for (std::size_t i = 0; i < fromFile.Properties.size(); ++i) {
        EXPECT_EQ(fromArchive.Properties[i]->Name, fromFile.Properties[i]->Name);
        EXPECT_EQ(fromArchive.Properties[i]->GetDefaultValueAsString(),
                  fromFile.Properties[i]->GetDefaultValueAsString());
    }
    EXPECT_EQ(log.Lines(), Lines{});

    TZelPropertyHolder other;
    other.SetByTemplateFromFileFolder(&archive, "Lines.xml");  // no "Not default value!" warning here
    EXPECT_EQ(other.IndexOfProperty("Lines"), 0);
    other.SetByTemplateFromFileFolder(&archive, "Nope.xml");
    other.SetByTemplateFromFileFolder(&archive, "Text.xml");
    // A null archive is reported as an error, where an unknown entry or one without an element
    // gives a warning. In none of these cases does the caller see an exception.
    other.SetByTemplateFromFileFolder(nullptr, "Lines.xml");
    EXPECT_EQ(log.Lines(),
              (Lines{W("TZelPropertyHolder.SetByTemplateFromFileFolder (.., Nope.xml) File not found"),
                     W("TZelPropertyHolder.SetByTemplateFromFileFolder (.., Text.xml) Tag is nil"),
                     E("TZelPropertyHolder.SetByTemplateFromFileFolder (.., Lines.xml)")}));
}

TEST(PropertyHolderAccess, ByNameAndUnknownNames) {
    testing::CapturedLog log;
    TZelPropertyHolder holder;
    holder.AddProperty("Copy_n", ptInteger, "3");
    holder.AddProperty("Title", ptString, "t");
    holder.AddProperty("Levels", ptIntegerArray, "1 2");
    holder.SetDefault();
    EXPECT_EQ(holder.GetInteger("Copy_n", -1), 3);
    holder.SetInteger("Copy_n", 4, -1);
    EXPECT_EQ(holder.GetInteger("Copy_n", -1), 4);
    EXPECT_EQ(holder.GetInteger("Title", -1), -1);  // a text property: -1 without a line
    holder.SetIntegerArray("Levels", {5, 6, 7});
    EXPECT_EQ(holder.GetIntegerArray("Levels"), (TIntegers{5, 6, 7}));
    // For an array the index counts from 0, so 2 picks the 7 out of 5, 6, 7.
    EXPECT_EQ(holder.GetInteger("Levels", 2), 7);
    EXPECT_EQ(log.Lines(), Lines{});

    // An unknown name is a warning, not a failure: the readers return -1, "" or an empty array,
    // and the writers return without effect on the known properties. Each message repeats the
    // call's arguments.
    EXPECT_EQ(holder.GetInteger("Nope", -1), -1);
    holder.SetInteger("Nope", 4, -1);
    holder.SetString("Nope", "v", 2);
    EXPECT_EQ(holder.GetString("Nope", -1), "");
    EXPECT_TRUE(holder.GetIntegerArray("Nope").empty());
    holder.SetIntegerArray("Nope", {1});
    EXPECT_EQ(log.Lines(), (Lines{W("TZelPropertyHolder.GetInteger (Nope, -1) Propery not found"),
                                  W("TZelPropertyHolder.SetInteger (Nope, 4, -1) Propery not found"),
                                  W("TZelPropertyHolder.SetString (Nope, v, 2) Propery not found"),
                                  W("TZelPropertyHolder.GetString (Nope, -1) Propery not found"),
                                  W("TZelPropertyHolder.GetIntegerArray (Nope) Propery not found"),
                                  W("TZelPropertyHolder.SetIntegerArray (Nope, ... ) Propery not found")}));
}

// ---- the holders as the shell hands them out ----

TEST(PropertyHolderShell, OptionsAndPlayersThroughTheShellServices) {
    TempFolder folder;
    testing::TFakeShellServices fake;
    fake.OptionsFile = folder.Path("options.cfg");
    IZelShellServices& shell = fake;
    TZelPropertyHolder& options = shell.OptionsHolder();
    options.AddProperty("Version", ptInteger, "2");
    options.AddProperty("Copy_n", ptInteger, "0");
    options.SetDefault();
    // On an empty holder the new state becomes the current one, so the value set next belongs to
    // it without a selection.
    options.AddState("Options");
    options.SetInteger("Copy_n", options.GetInteger("Copy_n", -1) + 1, -1);
    shell.SaveOptions();
    EXPECT_EQ(fake.SaveOptionsCalls, 1);

    // The defaults here differ from the stored values 2 and 1, so the checks below pass only if
    // the file was really written and read.
    TZelPropertyHolder stored;
    stored.AddProperty("Version", ptInteger, "0");
    stored.AddProperty("Copy_n", ptInteger, "0");
    stored.LoadFromFile(fake.OptionsFile);
    EXPECT_EQ(stored.GetInteger("Version", -1), 2);
    EXPECT_EQ(stored.GetInteger("Copy_n", -1), 1);

    // A player's element is read from the document once the state holds the current values.
    TZelPropertyHolder& players = shell.PlayerHolder();
    EXPECT_NE(&players, &options);
    players.AddProperty("Player_id", ptInteger, "0");
    players.SetDefault();
    players.AddState("Ann");
    players.SelectStateByName("Ann");
    players.SetInteger("Player_id", 4711, -1);
    // SetInteger changes the property and not the document. Without this call the element read
    // below would still hold the default 0.
    players.SaveCurrentState();
    const TZelXMLTag* state = players.Doc->GetTag(0)->GetTag(players.FindStateByName("Ann"));
    EXPECT_EQ(state->FindTag("Player_id")->Value(), "4711");
}

}  // namespace
}  // namespace zel
