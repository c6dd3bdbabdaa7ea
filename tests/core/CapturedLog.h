#pragma once
// For tests that check log lines: installs a global log engine whose main log lives in a fresh
// temporary folder, and reads back the lines written to it. Each line is the message kind's label
// ("ERROR !!!", "Warning!", nothing for hints and plain messages), a blank and the message.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileUtils.h"
#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

namespace zel::testing {

inline constexpr std::string_view kErrorLabel = "ERROR !!! ";
inline constexpr std::string_view kWarningLabel = "Warning! ";
// Messages without a label (hints and plain messages) begin with the blank alone.
inline constexpr std::string_view kHintLabel = " ";

// The lines that begin with the label, without it.
inline std::vector<std::string> LinesOfKind(const std::vector<std::string>& lines, std::string_view label) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(label, 0) == 0) out.push_back(line.substr(label.size()));
    return out;
}

class CapturedLog {
public:
    CapturedLog() {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("quenlow_captured_log_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        TZelLogEngine& engine = CreateGlobalLogEngine(SystemFacts{}, clock_, dir_.string());
        engine.MainLog->Header.clear();
        engine.MainLog->Footer.clear();
        engine.MainLog->LinePrefix = "%MessageType; ";
    }
    ~CapturedLog() {
        DestroyGlobalLogEngine();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Every line written so far (a repeat is written when the next different message arrives).
    std::vector<std::string> Lines() const {
        const std::string path = (dir_ / "Log.txt").string();
        std::vector<std::string> lines;
        if (!FileExists(path)) return lines;
        const std::string text = ReadWholeFileText(path);
        std::size_t start = 0;
        for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
            if (end > start) lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    std::vector<std::string> Errors() const { return LinesOfKind(Lines(), kErrorLabel); }
    std::vector<std::string> Warnings() const { return LinesOfKind(Lines(), kWarningLabel); }
    std::vector<std::string> Hints() const { return LinesOfKind(Lines(), kHintLabel); }

    const TLogFile& MainLog() const { return *GlobalLogEngine()->MainLog; }

private:
    FakeClock clock_{1000000};
    std::filesystem::path dir_;
};

}  // namespace zel::testing
