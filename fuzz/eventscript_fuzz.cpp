// Queues arbitrary bytes as an event script and runs the queue against a target that checks each
// call. Nothing may crash; every piece of the text becomes exactly one command, named by the text
// before its first blank (as a tag name); and the queue is always empty after the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "ui/ZelEventScript.h"

namespace {

class TCountingTarget : public zel::IZelScriptTarget {
public:
    bool HasMusic() const override { return true; }
    void PlayScriptSound(const std::string&) override { ++Calls; }
    void ShowModal(const std::string&) override { ++Calls; }
    void HideModal(const std::string&) override { ++Calls; }
    void HideTopModal() override { ++Calls; }
    void HideModalList() override { ++Calls; }
    void ChangeModal(const std::string&, const std::string&) override { ++Calls; }
    void ChangeTopModal(const std::string&) override { ++Calls; }
    void ExecScriptMethod(const std::string&) override { ++Calls; }
    void SetScriptProperty(const std::string&, const std::string&, const std::string&) override { ++Calls; }
    std::size_t Calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = zel::SplitScriptPieces(text);
    zel::TZelXMLTag queue("ScriptQueue");
    zel::TZelXMLTag* script = zel::QueueScript(queue, "Sender", text);
    if (text.empty() != (script == nullptr)) std::abort();
    if (script) {
        if (script->TagCount() != static_cast<int>(pieces.size())) std::abort();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The command is the text before the first blank, as a tag name: without control
            // characters at its ends when a blank follows it.
            const std::size_t blank = pieces[i].find(' ');
            const std::string name =
                blank == std::string::npos
                    ? pieces[i]
                    : std::string(zel::TrimBlanks(std::string_view(pieces[i]).substr(0, blank)));
            if (script->GetTag(static_cast<int>(i))->Name() != name) std::abort();
        }
    }
    TCountingTarget target;
    zel::RunScriptQueue(queue, target);
    if (queue.TagCount() != 0 || target.Calls > pieces.size()) std::abort();
    return 0;
}
