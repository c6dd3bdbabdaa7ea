#pragma once
// Event scripts: the short command texts that widgets' event properties hold ("ShowModal
// Form=\"WMenu\";PlaySound Sound=\"Click\";"), queued as XML tags and run after each input event.
//
// A script is a run of pieces, each ended by a ";" outside double quotes; text after the last ";"
// is no piece. A piece is parsed like the inside of an XML tag: the command name up to the first
// blank, then name="value" arguments with the document's entities decoded.
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TZelXMLTag;
class TZelPersistent;

// The pieces of a script text, without their ";".
std::vector<std::string> SplitScriptPieces(std::string_view Script);

// Appends to Queue a "Script" tag with the attribute Sender and one command tag per piece.
// Nothing for an empty script; the new tag otherwise.
TZelXMLTag* QueueScript(TZelXMLTag& Queue, const std::string& SenderName, std::string_view Script);

// What the commands of a script act on: the interface engine.
class IZelScriptTarget {
public:
    virtual ~IZelScriptTarget() = default;
    // Whether a sound interface is there; without one PlaySound does nothing.
    virtual bool HasMusic() const = 0;
    virtual void PlayScriptSound(const std::string& Sound) = 0;
    virtual void ShowModal(const std::string& FormName) = 0;
    virtual void HideModal(const std::string& FormName) = 0;
    virtual void HideTopModal() = 0;
    virtual void HideModalList() = 0;
    virtual void ChangeModal(const std::string& HideForm, const std::string& ShowForm) = 0;
    virtual void ChangeTopModal(const std::string& ShowForm) = 0;
    // Calls the game's handler of that name.
    virtual void ExecScriptMethod(const std::string& MethodName) = 0;
    virtual void SetScriptProperty(const std::string& ObjectName, const std::string& PropName,
                                   const std::string& Value) = 0;
};

// Runs every script in Queue, each command in order, then empties the queue. A command that
// fails (a needed argument missing) logs the run's error line and ends its own script only.
// Scripts queued while the queue runs are dropped with the rest.
void RunScriptQueue(TZelXMLTag& Queue, IZelScriptTarget& Target);

// Calls the published parameterless method MethodName (cut to 255 characters, found without
// regard to ASCII case) of Owner; a hint line when Owner has none of that name.
void ExecFormMethod(TZelPersistent* Owner, const std::string& MethodName);

}  // namespace zel
