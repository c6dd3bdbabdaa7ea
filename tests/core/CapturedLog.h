#pragma once
// For tests that check log lines: a runtime scope whose main log keeps its lines in memory, and
// reads them back. Each line is the message kind's label
// ("ERROR !!!", "Warning!", nothing for hints and plain messages), a blank and the message.
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelLogEngine.h"
#include "core/ZelRuntime.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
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

// The runtime scope of the given layer with its main log in memory, read back line by line.
template <class TRuntime>
class TCapturedLogIn {
public:
    TCapturedLogIn() : runtime_(Setup(clock_)) {
        TLogFile& main = *runtime_.Log().MainLog;
        main.Header.clear();
        main.Footer.clear();
        main.LinePrefix = "%MessageType; ";
    }
    TCapturedLogIn(const TCapturedLogIn&) = delete;
    TCapturedLogIn& operator=(const TCapturedLogIn&) = delete;

    // Every line written so far (a repeat is written when the next different message arrives).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& written : runtime_.LogLines()) {
            for (std::size_t start = 0; start < written.size();) {
                std::size_t end = written.find("\r\n", start);
                if (end == std::string::npos) end = written.size();
                if (end > start) lines.push_back(written.substr(start, end - start));
                start = end + 2;
            }
        }
        return lines;
    }

    std::vector<std::string> Errors() const { return LinesOfKind(Lines(), kErrorLabel); }
    std::vector<std::string> Warnings() const { return LinesOfKind(Lines(), kWarningLabel); }
    std::vector<std::string> Hints() const { return LinesOfKind(Lines(), kHintLabel); }

    const TLogFile& MainLog() const { return *runtime_.Log().MainLog; }
    TRuntime& Runtime() { return runtime_; }

private:
    static TZelRuntimeSetup Setup(TFakeClock& Clock) {
        TZelRuntimeSetup setup;
        setup.Clock = &Clock;
        setup.Log = TRuntimeLog::Memory;
        return setup;
    }

    TFakeClock clock_{1000000};
    TRuntime runtime_;
};

using CapturedLog = TCapturedLogIn<TZelCoreRuntime>;

}  // namespace zel::testing
