// Reads arbitrary bytes as a periodic expression. Only the expression errors may be raised; letter
// case and blanks never change the result; the term evaluates without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/ZelGuard.h"
#include "platform/AsciiCase.h"
#include "render/ZelPeriodicParser.h"

namespace {

struct Outcome {
    std::optional<zel::TZelPeriodicTerm> term;
    std::string error;
};

Outcome Parse(const std::string& text) {
    Outcome outcome;
    try {
        outcome.term = zel::ParsePeriodicExpression(text);
    } catch (const zel::EZelError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

bool SameBits(const zel::TZelPeriodicTerm& a, const zel::TZelPeriodicTerm& b) {
    const float zel::TZelPeriodicTerm::*fields[] = {
        &zel::TZelPeriodicTerm::g1, &zel::TZelPeriodicTerm::a1, &zel::TZelPeriodicTerm::b1,
        &zel::TZelPeriodicTerm::a2, &zel::TZelPeriodicTerm::b2, &zel::TZelPeriodicTerm::g3,
        &zel::TZelPeriodicTerm::a3, &zel::TZelPeriodicTerm::b3, &zel::TZelPeriodicTerm::c};
    if (a.HasNested != b.HasNested || a.HasProduct != b.HasProduct) return false;
    for (auto field : fields)
        if (!(a.*field == b.*field || (a.*field != a.*field && b.*field != b.*field))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Outcome plain = Parse(text);
    // Upper case with a blank after every character reads the same (a CR keeps its LF next to it:
    // the pair is one blank, a lone CR is not).
    std::string spread;
    for (char c : zel::AsciiUpperCase(text)) {
        spread += c;
        if (c != '\r') spread += ' ';
    }
    const Outcome other = Parse(spread);
    if (plain.term.has_value() != other.term.has_value() || plain.error != other.error) std::abort();
    if (plain.term) {
        if (!SameBits(*plain.term, *other.term)) std::abort();
        for (float t : {0.0f, 0.5f, 1000.0f, 4294967.5f}) (void)plain.term->Evaluate(t);
    }
    return 0;
}
