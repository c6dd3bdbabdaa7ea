#pragma once
// The global log: a set of log files, one of them the main log that receives every message.
// Message kinds: 0 plain, 1 error, 2 warning, 3 hint. A file writes a message only when its kind
// does not exceed the file's detail level; repeats are folded; each file has a header and a footer.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelProcessor.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

namespace zel {

class TZelLogEngine;

struct TLastMessage {
    std::string Text;
    int Kind = 0;
    std::int32_t RepeatCount = 0;
};

struct TConstant {
    std::string Name;
    std::string Value;
};

// Lines kept in memory in place of a log file: tests read them back; with Keep false they are
// dropped (fuzz targets, tools).
struct TLogLines {
    bool Keep = true;
    std::vector<std::string> Lines;
};

class TLogFile {
public:
    TLogFile(TZelLogEngine* Engine, const std::string& Path);

    void AddMessage(const std::string& Message, int Kind);
    void Close();

    std::string FileName;
    std::string FilePath;
    std::string Header;
    std::string Footer;
    std::string LinePrefix;
    std::string DateTimeFormat = "dddd  d-mmm-yyyy  hh:nn:ss";
    std::string TimeFormat = "hh:nn:ss:zzz";
    bool Rewrite = true;
    std::uint8_t DetalizationMode = 3;
    std::int32_t ErrorsCount = 0;
    std::int32_t WarningsCount = 0;
    std::int32_t HintsCount = 0;
    TLastMessage LastMessage;
    std::vector<TConstant> Constants;
    // Labels by kind: 1 error, 2 warning; kinds 0 and 3 have none.
    std::array<std::string, 4> Labels{"", "ERROR !!!", "Warning!", ""};
    static constexpr std::size_t MaxMessageLength = 1000;
    // When set, the lines go here and no file is touched.
    std::shared_ptr<TLogLines> Memory;

    // The template with its placeholders replaced.
    std::string Expand(const std::string& Text) const;

private:
    bool Prepare();
    void WriteLine(const std::string& Line);
    std::string ExpandPlaceholder(std::string_view Body) const;
    std::string FullPath() const { return FilePath + FileName; }

    struct TFileCloser {
        void operator()(std::FILE* File) const;
    };

    TZelLogEngine* engine_;
    // The open file: kept open from the first written line, each line flushed at once; dropped
    // after a failed write, so that the next line opens the file again.
    std::unique_ptr<std::FILE, TFileCloser> file_;
    bool opened_ = false;
    bool writing_ = false;
    bool reported_ = false;  // a file that could not be opened was reported on standard error
};

class TZelLogEngine {
public:
    // Gathers the system texts from the facts; the clock gives StartTick and the date.
    TZelLogEngine(const SystemFacts& Facts, IClock& Clock);
    ~TZelLogEngine();
    TZelLogEngine(const TZelLogEngine&) = delete;
    TZelLogEngine& operator=(const TZelLogEngine&) = delete;

    TLogFile* AddLogFile(const std::string& Path);
    TLogFile* FindLogFile(const std::string& Name) const;
    void AddToLog(const std::string& Message, int Kind, const std::string& FileName);
    void AddMessage(const std::string& Message);
    void AddError(const std::string& Message);
    void AddWarning(const std::string& Message);
    void AddHint(const std::string& Message);
    void CloseAll();
    void GetSysInfo(const SystemFacts& Facts);

    TLogFile* MainLog = nullptr;
    std::vector<std::unique_ptr<TLogFile>> Files;
    std::uint32_t StartTick = 0;
    std::string Processor;
    std::string TotalMemory;
    std::string OS;
    std::string FreeHDSpace;
    TCPUInfo CPUInfo;

    IClock& LogClock() const { return clock_; }

private:
    IClock& clock_;
};

// The one global log engine, created first and closed last by the program.
TZelLogEngine* GlobalLogEngine();
// Creates the global engine with "Log.txt" in programDir as its first file and main log.
TZelLogEngine& CreateGlobalLogEngine(const SystemFacts& Facts, IClock& Clock, const std::string& ProgramDir);
// Runs CloseAll and destroys the global engine.
void DestroyGlobalLogEngine();

// Shorthands for the main log of the global engine; nothing happens while there is none.
void LogMessage(const std::string& Message);
void LogError(const std::string& Message);
void LogWarning(const std::string& Message);
void LogHint(const std::string& Message);

}  // namespace zel
