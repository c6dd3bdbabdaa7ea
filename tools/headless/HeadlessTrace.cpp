#include "tools/headless/HeadlessTrace.h"

namespace zel::headless {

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
    if (at != std::string_view::npos && Line.substr(at, Line.find(' ', at) - at) == "spawn") ++spawned_;
    if (!out_) return;
    std::fwrite(Line.data(), 1, Line.size(), out_);
    std::fputc('\n', out_);
    // Interleaved with the commands' lines on standard output in the order they happen.
    std::fflush(out_);
}

}  // namespace zel::headless
