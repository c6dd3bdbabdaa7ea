/*
 * Writes messages to text log files held by an engine, one of which can be its main log. A message
 * passes from the Log functions through the engine to TLogFile::AddMessage, which counts it,
 * filters it by kind, folds repeats and sends the expanded line to WriteLine. Prepare has to run
 * first, as it opens the file on demand. Expand reads the file's counters and LastMessage, so
 * these must be up to date before a line is built. The engine supplies the clock and the system
 * texts, and its CloseAll adds the footers before the global engine goes away.
 */
#include "core/ZelLogEngine.h"

#include <sys/stat.h>
#include <algorithm>
#include <chrono>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

// A width in a placeholder never pads beyond this, so that a message cannot make a huge line.
constexpr std::size_t kMaxWidth = TLogFile::MaxMessageLength;

const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An error first appears as "(00:00:05:250) .ERROR !!! text"; after two repeats the folded line
// has "*2 ERROR !!!" in that place. The empty field between the two bars means that no width
// applies.
std::string LineTemplate() { return "(%TimeFromStart||hh:nn:ss:zzz;) %MessagesCount||*;%MessageType||.; "; }

// The "Log:" line fills the same 80 columns as the rules: 5 for its label, then widths of 5, 25
// and 45. At level 3 the text "[Errors, Warnings, Hints]" takes exactly 25.
std::string HeaderTemplate() {
    return std::string(80, '=') +
           "\r\n"
           "Log: %LogVersion|5;%DetalizationMode|25|[|];%DateTime|45;\r\n"
           "\r\n"
           "System Information:\r\n"
           "  Processor     : %Processor;\r\n"
           "  Total Memory  : %TotalMemory;\r\n"
           "  Free HD Space : %FreeHDSpace;\r\n"
           "  OS            : %OS;\r\n" +
           std::string(80, '-');
}

std::string FooterTemplate() {
    const std::string blanks(80, ' ');
    return std::string(80, '-') +
           "\r\n"
           "[ Errors : %ErrorsCount; ,  Warnings : %WarningsCount; ,  Hints : %HintsCount; ]\r\n" +
           blanks + "\r\n" + blanks + "\r\n" + blanks;
}

// Splits a native path at its last "/" into the folder (ending in "/") and the file name.
std::pair<std::string, std::string> SplitLogPath(const std::string& Path) {
    // The folder keeps its slash so that FullPath can simply join the parts: "logs/Log.txt" gives
    // "logs/" and "Log.txt". A bare name gets an empty folder, which makes it relative to the
    // current directory.
    const auto slash = Path.rfind('/');
    if (slash == std::string::npos) return {std::string(), Path};
    return {Path.substr(0, slash + 1), Path.substr(slash + 1)};
}

std::string LeftAligned(std::string Text, std::optional<std::size_t> Width) {
    if (!Width) return Text;
    // Adding a full width of blanks and then cutting covers both cases: at width 5 "1.50" gains
    // one blank, while a longer text loses its end.
    Text.append(*Width, ' ');
    Text.resize(*Width);
    return Text;
}

std::string RightAligned(const std::string& Text, std::optional<std::size_t> Width) {
    if (!Width) return Text;
    // The last Width characters are kept: at width 5 "42" gets three blanks in front, and at width
    // 3 "12345" becomes "345".
    const std::string padded = std::string(*Width, ' ') + Text;
    return padded.substr(padded.size() - *Width);
}

std::string Digits(int Value, std::size_t Count) {
    std::string text = IntToStr(Value);
    // Pads but does not cut: with a count of 2, 7 gives "07" and 123 stays "123". Negative values
    // are not padded.
    if (Value >= 0 && text.size() < Count) text.insert(0, Count - text.size(), '0');
    return text;
}

// A run of one or two letters gives the number, three the short name, more the long name.
std::string NumberOrName(int Value, std::size_t Count, const char* ShortName, const char* LongName) {
    if (Count <= 2) return Digits(Value, Count);
    return Count == 3 ? ShortName : LongName;
}

