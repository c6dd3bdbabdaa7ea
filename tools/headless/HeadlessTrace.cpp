#include "tools/headless/HeadlessTrace.h"

#include <string>

namespace zel::headless {

namespace {

// The score rows of a closed choice, in the order the result counts them.
constexpr std::string_view kRows[4] = {"10", "5", "3", "0"};

}  // namespace

std::int64_t THeadlessTrace::ChoicesOfRow(int Row) const {
    for (int k = 0; k < 4; ++k)
        if (kRows[k] == std::to_string(Row)) return rows_[k];
    return 0;
}

THeadlessTrace::~THeadlessTrace() {
    if (owned_ && out_) std::fclose(out_);
}

bool THeadlessTrace::OpenFile(const std::string& Path) {
    std::FILE* file = std::fopen(Path.c_str(), "wb");
    if (!file) return false;
    if (owned_ && out_) std::fclose(out_);
    out_ = file;
    owned_ = true;
    return true;
}

void THeadlessTrace::TraceLine(std::string_view Line) {
    // "trace <ms> day-ms=<ms> <event> ...": the event is the fourth word.
    std::size_t at = 0;
    for (int word = 0; word < 3 && at != std::string_view::npos; ++word) {
        at = Line.find(' ', at);
        if (at != std::string_view::npos) ++at;
    }
    const std::string_view event =
        at == std::string_view::npos ? std::string_view() : Line.substr(at, Line.find(' ', at) - at);
    if (event == "spawn") ++spawned_;
    if (event == "select-ok") {
        ++choices_;
        const std::size_t row = Line.find(" row=");
        const std::string_view value = row == std::string_view::npos
                                           ? std::string_view()
                                           : Line.substr(row + 5, Line.find(' ', row + 5) - row - 5);
        for (int k = 0; k < 4; ++k)
            if (value == kRows[k]) ++rows_[k];
    }
    if (!out_) return;
    std::fwrite(Line.data(), 1, Line.size(), out_);
    std::fputc('\n', out_);
    // Interleaved with the commands' lines on standard output in the order they happen.
    std::fflush(out_);
}

}  // namespace zel::headless
