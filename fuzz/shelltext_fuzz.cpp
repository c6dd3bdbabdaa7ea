// The game shell's small text readers: the first byte chooses the per-user values file (even) or
// a profile's bonus date text (odd); the rest is the file or the text.
//   Values: nothing may crash or leak; values read back from the text written for them must be
//   the same values, and that text must be written the same again.
//   Date: a date read must be a real day with a whole second of the day; its text must read back
//   as the same stamp, and that text must be written the same again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzGameShell.h"
#include "game/play/DateStamp.h"
#include "platform/ZelGameSystem.h"

namespace {

using zel::fuzzing::Check;

void CheckUserValues(std::string_view File) {
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    scratch.Reset();
    scratch.Put("prefs/" + std::string(zel::kUserValuesFile), File);
    const std::optional<zel::TUserValues> values = zel::ReadUserValues(scratch.Prefs());
    if (!values) return;
    for (const auto& [name, value] : *values)
        Check(!name.empty() && name.find('=') == std::string::npos, "a name without '='");
    const std::string text = zel::UserValuesText(*values);
    scratch.Put("prefs/" + std::string(zel::kUserValuesFile), text);
    const std::optional<zel::TUserValues> again = zel::ReadUserValues(scratch.Prefs());
    Check(again.has_value() && *again == *values, "the written values read back");
    Check(zel::UserValuesText(*again) == text, "the values are written the same again");
}

void CheckDateText(std::string_view Text) {
    constexpr std::int32_t kMsPerDay = 24 * 60 * 60 * 1000;
    const std::optional<zel::TDateStamp> stamp = zel::DateStampFromText(Text);
    if (!stamp) return;
    Check(stamp->Date >= 1 && stamp->Time >= 0 && stamp->Time < kMsPerDay && stamp->Time % 1000 == 0,
          "a real day and a whole second");
    const std::string written = zel::DateStampToText(*stamp);
    const std::optional<zel::TDateStamp> again = zel::DateStampFromText(written);
    Check(again.has_value() && *again == *stamp, "the written date reads back");
    Check(zel::DateStampToText(*again) == written, "the date is written the same again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareShellInput();
    const std::string_view rest = zel::fuzzing::Rest(data, size);
    if (size > 0 && (data[0] & 1) != 0)
        CheckDateText(rest);
    else
        CheckUserValues(rest);
    return 0;
}