std::string LevelText(int Level) {
    switch (Level) {
        case 1:
            return "Errors";
        case 2:
            return "Errors, Warnings";
        case 3:
            return "Errors, Warnings, Hints";
        // Level 0 has no text, and neither has a level above 3, so the header then shows "[]".
        default:
            return {};
    }
}

// Date and time text after a pattern of letter runs: y, m, d, h, n (minutes), s, z (milliseconds);
// "m" right after an hour stands for the minutes; quoted parts are copied; names are English.
std::string FormatDateTime(std::string_view Format, const DateTime& T) {
    // Month and weekday index the name tables and are forced into range for that; a DayOfWeek of
    // -1 becomes 6, Saturday. A month printed as a number is not clamped.
    const int month = std::clamp(T.Month, 1, 12) - 1;
    const int weekday = ((T.DayOfWeek % 7) + 7) % 7;
    std::string out;
    char last = 0;
    std::size_t i = 0;
    while (i < Format.size()) {
        const char c = Format[i];
        if (c == '"' || c == '\'') {
            const auto close = Format.find(c, i + 1);
            // Without a closing quote, the rest of the pattern is copied as it stands.
            const auto stop = close == std::string_view::npos ? Format.size() : close;
            out.append(Format.substr(i + 1, stop - i - 1));
            i = close == std::string_view::npos ? Format.size() : close + 1;
            continue;
        }
        std::size_t count = 1;
        while (i + count < Format.size() && Format[i + count] == c) ++count;
        char token = AsciiUpper(c);
        // In "hh:mm" the colon leaves last at H, so "mm" gives the minutes. After that last is N,
        // and a further "m" means the month again.
        if (token == 'M' && last == 'H') token = 'N';
        switch (token) {
            case 'Y':
                // One or two letters give the last two digits of the year; three or more give the
                // whole year, padded to four digits.
                out += count <= 2 ? Digits(T.Year % 100, 2) : Digits(T.Year, 4);
                break;
            case 'M':
                out += NumberOrName(T.Month, count, kShortMonthNames[month], kLongMonthNames[month]);
                break;
            case 'D':
                out += NumberOrName(T.Day, count, kShortDayNames[weekday], kLongDayNames[weekday]);
                break;
            case 'H':
                out += Digits(T.Hour, std::min<std::size_t>(count, 2));
                break;
            case 'N':
                out += Digits(T.Minute, std::min<std::size_t>(count, 2));
                break;
            case 'S':
                out += Digits(T.Second, std::min<std::size_t>(count, 2));
                break;
            case 'Z':
                out += Digits(T.Millisecond, std::min<std::size_t>(count, 3));
                break;
            default:
                out.append(count, c);
                break;
        }
        if (token >= 'A' && token <= 'Z') last = token;
        i += count;
    }
    return out;
}

// An elapsed time as a time of day (the hours count modulo 24) on the day count after the
// zero date, 30 December 1899.
DateTime ElapsedAsTime(std::uint32_t Ms) {
    using namespace std::chrono;
    // For example, 90061001 ms is one day and 3661001 ms, which gives 31 December 1899, 01:01:01
    // and 1 ms. A 32-bit count holds at most 49 whole days.
    const sys_days day = sys_days{year{1899} / December / 30} + days{Ms / 86400000u};
    const year_month_day ymd{day};
    DateTime t;
    t.Year = static_cast<int>(ymd.year());
    t.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.DayOfWeek = static_cast<int>(weekday{day}.c_encoding());
    const std::uint32_t rest = Ms % 86400000u;
    t.Hour = static_cast<int>(rest / 3600000u);
    t.Minute = static_cast<int>(rest / 60000u % 60u);
    t.Second = static_cast<int>(rest / 1000u % 60u);
    t.Millisecond = static_cast<int>(rest % 1000u);
    return t;
}

// The open file lost its name: deleted, or its folder removed.
bool Vanished(std::FILE* File) {
    struct stat info {};
    // An open file can still be written after its name is gone, and the lines would be lost
    // without an error; a link count of 0 reveals this. A renamed file keeps its link and stays in
    // use.
    return fstat(fileno(File), &info) != 0 || info.st_nlink == 0;
}

