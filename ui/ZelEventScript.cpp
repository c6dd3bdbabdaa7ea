/*
 * Turns event scripts into queued tags and later carries them out against a target. QueueScript
 * cuts the text into commands and stores them under one Script tag; RunScriptQueue empties the
 * queue and hands each command to RunCommand, which picks the target's call by tag name.
 * ExecFormMethod stands apart and calls a method of an object by its name.
 */
#include "ui/ZelEventScript.h"

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelParser.h"

namespace zel {

// Only a semicolon outside quotes ends a piece, so text after the last one is not returned: A;B
// gives just A. The quotes stay in the pieces, and two semicolons in a row give an empty piece.
std::vector<std::string> SplitScriptPieces(std::string_view Script) {
    std::vector<std::string> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Script.size(); ++i) {
        if (Script[i] == '"')
            quoted = !quoted;
        else if (Script[i] == ';' && !quoted) {
            pieces.emplace_back(Script.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

TZelXMLTag* QueueScript(TZelXMLTag& Queue, const std::string& SenderName, std::string_view Script) {
    if (Script.empty()) return nullptr;
    TZelXMLTag* script = Queue.AddTag("Script");
    script->AddAttribute("Sender", SenderName);
    for (const std::string& piece : SplitScriptPieces(Script)) script->AddTagByString(piece);
    return script;
}

namespace {

// The value of the argument Name; a command that lacks it fails.
const std::string& Argument(const TZelXMLTag& Command, std::string_view Name) {
    const TZelParserAttribute* argument = Command.FindAttribute(Name);
    if (!argument) throw EZelError("The command " + Command.Name() + " has no argument " + std::string(Name));
    return argument->Value();
}

void RunCommand(const TZelXMLTag& Command, IZelScriptTarget& Target) {
    const std::string& name = Command.Name();
    // The number of arguments selects the variant: HideModal without any hides the top form, and
    // ChangeModal with one replaces the top form. HideModalList with arguments, ChangeModal
    // without any and unknown names do nothing.
    const int arguments = Command.AttributeCount();
    if (name == "PlaySound") {
        if (Target.HasMusic()) Target.PlayScriptSound(Argument(Command, "Sound"));
    } else if (name == "ShowModal") {
        Target.ShowModal(Argument(Command, "Form"));
    } else if (name == "HideModal") {
        if (arguments > 0)
            Target.HideModal(Argument(Command, "Form"));
        else
            Target.HideTopModal();
    } else if (name == "HideModalList") {
        if (arguments == 0) Target.HideModalList();
    } else if (name == "ChangeModal") {
        if (arguments > 1)
            Target.ChangeModal(Argument(Command, "HideForm"), Argument(Command, "ShowForm"));
        else if (arguments == 1)
            Target.ChangeTopModal(Argument(Command, "ShowForm"));
    } else if (name == "ExecMethod") {
        // This reference points into the batch copy, so it stays valid even if the method clears
        // the queue.
        const std::string& method = Argument(Command, "Method");
        LogHint("TZelInterfaceEngine.RunScripts T2.GetAttributeByName(Method).Value=" + method);
        Target.ExecScriptMethod(method);
    } else if (name == "SetProp") {
        Target.SetScriptProperty(Argument(Command, "Object"), Argument(Command, "Prop"),
                                 Argument(Command, "Value"));
    }
}

}  // namespace

void RunScriptQueue(TZelXMLTag& Queue, IZelScriptTarget& Target) {
    // The scripts run from a copy: a handler may queue more scripts (dropped below) or clear the
    // engine, queue included, while its own script is still being read.
    TZelXMLTag batch;
    batch.Assign(&Queue);
    Queue.ClearTags();
    for (const auto& script : batch.Tags()) {
        // Each script has its own guard: a command that throws, for example over a missing
        // argument, ends the rest of its own script.
        Guarded(
            [&] {
                for (const auto& command : script->Tags()) RunCommand(*command, Target);
            },
            [] { return std::string("Exception error in [TZelInterfaceEngine.RunScripts]"); });
    }
    // Without this, scripts queued by the handlers above would run at the next call.
    Queue.ClearTags();
}

void ExecFormMethod(TZelPersistent* Owner, const std::string& MethodName) {
    // A null owner is treated like an unknown method and only logged.
    const TZelMethodInfo* method = Owner ? Owner->MethodAddress(MethodName) : nullptr;
    if (method)
        method->Call(*Owner);
    else
        LogHint(MethodName + " - not found");
}

}  // namespace zel
