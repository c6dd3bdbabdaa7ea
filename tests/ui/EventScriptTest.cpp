/*
 * Checks the small command language of widget scripts, from raw text to the call it ends in. A
 * script is cut into pieces at semicolons, each piece becomes a tag under one Script tag in the
 * queue, and running the queue turns the tags into calls on an IZelScriptTarget, here one that
 * records them. The tests follow that path in order: splitting, queueing, the choice of call, then
 * failures and scripts added during a run. The last test looks up published methods by name
 * directly, without the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelParser.h"
#include "tests/core/CapturedLog.h"
#include "ui/ZelEventScript.h"

namespace zel {
namespace {

using testing::CapturedLog;
using Lines = std::vector<std::string>;

// Records every command as one text; ShowModal of "Requeue" queues a further script.
class TRecordingTarget : public IZelScriptTarget {
public:
    bool HasMusic() const override { return Music; }
    void PlayScriptSound(const std::string& Sound) override { Calls.push_back("PlaySound " + Sound); }
    void ShowModal(const std::string& FormName) override {
        Calls.push_back("ShowModal " + FormName);
        // Needs both the form name and a queue: RunOne leaves Queue null, so there a ShowModal is
        // only recorded.
        if (FormName == "Requeue" && Queue) QueueScript(*Queue, "Late", "ShowModal Form=\"Late\";");
    }
    void HideModal(const std::string& FormName) override { Calls.push_back("HideModal " + FormName); }
    void HideTopModal() override { Calls.push_back("HideTopModal"); }
    void HideModalList() override { Calls.push_back("HideModalList"); }
    void ChangeModal(const std::string& HideForm, const std::string& ShowForm) override {
        Calls.push_back("ChangeModal " + HideForm + " " + ShowForm);
    }
    void ChangeTopModal(const std::string& ShowForm) override {
        Calls.push_back("ChangeTopModal " + ShowForm);
    }
    void ExecScriptMethod(const std::string& MethodName) override { Calls.push_back("Exec " + MethodName); }
    void SetScriptProperty(const std::string& ObjectName, const std::string& PropName,
                           const std::string& Value) override {
        Calls.push_back("SetProp " + ObjectName + "." + PropName + "=" + Value);
    }

    bool Music = true;
    TZelXMLTag* Queue = nullptr;
    std::vector<std::string> Calls;
};

// Each call gets a queue and target of its own, so cases cannot affect each other. An empty result
// may also come from a failed command; the log tells the difference.
std::vector<std::string> RunOne(const std::string& Script, bool Music = true) {
    TZelXMLTag queue("ScriptQueue");
    TRecordingTarget target;
    target.Music = Music;
    QueueScript(queue, "Sender", Script);
    RunScriptQueue(queue, target);
    return target.Calls;
}

// Text after the last semicolon is not a piece: "A;B" gives A alone, and an unterminated command
// is dropped. Spaces are kept, so "A; B;" yields " B", and that leading space matters once the
// piece is read as a command.
TEST(EventScriptGrammar, PiecesEndAtSemicolonsOutsideQuotes) {
    struct {
        const char* Script;
        std::vector<std::string> Pieces;
    } const cases[] = {
        {"", {}},
        {"HideModal", {}},
        {"HideModal;", {"HideModal"}},
        {"A;B", {"A"}},
        {"A;B;", {"A", "B"}},
        {"SetProp Value=\"a;b\";", {"SetProp Value=\"a;b\""}},
        // An unpaired quote keeps every later ";" inside quotes.
        {"X V=\"\"\";Y;", {}},
        {"A; B;", {"A", " B"}},
        {";;", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitScriptPieces(c.Script), c.Pieces) << c.Script;
}

// An empty script adds no tag and returns null, so the queue count stays 0. Otherwise the first
// word of each piece becomes a tag name and its quoted pairs become attributes.
TEST(EventScriptGrammar, QueuedScriptHoldsSenderAndOneTagPerCommand) {
    TZelXMLTag queue("ScriptQueue");
    EXPECT_EQ(QueueScript(queue, "B", ""), nullptr);
    EXPECT_EQ(queue.TagCount(), 0);
    TZelXMLTag* script =
        QueueScript(queue, "WTitle_BPlay", "PlaySound Sound=\"Click\";ShowModal Form=\"WMenu\";");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Name(), "Script");
    EXPECT_EQ(script->FindAttribute("Sender")->Value(), "WTitle_BPlay");
    ASSERT_EQ(script->TagCount(), 2);
    EXPECT_EQ(script->GetTag(0)->Name(), "PlaySound");
    EXPECT_EQ(script->GetTag(0)->FindAttribute("Sound")->Value(), "Click");
    EXPECT_EQ(script->GetTag(1)->Name(), "ShowModal");
}

// The number of attributes picks the call: HideModal with none hides the top form and with one the
// named form; ChangeModal does nothing with none, changes the top form with one, and names both
// forms with two or more. The values are then found by attribute name, which is why ShowForm
// before HideForm still gives "ChangeModal A B". Command names are matched exactly, so "showmodal"
// and " HideModal" with its leading space are passed over without an error.
TEST(EventScriptCommands, EachCommandByNameAndArgumentCount) {
    struct {
        const char* Script;
        std::vector<std::string> Calls;
    } const cases[] = {
        {"ShowModal Form=\"A\";", {"ShowModal A"}},
        {"ShowModal Form=\"A\"", {}},
        {"ShowModal Form=\"A\";HideModal;", {"ShowModal A", "HideTopModal"}},
        {"ShowModal Form=\"A\"; HideModal;", {"ShowModal A"}},
        {"showmodal Form=\"A\";", {}},
        {"Unknown Form=\"A\";ShowModal Form=\"B\";", {"ShowModal B"}},
        {"HideModal Form=\"A\";", {"HideModal A"}},
        {"HideModalList;", {"HideModalList"}},
        {"HideModalList Form=\"A\";", {}},
        {"ChangeModal;", {}},
        {"ChangeModal ShowForm=\"B\";", {"ChangeTopModal B"}},
        {"ChangeModal HideForm=\"A\" ShowForm=\"B\";", {"ChangeModal A B"}},
        {"ChangeModal HideForm=\"A\" ShowForm=\"B\" Extra=\"C\";", {"ChangeModal A B"}},
        {"ChangeModal ShowForm=\"B\"HideForm=\"A\";", {"ChangeModal A B"}},
        {"SetProp Object=\"L\" Prop=\"Caption\" Value=\"one;two\";", {"SetProp L.Caption=one;two"}},
        {"SetProp Object=\"L\" Prop=\"Caption\" Value=\"&quot;x&lt;&amp;\";", {"SetProp L.Caption=\"x<&"}},
        {"ExecMethod Method=\"WTitle_BPlay_MouseUp\";", {"Exec WTitle_BPlay_MouseUp"}},
        {"PlaySound Sound=\"Click\";ShowModal Form=\"A\";", {"PlaySound Click", "ShowModal A"}},
        {"ShowModal Form=\"A\" broken;HideModal;", {"ShowModal A", "HideTopModal"}},
    };
    CapturedLog log;
    for (const auto& c : cases) EXPECT_EQ(RunOne(c.Script), c.Calls) << c.Script;
    EXPECT_TRUE(log.Errors().empty());
}

// With no sound interface PlaySound is skipped before its argument matters: even "PlaySound;" with
// no Sound attribute logs no error, and the ShowModal after it still runs.
TEST(EventScriptCommands, PlaySoundWithoutSoundInterfaceDoesNothing) {
    CapturedLog log;
    EXPECT_EQ(RunOne("PlaySound Sound=\"Click\";ShowModal Form=\"A\";", false), Lines({"ShowModal A"}));
    EXPECT_EQ(RunOne("PlaySound;ShowModal Form=\"A\";", false), Lines({"ShowModal A"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST(EventScriptCommands, ExecMethodWritesItsHint) {
    CapturedLog log;
    RunOne("ExecMethod Method=\"WMenu_BBack_MouseUp\";");
    EXPECT_EQ(
        log.Hints(),
        Lines({"TZelInterfaceEngine.RunScripts T2.GetAttributeByName(Method).Value=WMenu_BBack_MouseUp"}));
}

// Each failing command lacks an attribute it needs. That ends its script, so Skipped is not shown,
// while the second script still runs and one error is logged. Attribute names respect case, as
// "form" for Form shows.
TEST(EventScriptRun, FailingCommandEndsOnlyItsOwnScriptAndTheQueueEmpties) {
    struct {
        const char* Failing;
    } const cases[] = {
        {"ShowModal;"},
        {"ShowModal form=\"A\";"},
        {"HideModal Name=\"A\";"},
        {"ChangeModal Form=\"B\";"},
        {"ChangeModal HideForm=\"A\" Form=\"B\";"},
        {"ExecMethod;"},
        {"SetProp Object=\"L\" Prop=\"Caption\";"},
        {"PlaySound Name=\"Click\";"},
    };
    for (const auto& c : cases) {
        CapturedLog log;
        TZelXMLTag queue("ScriptQueue");
        TRecordingTarget target;
        QueueScript(queue, "First",
                    std::string("ShowModal Form=\"A\";") + c.Failing + "ShowModal Form=\"Skipped\";");
        QueueScript(queue, "Second", "ShowModal Form=\"B\";");
        RunScriptQueue(queue, target);
        EXPECT_EQ(target.Calls, Lines({"ShowModal A", "ShowModal B"})) << c.Failing;
        EXPECT_EQ(log.Errors(), Lines({"Exception error in [TZelInterfaceEngine.RunScripts]"})) << c.Failing;
        EXPECT_EQ(queue.TagCount(), 0);
        // The next run finds nothing to run again.
        target.Calls.clear();
        RunScriptQueue(queue, target);
        EXPECT_TRUE(target.Calls.empty());
    }
}

// The queue is emptied when the run ends, so a script added by a handler during it is lost: "Late"
// is neither called nor left behind for a later run. "Two" was queued beforehand and runs as
// usual.
TEST(EventScriptRun, ScriptsQueuedWhileTheQueueRunsAreDropped) {
    TZelXMLTag queue("ScriptQueue");
    TRecordingTarget target;
    target.Queue = &queue;
    QueueScript(queue, "One", "ShowModal Form=\"Requeue\";");
    QueueScript(queue, "Two", "ShowModal Form=\"Two\";");
    RunScriptQueue(queue, target);
    EXPECT_EQ(target.Calls, Lines({"ShowModal Requeue", "ShowModal Two"}));
    EXPECT_EQ(queue.TagCount(), 0);
}

// A game window stand-in: its handlers are published methods.
class TProbeGameWindow : public TZelPersistent {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info = TZelClassBuilder<TProbeGameWindow>("TProbeGameWindow")
                                              .Method("WTitle_BPlay_MouseUp", &TProbeGameWindow::Play)
                                              .Method(std::string(255, 'H'), &TProbeGameWindow::Long)
                                              .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    void Play() { Calls.push_back("Play"); }
    void Long() { Calls.push_back("Long"); }
    std::vector<std::string> Calls;
};

// The 259 characters of the long name are cut to 255 before the search, which makes them equal to
// the registered name apart from case. A null window ends like an unknown name: a hint and no
// call.
TEST(EventScriptHandlers, FoundWithoutRegardToCaseAndCutTo255Characters) {
    CapturedLog log;
    TProbeGameWindow window;
    ExecFormMethod(&window, "WTitle_BPlay_MouseUp");
    ExecFormMethod(&window, "wtitle_bplay_mouseup");
    ExecFormMethod(&window, std::string(255, 'h') + "tail");
    EXPECT_EQ(window.Calls, Lines({"Play", "Play", "Long"}));
    ExecFormMethod(&window, "WTitle_BNone_MouseUp");
    ExecFormMethod(nullptr, "WTitle_BPlay_MouseUp");
    EXPECT_EQ(log.Hints(), Lines({"WTitle_BNone_MouseUp - not found", "WTitle_BPlay_MouseUp - not found"}));
    EXPECT_EQ(window.Calls.size(), 3u);
}

}  // namespace
}  // namespace zel