// Whole megabytes, rounded down: 1572864 bytes give "1 Mb".
std::string MegabytesText(std::uint64_t Bytes) { return UIntToStr(Bytes / 1048576u) + " Mb"; }

std::string ProcessorText(const std::string& Brand, const TCPUInfo& Info) {
    std::string text(TrimBlanks(std::string_view(Brand).substr(0, 48)));
    if (Info.Features == 0) return text;
    static constexpr std::pair<TCPUFeature, const char*> kNames[] = {
        {TCPUFeature::MMX, "MMX "},   {TCPUFeature::SSE, "SSE "},      {TCPUFeature::SSE2, "SSE2 "},
        {TCPUFeature::MMX2, "MMX2 "}, {TCPUFeature::_3DNow, "3DNow "}, {TCPUFeature::_3DNow2, "3DNow2 "}};
    text += " (";
    for (const auto& [feature, name] : kNames)
        if (Info.Has(feature)) text += name;
    // The names carry a blank after them, so the last blank is trimmed before the bracket closes,
    // as in "(MMX SSE)".
    return std::string(TrimBlanks(text)) + ")";
}

// Made by CreateGlobalLogEngine and freed by DestroyGlobalLogEngine (the runtime scope calls both).
std::unique_ptr<TZelLogEngine> g_logEngine;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLogFile

TLogFile::TLogFile(TZelLogEngine* Engine, const std::string& Path)
    : Header(HeaderTemplate()), Footer(FooterTemplate()), LinePrefix(LineTemplate()), engine_(Engine) {
    std::tie(FilePath, FileName) = SplitLogPath(Path);
    auto systemText = [Engine](std::string TZelLogEngine::*Text) {
        return Engine ? Engine->*Text : std::string();
    };
    // The system texts are copied here, so the engine must have gathered them before it makes a
    // file. The entries with an empty value are worked out in ExpandPlaceholder, yet they must be
    // listed: a name not found in this table is treated as unknown and put back as text.
    Constants = {{"LogVersion", "1.50"},
                 {"Processor", systemText(&TZelLogEngine::Processor)},
                 {"TotalMemory", systemText(&TZelLogEngine::TotalMemory)},
                 {"OS", systemText(&TZelLogEngine::OS)},
                 {"FreeHDSpace", systemText(&TZelLogEngine::FreeHDSpace)},
                 {"DetalizationMode", ""},
                 {"DateTime", ""},
                 {"TimeFromStart", ""},
                 {"MessagesCount", ""},
                 {"MessageType", ""},
                 {"ErrorsCount", ""},
                 {"WarningsCount", ""},
                 {"HintsCount", ""}};
}

// The log is called from error handlers: it never passes a failure on, and writes no line about
// its own failures.
void TLogFile::AddMessage(const std::string& Message, int Kind) {
    Guarded(
        TGuardLevel::None,
        [&] {
            // Counting comes before the filter and the folding, so the footer totals include
            // messages that got no line of their own.
            if (Kind == 1) ++ErrorsCount;
            if (Kind == 2) ++WarningsCount;
            if (Kind == 3) ++HintsCount;
            std::string text = Message.size() > MaxMessageLength
                                   ? Message.substr(0, MaxMessageLength) + " - Message was cut!"
                                   : Message;
            // A message dropped here leaves LastMessage alone, so it does not interrupt a run of
            // repeats.
            if (Kind > DetalizationMode || (Memory && !Memory->Keep)) return;
            if (text == LastMessage.Text && Kind == LastMessage.Kind) {
                ++LastMessage.RepeatCount;
                return;
            }
            if (!Prepare()) return;
            // Expand takes the kind and repeat count from LastMessage, so the old run must be
            // written before LastMessage is replaced, and the new message stored before its own
            // line is built. A text sent three times and then a different one give a line at once,
            // a "*2" line, and the new line.
            if (LastMessage.RepeatCount > 0) WriteLine(Expand(LinePrefix + LastMessage.Text));
            LastMessage = {std::move(text), Kind, 0};
            WriteLine(Expand(LinePrefix + LastMessage.Text));
        },
        kNoLine);
}

