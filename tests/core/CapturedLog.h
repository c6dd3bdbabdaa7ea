#pragma once
// For tests that check log lines: installs a global log engine whose main log lives in a fresh
// temporary folder, and reads back the lines written to it. Each line is the message kind's label
// ("ERROR !!!", "Warning!", nothing for hints and plain messages), a blank and the message.
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "platform/ZelSystem.h"
#include "tests/core/TempFolder.h"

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
        TZelLogEngine& engine = CreateGlobalLogEngine(SystemFacts{}, clock_, folder_.Dir().string());
        engine.MainLog->Header.clear();
        engine.MainLog->Footer.clear();
        engine.MainLog->LinePrefix = "%MessageType; ";
    }
    ~CapturedLog() { DestroyGlobalLogEngine(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Every line written so far (a repeat is written when the next different message arrives).
    std::vector<std::string> Lines() const {
        const std::string path = folder_.Path("Log.txt");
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
    TempFolder folder_;
};

}  // namespace zel::testing
