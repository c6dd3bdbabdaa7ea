#include "tools/headless/HeadlessTrace.h"

#include <string>
#include <utility>

namespace zel::headless {

namespace {

// Events also counted by the value of one field: "pay:happy", "combo:2".
constexpr std::pair<std::string_view, std::string_view> kCountedFields[]{{"pay", "mood"}, {"combo", "size"}};

}  // namespace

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

std::int64_t THeadlessTrace::Count(std::string_view Event) const {
    const auto found = counts_.find(Event);
    return found == counts_.end() ? 0 : found->second;
}

void THeadlessTrace::TraceLine(std::string_view Line) {
    // "trace <ms> day-ms=<ms> <event> ...": the event is the fourth word.
    std::size_t at = 0;
    for (int word = 0; word < 3 && at != std::string_view::npos; ++word) {
        at = Line.find(' ', at);
        if (at != std::string_view::npos) ++at;
    }
    if (at != std::string_view::npos) {
        const std::string_view event = Line.substr(at, Line.find(' ', at) - at);
        ++counts_[std::string(event)];
        for (const auto& [counted, field] : kCountedFields) {
            if (event != counted) continue;
            const std::string key = " " + std::string(field) + "=";
            const std::size_t from = Line.find(key, at);
            if (from == std::string_view::npos) continue;
            const std::size_t value = from + key.size();
            ++counts_[std::string(event) + ":" +
                      std::string(Line.substr(value, Line.find(' ', value) - value))];
        }
    }
    if (!out_) return;
    std::fwrite(Line.data(), 1, Line.size(), out_);
    std::fputc('\n', out_);
    // Interleaved with the commands' lines on standard output in the order they happen.
    std::fflush(out_);
}

}  // namespace zel::headless