void TLogFile::Close() {
    Guarded(
        TGuardLevel::None,
        [&] {
            // A log that was never begun gets no file just for a footer. Prepare runs again
            // because the file may have vanished or been dropped since the last line.
            if (!opened_ || !Prepare()) return;
            if (LastMessage.RepeatCount > 0) WriteLine(Expand(LinePrefix + LastMessage.Text));
            WriteLine(Expand(Footer));
            // opened_ stays set, so a later message appends to the file without a second header,
            // as long as the file still exists.
            file_.reset();
        },
        kNoLine);
}

void TLogFile::TFileCloser::operator()(std::FILE* File) const { std::fclose(File); }

// Opened once per run (emptied when Rewrite is set or the file is new) with the header as its first
// line; opened again, with a new header, when the file has vanished; appended to without a header
// after a failed write.
bool TLogFile::Prepare() {
    if (Memory) {
        if (!std::exchange(opened_, true)) WriteLine(Expand(Header));
        return true;
    }
    if (file_ && !Vanished(file_.get())) return true;
    file_.reset();
    const std::string path = FullPath();
    const bool exists = FileExists(path);
    const bool again = opened_ && exists;
    opened_ = true;
    // A file reopened in this run is appended to. On the first opening, Rewrite empties it; with
    // Rewrite off, an existing file keeps its old content and the new header follows it. The "e"
    // closes the descriptor when the process runs another program through exec.
    file_.reset(std::fopen(path.c_str(), again || !(Rewrite || !exists) ? "abe" : "wbe"));
    if (!file_) {
        // The failure goes to standard error because the log itself is not available. It is
        // reported once for this file, though later messages still try to open it.
        if (!std::exchange(reported_, true))
            std::fprintf(stderr, "The log file \"%s\" cannot be opened: %s\n", path.c_str(),
                         std::strerror(errno));
        return false;
    }
    // If this write fails, file_ is empty again and the caller's next WriteLine does nothing.
    if (!again) WriteLine(Expand(Header));
    return true;
}

// A failed write loses the line and drops the file; the guard is cleared all the same.
void TLogFile::WriteLine(const std::string& Line) {
    if (writing_) return;
    writing_ = true;
    if (Memory) {
        if (Memory->Keep) Memory->Lines.push_back(Line);
    } else if (file_) {
        std::FILE* f = file_.get();
        // Flushing line by line makes an error such as a full disk show up on the line it hits,
        // and hands the text to the system before a crash of the program could lose it.
        const bool written = std::fwrite(Line.data(), 1, Line.size(), f) == Line.size() &&
                             std::fwrite("\r\n", 1, 2, f) == 2 && std::fflush(f) == 0;
        if (!written) file_.reset();
    }
    writing_ = false;
}

std::string TLogFile::Expand(const std::string& Text) const {
    std::string out;
    out.reserve(Text.size());
    const std::string_view view(Text);
    std::size_t i = 0;
    while (i < view.size()) {
        const auto percent = view.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(view.substr(i));
            break;
        }
        // Plain text and replacements go straight to the output and are not scanned again, so a
        // percent sign inside a constant's value stays as it is.
        out.append(view.substr(i, percent - i));
        if (percent + 1 == view.size()) {
            out += '%';
            break;
        }
        const auto semicolon = view.find(';', percent + 1);
        // Without a semicolon the body runs to the end of the text. In "100% done" it is " done",
        // which is not a known name, so the text comes out unchanged.
        const auto stop = semicolon == std::string_view::npos ? view.size() : semicolon;
        out += ExpandPlaceholder(view.substr(percent + 1, stop - percent - 1));
        i = semicolon == std::string_view::npos ? view.size() : semicolon + 1;
    }
    return out;
}

