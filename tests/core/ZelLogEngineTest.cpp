/*
 * Runs the log engine against a fake clock and a fixed set of machine facts and compares the files
 * it writes with the exact text expected. The fixture makes an engine with one main log and moves
 * the clock on; the tests add messages, then read back the file, the counters or the folded
 * repeats. A log file comes into being with its first written message, header first, so settings
 * such as the detail level are changed before that. The last tests leave files aside and check how
 * processor facts become feature flags and header texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "core/ZelRuntime.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "platform/ZelSystem.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

const std::string kCRLF = "\r\n";

// The machine every test describes in its header.
SystemFacts TestFacts() {
    SystemFacts f;
    f.Cpu.Available = true;
    f.Cpu.Vendor = "GenuineIntel";
    f.Cpu.MaxLeaf = 10;
    f.Cpu.Signature = 0x6F6;
    f.Cpu.Features = (1u << 8) | (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26);
    f.Cpu.MaxExtendedLeaf = 0x80000008u;
    f.Cpu.Brand = "   Intel(R) Core(TM)2 CPU 6600  @ 2.40GHz";
    f.ProcessorCount = 2;
    // Both sizes carry a remainder below one megabyte, which the header drops: 2048 Mb and 10752
    // Mb.
    f.TotalMemoryBytes = 2048ull * 1048576 + 1048575;
    f.FreeDiskBytes = 10752ull * 1048576 + 7;
    f.OSText = "Linux 6.1.0-18-amd64 (x86_64)";
    return f;
}

// Monday 3 March 2008, 14:05:09.
const DateTime kNow{2008, 3, 3, 1, 14, 5, 9, 0};
const std::string kNowText = "Monday  3-Mar-2008  14:05:09";

// The line is 80 characters long: 35 up to the closing bracket, 17 blanks and 28 for the date and
// time.
const std::string kLevel3Line = "Log: 1.50 [Errors, Warnings, Hints]" + std::string(17, ' ') + kNowText;
// The bracketed list fills 25 characters whatever the level, here 18 and 7 blanks, so the date
// keeps its place.
const std::string kLevel2Line = "Log: 1.50 [Errors, Warnings]       " + std::string(17, ' ') + kNowText;

std::string Header(const std::string& secondLine) {
    return std::string(80, '=') + kCRLF + secondLine + kCRLF + kCRLF + "System Information:" + kCRLF +
           "  Processor     : Intel(R) Core(TM)2 CPU 6600  @ 2.40GHz (MMX SSE SSE2)" + kCRLF +
           "  Total Memory  : 2048 Mb" + kCRLF + "  Free HD Space : 10752 Mb" + kCRLF +
           "  OS            : Linux 6.1.0-18-amd64 (x86_64)" + kCRLF + std::string(80, '-') + kCRLF;
}

// The counts take in messages that folding or the level kept out of the file, so they can exceed
// the number of lines above.
std::string Footer(int errors, int warnings, int hints) {
    const std::string blankLine = std::string(80, ' ') + kCRLF;
    return std::string(80, '-') + kCRLF + "[ Errors : " + std::to_string(errors) +
           " ,  Warnings : " + std::to_string(warnings) + " ,  Hints : " + std::to_string(hints) + " ]" +
           kCRLF + blankLine + blankLine + blankLine;
}

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override { clock_.SetNow(kNow); }

    // An engine whose main log is dir/name; the clock then stands at 1 min 5.123 s after the start.
    TLogFile* Start(const std::string& name = "Log.txt") {
        // The engine takes its start time here, so the clock must move only afterwards for the
        // 65123 ms to count.
        engine_ = std::make_unique<TZelLogEngine>(TestFacts(), clock_);
        engine_->MainLog = engine_->AddLogFile(Path(name));
        clock_.Advance(65123);
        return engine_->MainLog;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Read(const std::string& name) const {
        return FileExists(Path(name)) ? ReadWholeFileText(Path(name)) : "<no file>";
    }

    testing::TempFolder folder_;
    // Taken from folder_, which must therefore be declared above it. engine_ comes last and so is
    // destroyed before the clock it was given.
    fs::path dir_ = folder_.Dir();
    TFakeClock clock_{1000000};
    std::unique_ptr<TZelLogEngine> engine_;
};

using LogFolding = LogFixture;
using LogLevels = LogFixture;
using LogCut = LogFixture;
using LogTemplates = LogFixture;
using LogHeader = LogFixture;
using LogMend = LogFixture;
using LogEngine = LogFixture;
using LogGlobal = LogFixture;
using LogSysInfo = LogFixture;

TEST_F(LogFolding, ThreeErrorsThenWarning) {
    Start();
    // Only the first error is written at once; the two repeats are held back and counted.
    for (int i = 0; i < 3; ++i) engine_->AddError("Cannot open \"a.png\"");
    // The held repeats come out as one "*2" line when another message arrives, so they bear that
    // moment's time, 1:07.123, not their own.
    clock_.Advance(2000);
    engine_->AddWarning("Sound does not exists");
    engine_->CloseAll();
    EXPECT_EQ(Read("Log.txt"), Header(kLevel3Line) +
                                   "(00:01:05:123) .ERROR !!! Cannot open \"a.png\"\r\n"
                                   "(00:01:07:123) *2 ERROR !!! Cannot open \"a.png\"\r\n"
                                   "(00:01:07:123) .Warning! Sound does not exists\r\n" +
                                   Footer(3, 1, 0));
}

TEST_F(LogFolding, TwoRepeatsKindsAndPendingRepeatAtClose) {
    Start();
    engine_->AddError("X");
    // A single repeat is written without a count; a blank in place of the leading dot marks it.
    engine_->AddError("X");
    engine_->AddWarning("X");  // same text, other kind: not folded
    engine_->AddMessage("Y");
    // One hint is written and three wait. No other message follows, so CloseAll has to write the
    // "*3" line; the footer still counts four.
    for (int i = 0; i < 4; ++i) engine_->AddHint("Load - Start");
    EXPECT_EQ(engine_->MainLog->LastMessage.RepeatCount, 3);
    engine_->CloseAll();
    EXPECT_EQ(Read("Log.txt"), Header(kLevel3Line) +
                                   "(00:01:05:123) .ERROR !!! X\r\n"
                                   "(00:01:05:123)  ERROR !!! X\r\n"
                                   "(00:01:05:123) .Warning! X\r\n"
                                   "(00:01:05:123)  Y\r\n"
                                   "(00:01:05:123)  Load - Start\r\n"
                                   "(00:01:05:123) *3 Load - Start\r\n" +
                                   Footer(2, 1, 4));
}

TEST_F(LogLevels, HintCountedButNotWrittenAtLevelTwo) {
    // Set before the first message, because the header names the level in force when the file is
    // made.
    Start()->DetalizationMode = 2;
    engine_->AddHint("Load - Start");
    engine_->AddError("E");
    engine_->AddHint("Load - Done");
    engine_->CloseAll();
    EXPECT_EQ(Read("Log.txt"), Header(kLevel2Line) + "(00:01:05:123) .ERROR !!! E\r\n" + Footer(1, 0, 2));
}

TEST_F(LogLevels, LevelZeroCountsEverythingAndCreatesNoFile) {
    TLogFile* log = Start();
    log->DetalizationMode = 0;
    engine_->AddError("E");
    engine_->AddWarning("W");
    engine_->AddHint("H");
    engine_->AddHint("H2");
    engine_->CloseAll();
    // Not even a header or footer appears: CloseAll leaves a log that wrote nothing without a
    // file.
    EXPECT_FALSE(fs::exists(Path("Log.txt")));
    EXPECT_EQ(log->ErrorsCount, 1);
    EXPECT_EQ(log->WarningsCount, 1);
    EXPECT_EQ(log->HintsCount, 2);
    // A plain message is of kind 0, which does not exceed level 0.
    engine_->AddMessage("M");
    EXPECT_EQ(Read("Log.txt"),
              Header("Log: 1.50 []" + std::string(23 + 17, ' ') + kNowText) + "(00:01:05:123)  M\r\n");
}

TEST_F(LogCut, LongMessagesAreCutAfterAThousandCharacters) {
    Start();
    const std::string exact = std::string(999, 'a') + "z";
    const std::string longer = std::string(1000, 'b') + "z";
    engine_->AddError(exact);
    engine_->AddError(longer);
    // Folding compares the cut text.
    engine_->AddError(std::string(1000, 'b') + "y");
    // Both long texts share their first 1000 characters, so the third message counts as a repeat
    // of the second; it is still held back when the file is read.
    EXPECT_EQ(engine_->MainLog->LastMessage.RepeatCount, 1);
    EXPECT_EQ(Read("Log.txt"), Header(kLevel3Line) + "(00:01:05:123) .ERROR !!! " + exact + kCRLF +
                                   "(00:01:05:123) .ERROR !!! " + std::string(1000, 'b') +
                                   " - Message was cut!" + kCRLF);
}

TEST_F(LogTemplates, Placeholders) {
    TLogFile* log = Start();
    // Start() has already moved the clock by 65123 ms, so that is taken off. %TimeFromStart shows
    // 01 for the 25 hours, since whole days are left out.
    clock_.Advance(90123004 - 65123);  // 25 h 2 min 3.004 s after the start
    // A placeholder has the form %Name|length|options and ends at a semicolon. An unknown name
    // stays as text but loses the semicolon and an empty length field. A length pads or cuts:
    // "1.50" becomes "1.50  " at 6 and "1." at 2, while counts are padded on the left, and dates
    // and times keep their last characters, so "2008-03-03" at 5 gives "03-03". %Processor ignores
    // its length. Without repeats %MessagesCount gives nothing, or, once a length is set, blanks
    // for it and both marks: 3 + 2 = 5.
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"%Unknown|7|x;", "%Unknown|7|x"},
        {"%Unknown||x|y;!", "%Unknown|x|y!"},
        {"%Unknown", "%Unknown"},
        {"a%;b%|5;c", "abc"},
        {"100%", "100%"},
        {"50% done", "50% done"},
        {"%LogVersion;|%LogVersion|6;|%LogVersion|2;", "1.50|1.50  |1."},
        {"%DetalizationMode||<|>;", "<Errors, Warnings, Hints>"},
        {"%DetalizationMode|9|<;", "<Errors, "},
        {"%DateTime;", kNowText},
        {"%DateTime||ddd d mmmm yy;", "Mon 3 March 08"},
        {"%DateTime|5|yyyy-mm-dd;", "03-03"},
        {"%DateTime||hh:mm;", "14:05"},
        {"%TimeFromStart;", "01:02:03:004"},
        {"%TimeFromStart|4|h:n:s:z;", ":3:4"},
        {"%ErrorsCount|3;/%WarningsCount;/%HintsCount;", "  0/0/0"},
        {"%MessagesCount;%MessageType||.;", ""},
        {"%MessagesCount|3|*|x;", "     "},
        {"%Processor|3;", "Intel(R) Core(TM)2 CPU 6600  @ 2.40GHz (MMX SSE SSE2)"},
        {"%TotalMemory;/%FreeHDSpace;/%OS;", "2048 Mb/10752 Mb/Linux 6.1.0-18-amd64 (x86_64)"},
    };
    for (const auto& c : cases) EXPECT_EQ(log->Expand(c.text), c.expanded) << c.text;

    // The values are text, kind and repeats. Five repeats show as "[   5]", and the dot asked for
    // in %MessageType gives way to a blank, as it marks only a first occurrence.
    log->LastMessage = {"x", 1, 5};
    EXPECT_EQ(log->Expand("%MessagesCount|4|[|];%MessageType||.;"), "[   5] ERROR !!!");
    // One repeat shows no number: 4 + 2 blanks stand for the count and its brackets and one more
    // for the dot, 7 in all.
    log->LastMessage = {"x", 2, 1};
    EXPECT_EQ(log->Expand("%MessagesCount|4|[|];%MessageType||.;"), std::string(7, ' ') + "Warning!");
    log->LastMessage = {"x", 2, 0};
    EXPECT_EQ(log->Expand("%MessageType||.;"), ".Warning!");
}

TEST_F(LogTemplates, PlaceholdersInsideMessages) {
    Start();
    engine_->AddHint("Started %DateTime;");
    engine_->AddHint("Loaded 100%");
    engine_->AddHint("Name %Who|3; here");
    EXPECT_EQ(Read("Log.txt"), Header(kLevel3Line) + "(00:01:05:123)  Started " + kNowText + kCRLF +
                                   "(00:01:05:123)  Loaded 100%\r\n"
                                   "(00:01:05:123)  Name %Who|3 here\r\n");
}

TEST_F(LogHeader, SecondLineIsEightyCharacters) {
    Start()->DetalizationMode = 2;
    engine_->AddError("E");
    const std::string text = Read("Log.txt");
    const auto first = text.find(kCRLF);
    const std::string second = text.substr(first + 2, text.find(kCRLF, first + 2) - first - 2);
    EXPECT_EQ(second.size(), 80u);
    EXPECT_EQ(second, kLevel2Line);
}

TEST_F(LogHeader, DeletedFileIsCreatedAgainWithHeader) {
    Start();
    engine_->AddError("A");
    ASSERT_TRUE(fs::remove(Path("Log.txt")));
    clock_.Advance(1000);
    // Date and tick are set apart: the header takes the new date, 29 characters with 16 blanks
    // before it, while the message time runs on from the start, 1:05.123 plus 1 s.
    clock_.SetNow(DateTime{2009, 12, 25, 5, 8, 0, 30, 0});
    engine_->AddError("B");
    EXPECT_EQ(Read("Log.txt"), Header("Log: 1.50 [Errors, Warnings, Hints]" + std::string(16, ' ') +
                                      "Friday  25-Dec-2009  08:00:30") +
                                   "(00:01:06:123) .ERROR !!! B\r\n");
}

TEST_F(LogHeader, RewriteDecidesWhetherAnOldFileIsKept) {
    for (const bool rewrite : {true, false}) {
        WriteWholeFile(Path("Log.txt"), "old run\r\n");
        // The choice takes effect when the first message opens the file, so it is set before. Kept
        // text stays in front and the header follows it.
        Start()->Rewrite = rewrite;
        engine_->AddError("E");
        EXPECT_EQ(Read("Log.txt"),
                  (rewrite ? "" : "old run\r\n") + Header(kLevel3Line) + "(00:01:05:123) .ERROR !!! E\r\n")
            << rewrite;
        clock_.SetTick(1000000);
    }
}

TEST_F(LogMend, FolderThatVanishesAndReturns) {
    fs::create_directories(dir_ / "sub");
    Start("sub/Log.txt");
    engine_->AddError("A");
    fs::remove_all(dir_ / "sub");
    // The engine does not make the folder again and does not keep the message for a later try; C
    // then starts a new file with a header.
    engine_->AddError("B");  // lost
    fs::create_directories(dir_ / "sub");
    engine_->AddError("C");
    EXPECT_EQ(Read("sub/Log.txt"), Header(kLevel3Line) + "(00:01:05:123) .ERROR !!! C\r\n");
}

TEST_F(LogMend, FailedWriteDoesNotSilenceTheFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    fs::create_symlink("/dev/full", dir_ / "Log.txt");
    Start();
    // The failed write must not leave the log marked as begun or broken: B, sent once the link
    // points elsewhere, still gets a full header in front.
    engine_->AddError("A");  // every write fails: the disk is full
    fs::remove(dir_ / "Log.txt");
    fs::create_symlink(dir_ / "real.txt", dir_ / "Log.txt");
    engine_->AddError("B");
    EXPECT_EQ(Read("real.txt"), Header(kLevel3Line) + "(00:01:05:123) .ERROR !!! B\r\n");
}

TEST_F(LogMend, FileThatCannotBeOpenedIsReportedOnce) {
    fs::create_directories(dir_ / "Log.txt");  // a folder where the file should be
    Start();
    ::testing::internal::CaptureStderr();
    engine_->AddError("A");
    engine_->AddError("B");
    const std::string report = ::testing::internal::GetCapturedStderr();
    const std::string line = "The log file \"" + Path("Log.txt") + "\" cannot be opened: ";
    // The report has to start with this line, and the search from position 1 must find no second
    // one, though two messages failed.
    EXPECT_EQ(report.find(line), 0u) << report;
    EXPECT_EQ(report.find(line, 1), std::string::npos) << report;
    EXPECT_EQ(engine_->MainLog->ErrorsCount, 2);
}

TEST_F(LogEngine, RegistrationLookupAndRouting) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    TLogFile* main = Start("a/Log.txt");
    EXPECT_EQ(main->FilePath, (dir_ / "a").string() + "/");
    EXPECT_EQ(main->FileName, "Log.txt");
    // Files are told apart by name alone, without the folder. A second Log.txt gives back the
    // first log, adds none to Files and puts a warning in the main log.
    EXPECT_EQ(engine_->AddLogFile(Path("b/Log.txt")), main);
    ASSERT_EQ(engine_->Files.size(), 1u);
    EXPECT_EQ(engine_->FindLogFile("log.txt"), nullptr);

    TLogFile* other = engine_->AddLogFile(Path("b/Other.log"));
    EXPECT_EQ(engine_->FindLogFile("Other.log"), other);
    engine_->AddToLog("to other", 2, "Other.log");
    // An unregistered name drops the message; it does not fall back to the main log.
    engine_->AddToLog("to nobody", 1, "Missing.log");
    EXPECT_EQ(
        Read("a/Log.txt"),
        Header(kLevel3Line) +
            "(00:01:05:123) .Warning! TZelLogEngine.AddLogFile(Log.txt) - Log file already exists!\r\n");
    EXPECT_EQ(Read("b/Other.log"), Header(kLevel3Line) + "(00:01:05:123) .Warning! to other\r\n");
}

TEST_F(LogEngine, NothingIsWrittenWithoutMainLog) {
    TLogFile* log = Start();
    // Without a main log the messages are not even counted, although the file stays registered.
    engine_->MainLog = nullptr;
    engine_->AddError("E");
    engine_->AddHint("H");
    engine_->CloseAll();
    EXPECT_FALSE(fs::exists(Path("Log.txt")));
    EXPECT_EQ(log->ErrorsCount + log->HintsCount, 0);
}

TEST_F(LogGlobal, LogTxtExistsOnlyWhenSomethingCameBeforeTheSwitch) {
    fs::create_directories(dir_ / "user");
    for (const bool early : {false, true}) {
        clock_.SetTick(1000000);
        {
            // The runtime lives in a block of its own, since its end writes the footers and takes
            // the global engine away.
            const TZelCoreRuntime runtime(
                TZelRuntimeSetup{.Facts = TestFacts(), .Clock = &clock_, .LogDir = dir_.string()});
            TZelLogEngine& log = runtime.Log();
            ASSERT_EQ(GlobalLogEngine(), &log);
            EXPECT_EQ(log.MainLog->FilePath + log.MainLog->FileName, Path("Log.txt"));
            clock_.Advance(65123);
            if (early) LogWarning("Early");
            // The former main log stays registered, so it still gets its footer at the end, but
            // only if "Early" made the file.
            log.MainLog = log.AddLogFile(Path("user/Quenlow.log"));
            log.MainLog->DetalizationMode = 2;
            LogHint("Hidden");
            LogError("Late");
        }
        EXPECT_EQ(GlobalLogEngine(), nullptr);
        LogError("after the end");  // dropped
        EXPECT_EQ(Read("Log.txt"),
                  early ? Header(kLevel3Line) + "(00:01:05:123) .Warning! Early\r\n" + Footer(0, 1, 0)
                        : "<no file>");
        // In the second round the first round's file is still there, yet only the new text is
        // expected: a log is rewritten by default.
        EXPECT_EQ(Read("user/Quenlow.log"),
                  Header(kLevel2Line) + "(00:01:05:123) .ERROR !!! Late\r\n" + Footer(1, 0, 1));
    }
}

TEST_F(LogSysInfo, ProcessorRecord) {
    CpuIdFacts none;
    none.Signature = 0x6F6;
    // All bits are set to show that they are ignored while Available is not; the processor count
    // comes from the other argument and is kept.
    none.Features = ~0u;
    const TCPUInfo n = GetCPUInfo(none, 4);
    EXPECT_EQ(n.Vendor, "N/A");
    EXPECT_EQ(n.Features, 0u);
    EXPECT_EQ(n.Family, 0);
    EXPECT_EQ(n.ProcessorCount, 4);

    CpuIdFacts leaf0 = none;
    leaf0.Available = true;
    leaf0.Vendor = "AuthenticAMD";
    // Leaf 0 gives only the vendor; signature and features belong to leaf 1 and are not used when
    // MaxLeaf is below it.
    leaf0.MaxLeaf = 0;
    const TCPUInfo z = GetCPUInfo(leaf0, 1);
    EXPECT_EQ(z.Vendor, "AuthenticAMD");
    EXPECT_EQ(z.Features, 0u);
    EXPECT_EQ(z.Family, 0);

    CpuIdFacts full = leaf0;
    full.MaxLeaf = 1;
    // Bits 8 to 11 are the family, F, and bits 4 to 7 the model, 4.
    full.Signature = 0xF4A;
    full.Features = (1u << 8) | (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26);
    full.MaxExtendedLeaf = 0x80000000u;  // no extended feature leaf
    full.ExtendedFeatures = ~0u;
    const TCPUInfo s = GetCPUInfo(full, 1);
    EXPECT_EQ(s.Family, 0xF);
    EXPECT_EQ(s.Model, 4);
    for (auto f :
         {TCPUFeature::CX8, TCPUFeature::CMOV, TCPUFeature::MMX, TCPUFeature::SSE, TCPUFeature::SSE2})
        EXPECT_TRUE(s.Has(f));
    for (auto f : {TCPUFeature::MMX2, TCPUFeature::_3DNow, TCPUFeature::_3DNow2}) EXPECT_FALSE(s.Has(f));

    full.Features = 0;
    full.MaxExtendedLeaf = 0x80000001u;
    full.ExtendedFeatures = (1u << 22) | (1u << 30) | (1u << 31);
    const TCPUInfo e = GetCPUInfo(full, 1);
    // Features is numbered by TCPUFeature, not by the processor's own bits 22, 31 and 30.
    EXPECT_EQ(e.Features, (1u << static_cast<unsigned>(TCPUFeature::MMX2)) |
                              (1u << static_cast<unsigned>(TCPUFeature::_3DNow)) |
                              (1u << static_cast<unsigned>(TCPUFeature::_3DNow2)));
}

// SSSE3 from leaf 1; AVX2 only with leaf 7's bit, the AVX bit and the vector state saved by the system.
TEST_F(LogSysInfo, NewerVectorFeatures) {
    struct Case {
        std::uint32_t maxLeaf, features2, leaf7;
        bool state, ssse3, avx2;
    };
    const std::uint32_t ssse3 = 1u << 9, avx = 1u << 28, avx2 = 1u << 5;
    // The first two cases have AVX2, with and without SSSE3. The next four each take away one
    // condition for it: the AVX bit, the saved state, leaf 7 within MaxLeaf, leaf 7's own bit.
    // With MaxLeaf 0 even SSSE3 is gone, since leaf 1 is out of reach.
    for (const Case c :
         {Case{7, ssse3 | avx, avx2, true, true, true}, Case{7, avx, avx2, true, false, true},
          Case{7, ssse3, avx2, true, true, false}, Case{7, ssse3 | avx, avx2, false, true, false},
          Case{6, ssse3 | avx, avx2, true, true, false}, Case{7, ssse3 | avx, 0, true, true, false},
          Case{0, ssse3 | avx, avx2, true, false, false}}) {
        CpuIdFacts cpu;
        cpu.Available = true;
        cpu.MaxLeaf = c.maxLeaf;
        cpu.Features2 = c.features2;
        cpu.Leaf7Features = c.leaf7;
        cpu.AvxStateEnabled = c.state;
        const TCPUInfo info = GetCPUInfo(cpu, 1);
        EXPECT_EQ(info.Has(TCPUFeature::SSSE3), c.ssse3) << c.maxLeaf << " " << c.features2 << " " << c.state;
        EXPECT_EQ(info.Has(TCPUFeature::AVX2), c.avx2) << c.maxLeaf << " " << c.features2 << " " << c.state;
    }
}

TEST_F(LogSysInfo, SystemTexts) {
    const std::uint32_t mmxSseSse2 = (1u << 23) | (1u << 25) | (1u << 26);
    // Blanks around the brand go, a blank sets off the list only after a brand, and with no
    // features there are no brackets.
    const struct {
        std::string brand;
        std::uint32_t features;
        std::uint32_t extended;
        std::string text;
    } cases[] = {
        {"  Intel(R) Pentium(R) 4 CPU 3.00GHz ", mmxSseSse2, 0,
         "Intel(R) Pentium(R) 4 CPU 3.00GHz (MMX SSE SSE2)"},
        {"", 0, 1u << 31, "(3DNow)"},
        {"AMD Athlon", mmxSseSse2, (1u << 22) | (1u << 30) | (1u << 31),
         "AMD Athlon (MMX SSE SSE2 MMX2 3DNow 3DNow2)"},
        {"  Plain  ", 0, 0, "Plain"},
        {"Old", 1u << 8, 0, "Old ()"},  // a feature without a name still opens the list
    };
    for (const auto& c : cases) {
        SystemFacts facts;
        facts.Cpu.Available = true;
        facts.Cpu.MaxLeaf = 1;
        facts.Cpu.Features = c.features;
        facts.Cpu.MaxExtendedLeaf = 0x80000001u;
        facts.Cpu.ExtendedFeatures = c.extended;
        facts.Cpu.Brand = c.brand;
        facts.ProcessorCount = 8;
        facts.TotalMemoryBytes = 3ull * 1048576 + 1048575;
        facts.FreeDiskBytes = 1048575;
        facts.OSText = "Linux 6.1.0 (x86_64)";
        // The texts are made in the constructor, so no log file has to be added first.
        const TZelLogEngine log(facts, clock_);
        EXPECT_EQ(log.Processor, c.text) << c.brand;
        EXPECT_EQ(log.TotalMemory, "3 Mb");
        EXPECT_EQ(log.FreeHDSpace, "0 Mb");
        EXPECT_EQ(log.OS, "Linux 6.1.0 (x86_64)");
        EXPECT_EQ(log.CPUInfo.ProcessorCount, 8);
    }
}

}  // namespace
}  // namespace zel