std::string TLogFile::ExpandPlaceholder(std::string_view Body) const {
    std::string_view field[4];
    std::size_t pos = 0;
    // "DetalizationMode|25|[|]" splits into the name, the width 25, "[" and "]". Fields not given
    // stay empty, and whatever follows a fourth bar is ignored.
    for (auto& f : field) {
        const auto bar = Body.find('|', pos);
        f = Body.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
        if (bar == std::string_view::npos) break;
        pos = bar + 1;
    }
    const std::string_view name = field[0];
    const std::string third(field[2]);
    const std::string fourth(field[3]);
    if (name.empty()) return {};

    const auto constant =
        std::find_if(Constants.begin(), Constants.end(), [&](const TConstant& C) { return C.Name == name; });
    if (constant == Constants.end()) {
        std::string back = "%" + std::string(name);
        for (int k = 1; k < 4; ++k)
            if (!field[k].empty()) back += "|" + std::string(field[k]);
        return back;
    }

    // No width differs from width 0: without one the text keeps its own length, while 0 leaves an
    // aligned text empty. A width of 5000 is reduced to 1000 and a negative one is raised to 0.
    std::optional<std::size_t> width;
    if (!field[1].empty())
        if (const auto w = ParseInt32(field[1]))
            width = static_cast<std::size_t>(
                std::clamp<std::int32_t>(*w, 0, static_cast<std::int32_t>(kMaxWidth)));

    IClock& clock = engine_ ? engine_->LogClock() : Clock();
    const int lastKind = LastMessage.Kind;
    const std::int32_t repeats = LastMessage.RepeatCount;

    if (name == "LogVersion") return LeftAligned(constant->Value, width);
    if (name == "DetalizationMode") return LeftAligned(third + LevelText(DetalizationMode) + fourth, width);
    if (name == "DateTime")
        return RightAligned(FormatDateTime(third.empty() ? DateTimeFormat : third, clock.Now()), width);
    if (name == "TimeFromStart") {
        // Unsigned subtraction stays right when the tick counter wraps: a start of 4294967000 and
        // a reading of 704 give 1000 ms. Without an engine the count starts at tick 0.
        const std::uint32_t elapsed = clock.TickCount() - (engine_ ? engine_->StartTick : 0u);
        return RightAligned(FormatDateTime(third.empty() ? TimeFormat : third, ElapsedAsTime(elapsed)),
                            width);
    }
    if (name == "MessagesCount") {
        // The number appears from the second repeat on. With a width, its place is otherwise
        // filled with blanks so that the columns line up: "|3|x" gives "x", two blanks and "5" for
        // five repeats, and four blanks for none.
        if (repeats > 1) return third + RightAligned(IntToStr(repeats), width) + fourth;
        return width ? std::string(*width + third.size() + fourth.size(), ' ') : std::string();
    }
    if (name == "MessageType") {
        if (lastKind != 1 && lastKind != 2) return {};
        const std::string& label = Labels[static_cast<std::size_t>(lastKind)];
        // The third field marks the first line of a message; the folded line has blanks of the
        // same length there, which keeps the labels in one column.
        return repeats == 0 ? third + label : std::string(third.size(), ' ') + label;
    }
    if (name == "ErrorsCount") return RightAligned(IntToStr(ErrorsCount), width);
    if (name == "WarningsCount") return RightAligned(IntToStr(WarningsCount), width);
    if (name == "HintsCount") return RightAligned(IntToStr(HintsCount), width);
    // The system texts end here, as does an entry added to Constants under a new name; a width has
    // no effect on them.
    return constant->Value;
}

// ---------------------------------------------------------------------------------------------
// TZelLogEngine

TZelLogEngine::TZelLogEngine(const SystemFacts& Facts, IClock& Clock) : clock_(Clock) {
    // The zero point for TimeFromStart. The clock is kept by reference and must outlive the
    // engine.
    StartTick = clock_.TickCount();
    GetSysInfo(Facts);
}

// Destroying the files closes them but writes no footer or pending repeat line, so CloseAll has to
// come first.
TZelLogEngine::~TZelLogEngine() = default;

TLogFile* TZelLogEngine::AddLogFile(const std::string& Path) {
    const std::string name = SplitLogPath(Path).second;
    // Files are told apart by name alone: "a/Log.txt" and "b/Log.txt" count as the same log, and
    // the second call gets the first file with its old folder.
    if (TLogFile* existing = FindLogFile(name)) {
        AddWarning("TZelLogEngine.AddLogFile(" + name + ")" + " - Log file already exists!");
        return existing;
    }
    // The engine owns the file. The returned pointer stays valid while Files grows, because the
    // vector holds pointers and not the files themselves.
    Files.push_back(std::make_unique<TLogFile>(this, Path));
    return Files.back().get();
}

TLogFile* TZelLogEngine::FindLogFile(const std::string& Name) const {
    for (const auto& file : Files)
        if (file->FileName == Name) return file.get();
    return nullptr;
}

void TZelLogEngine::AddToLog(const std::string& Message, int Kind, const std::string& FileName) {
    // A message for an unknown name is dropped; it does not go to the main log instead.
    if (TLogFile* file = FindLogFile(FileName)) file->AddMessage(Message, Kind);
}

void TZelLogEngine::AddMessage(const std::string& Message) {
    // Kind 0 passes the filter at every detail level and raises none of the three counters.
    if (MainLog) MainLog->AddMessage(Message, 0);
}

void TZelLogEngine::AddError(const std::string& Message) {
    if (MainLog) MainLog->AddMessage(Message, 1);
}

void TZelLogEngine::AddWarning(const std::string& Message) {
    if (MainLog) MainLog->AddMessage(Message, 2);
}

void TZelLogEngine::AddHint(const std::string& Message) {
    if (MainLog) MainLog->AddMessage(Message, 3);
}

void TZelLogEngine::CloseAll() {
    for (const auto& file : Files) file->Close();
}

// What was gathered before a failure stays; nothing is reported.
void TZelLogEngine::GetSysInfo(const SystemFacts& Facts) {
    Guarded(
        TGuardLevel::None,
        [&] {
            // CPUInfo comes first because ProcessorText reads its features. Files that already
            // exist keep the texts they copied when they were made.
            CPUInfo = GetCPUInfo(Facts.Cpu, Facts.ProcessorCount);
            Processor = ProcessorText(Facts.Cpu.Brand, CPUInfo);
            TotalMemory = MegabytesText(Facts.TotalMemoryBytes);
            OS = Facts.OSText;
            FreeHDSpace = MegabytesText(Facts.FreeDiskBytes);
        },
        kNoLine);
}

// ---------------------------------------------------------------------------------------------
// The global engine

TZelLogEngine* GlobalLogEngine() { return g_logEngine.get(); }

TZelLogEngine& CreateGlobalLogEngine(const SystemFacts& Facts, IClock& Clock, const std::string& ProgramDir) {
    // The previous engine must write its footers and close its files before a new one can open the
    // same "Log.txt". Pointers to the old engine or its files end here.
    DestroyGlobalLogEngine();
    g_logEngine = std::make_unique<TZelLogEngine>(Facts, Clock);
    // No file is touched yet; "Log.txt" is opened when its first message is written.
    g_logEngine->MainLog = g_logEngine->AddLogFile(JoinPath(ProgramDir, "Log.txt"));
    return *g_logEngine;
}

void DestroyGlobalLogEngine() {
    if (!g_logEngine) return;
    // Runs while the engine is still alive, since the footers and last repeat lines are expanded
    // with its clock.
    g_logEngine->CloseAll();
    g_logEngine.reset();
}

void LogMessage(const std::string& Message) {
    if (g_logEngine) g_logEngine->AddMessage(Message);
}

void LogError(const std::string& Message) {
    if (g_logEngine) g_logEngine->AddError(Message);
}

void LogWarning(const std::string& Message) {
    if (g_logEngine) g_logEngine->AddWarning(Message);
}

void LogHint(const std::string& Message) {
    if (g_logEngine) g_logEngine->AddHint(Message);
}

}  // namespace zel
