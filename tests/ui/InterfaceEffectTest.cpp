/*
 * Ticks effect widgets and effect scripts with chosen times and checks the calls that reach the
 * recording graphic. A running effect restarts its named effect on its first tick and updates it
 * until the graphic reports it finished; a script holds timed actions that set or clear Run on
 * such widgets. The script looks the widgets up by name when its text is set, so they have to
 * exist by then. Ticking an object directly advances that object alone, while updating a form
 * passes the same time to the script and the effect inside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelFigure.h"
#include "ui/ZelInterfaceEffect.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

class InterfaceEffect : public testing::UiFixture {
protected:
    InterfaceEffect() {
        Register(TZelFigure::StaticClass());
        Register(TZelInterfaceEffect::StaticClass());
        Register(TZelInterfaceEffectScript::StaticClass());
        Graphic().Pictures["pic"] = {10, 8};
        // Effects that report finished on their second and third update after a restart.
        Graphic().EffectLengths = {{"efA", 2}, {"efB", 3}};
    }
    // A visible effect widget at (10, 20) running EffectName, with AutoRun and Run as given.
    TZelInterfaceEffect& Effect(const std::string& Name, const std::string& EffectName, bool AutoRun,
                                bool Run) {
        TZelInterfaceEffect& e = *host_.Add<TZelInterfaceEffect>(Name, "TZelInterfaceEffect");
        e.SetLeft(10);
        e.SetTop(20);
        e.SetVisible(true);
        e.ZelEffectName = EffectName;
        e.AutoRun = AutoRun;
        // Set last, once the effect name and AutoRun are in place.
        e.SetRun(Run);
        return e;
    }
    // The object is called "S" each time, so a test that needs another one deletes the first.
    // Setting the text parses it at once, which is why it comes after the other properties and
    // after the effects it names.
    TZelInterfaceEffectScript& Script(const std::string& Text, bool Replay = false) {
        TZelInterfaceEffectScript& s =
            *host_.Add<TZelInterfaceEffectScript>("S", "TZelInterfaceEffectScript");
        s.SetVisible(true);
        s.Replay = Replay;
        EXPECT_NO_THROW(s.SetScript(Text)) << Text;
        return s;
    }
    // A visible form "W" holding the script "S" and then the effect "E" running EffectName
    // without AutoRun, both visible.
    struct TScriptedForm {
        // References to the objects the host created, so they are valid only until the host
        // deletes them.
        TZelForm& Form;
        TZelInterfaceEffectScript& Script;
        TZelInterfaceEffect& Effect;
    };
    // The script is added first because the form updates its children in that order, so a Run set
    // by the script takes effect within the same pass. AutoRun is off to leave the script as the
    // only one that starts the effect.
    TScriptedForm FormWithScript(const std::string& EffectName) {
        TZelForm& form = *host_.Add<TZelForm>("W", "TZelForm");
        form.SetVisible(true);
        TZelInterfaceEffectScript& s =
            *host_.Add<TZelInterfaceEffectScript>("S", "TZelInterfaceEffectScript", "W");
        TZelInterfaceEffect& e = *host_.Add<TZelInterfaceEffect>("E", "TZelInterfaceEffect", "W");
        e.ZelEffectName = EffectName;
        e.AutoRun = false;
        e.SetVisible(true);
        s.SetVisible(true);
        host_.Link();
        return {form, s, e};
    }
    // The times of the script's actions and the names of their effects ("-" for none).
    static Lines ActionsOf(const TZelInterfaceEffectScript& S) {
        Lines out;
        for (const TZelInterfaceEffectsAction& a : S.Actions)
            out.push_back(std::to_string(a.Time) + " " + a.Action + " " +
                          (a.Effect ? a.Effect->Name() : "-"));
        return out;
    }
};

TEST_F(InterfaceEffect, EveryPublishedPropertyInOrderByLowerCaseName) {
    // Made before the script below, whose text names "E"; without it the action would hold no
    // effect and an error would be logged.
    TZelInterfaceEffect& e = *host_.Add<TZelInterfaceEffect>("E", "TZelInterfaceEffect");
    EXPECT_TRUE(e.AutoRun);
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("E");
    rows.insert(rows.end(),
                {{"ZelEffectName", "efA", ""}, {"AutoRun", "false", "False"}, {"Run", "TRUE", "True"}});
    testing::ExpectPublishedTable(e, rows);

    TZelInterfaceEffectScript& s = *host_.Add<TZelInterfaceEffectScript>("S", "TZelInterfaceEffectScript");
    EXPECT_TRUE(s.AutoRun);
    rows = testing::InterfaceObjectRows("S");
    rows.insert(rows.end(), {{"Script", "0:RunEff=\"E\" ", ""},
                             {"AutoRun", "false", "False"},
                             {"Run", "true", "True"},
                             {"Replay", "true", "True"}});
    testing::ExpectPublishedTable(s, rows);
    EXPECT_EQ(ActionsOf(s), Lines{"0 RunEff E"});
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(InterfaceEffect, RunPlaysOnceAndAutoRunStartsAgainOnTheTickAfterItFinishes) {
    TZelInterfaceEffect& once = Effect("Once", "efA", false, true);
    once.SetPicture("pic");
    // efA finishes on its second update: tick 100 restarts and updates it, and tick 116 updates it
    // and clears Run. The second draw and the tick at 132 then add no calls, so the picture and
    // the effect over it appear once.
    once.Tick(100);
    once.Draw("T");
    once.Tick(116);
    EXPECT_TRUE(once.Finished);
    EXPECT_FALSE(once.Run);
    once.Draw("T");
    once.Tick(132);
    EXPECT_EQ(Graphic().TakeCalls(),
              (Lines{"ReStartEffect efA at 100", "UpdateEffect efA at 100", "Draw pic 10,20 on 'T' alpha 255",
                     "DrawEffect efA 10,20", "UpdateEffect efA at 116"}));

    // AutoRun starts the effect although Run is False. It finishes at 216 and the restart waits
    // for 232, so the two do not share a tick.
    TZelInterfaceEffect& again = Effect("Again", "efA", true, false);
    for (const std::uint32_t t : {200u, 216u, 232u}) again.Tick(t);
    EXPECT_EQ(Graphic().TakeCalls(),
              (Lines{"ReStartEffect efA at 200", "UpdateEffect efA at 200", "UpdateEffect efA at 216",
                     "ReStartEffect efA at 232", "UpdateEffect efA at 232"}));
}

TEST_F(InterfaceEffect, AnIdleOrHiddenEffectNeverStartsAndDrawsNothing) {
    // The idle effect has neither flag set. The hidden one has both, so its visibility alone holds
    // it back.
    TZelInterfaceEffect& idle = Effect("Idle", "efA", false, false);
    idle.SetPicture("pic");
    TZelInterfaceEffect& hidden = Effect("Hidden", "efA", true, true);
    hidden.SetVisible(false);
    Graphic().TakeCalls();
    for (TZelInterfaceEffect* e : {&idle, &hidden}) {
        e->Tick(100);
        e->Draw("T");
        EXPECT_FALSE(e->Started) << e->Name();
    }
    EXPECT_EQ(Graphic().TakeCalls(), Lines{});
}

TEST_F(InterfaceEffect, ScriptEntriesAreReadWithOneSeparatorEach) {
    Effect("E1", "efA", false, false);
    Effect("E2", "efB", false, false);
    Effect("A", "efA", false, false);
    Effect("B", "efB", false, false);
    struct Case {
        std::string Text;
        Lines Actions;
    };
    const Case cases[] = {
        {"0:RunEff=\"E1\" 1500:RunEff=\"E2\" 4000:StopEff=\"E1\" ",
         {"0 RunEff E1", "1500 RunEff E2", "4000 StopEff E1"}},
        // The character after the first entry is skipped: the second time reads as 00.
        {"0:RunEff=\"A\"100:RunEff=\"B\"", {"0 RunEff A", "0 RunEff B"}},
        {"", {}},
        {"no colon at all", {}},
        // An entry without its "=" or its quotes ends the reading there.
        {"0:RunEff", {}},
        {"0:RunEff=\"A", {}},
        {"0:RunEff=A\"", {}},
        {"0:RunEff=", {}},
        {"0:RunEff=\"A\" 5:RunEff", {"0 RunEff A"}},
        {"0:RunEff=\"A\" 5:RunEff=\"B", {"0 RunEff A"}},
    };
    for (const Case& c : cases) {
        TZelInterfaceEffectScript& s = Script(c.Text);
        EXPECT_EQ(ActionsOf(s), c.Actions) << c.Text;
        EXPECT_EQ(s.Script, c.Text);
        // Frees the name "S" for the script of the next case.
        host_.DeleteObjectByName("S");
    }
    // An entry that breaks off is not reported; reading stops there and keeps the entries before
    // it.
    EXPECT_TRUE(log_.Errors().empty());
    // A time that is not a number fails the write, after the entries before it.
    EXPECT_FALSE(host_.SetObjectProperty(Script("").Name(), "Script", "0:RunEff=\"A\" x:RunEff=\"B\" "));
    EXPECT_EQ(ActionsOf(static_cast<TZelInterfaceEffectScript&>(*host_.GetObjectByName("S"))),
              Lines{"0 RunEff A"});
}

TEST_F(InterfaceEffect, ScriptsStartAndStopTheirEffectsWhenTheirTimesCome) {
    TZelInterfaceEffect& a = Effect("A", "efA", false, false);
    TZelInterfaceEffect& b = Effect("B", "efB", false, true);
    // Times count from the script's first tick, so with a start at 1000 these entries fall due at
    // 1100 and 1050. They need not be in order of time.
    TZelInterfaceEffectScript& s = Script("100:RunEff=\"A\" 50:StopEff=\"B\" ");
    // The script starts without SetRun because its AutoRun is True by default. The effects are not
    // ticked here, so their Run changes only through the script.
    s.Tick(1000);
    EXPECT_FALSE(a.Run);
    EXPECT_TRUE(b.Run);
    s.Tick(1050);
    EXPECT_FALSE(b.Run);
    EXPECT_FALSE(a.Run);
    s.Tick(1100);
    EXPECT_TRUE(a.Run);
    EXPECT_EQ(s.StartTime, 1000u);
    // Setting Run False ends the run; the next begins from its own tick.
    s.SetRun(false);
    EXPECT_FALSE(s.Started);
    // AutoRun is still on, so this tick starts a new run with a start time of its own.
    s.Tick(5000);
    EXPECT_EQ(s.StartTime, 5000u);
    // A hidden or idle script does nothing.
    s.SetRun(false);
    s.SetVisible(false);
    s.Tick(6000);
    EXPECT_FALSE(s.Started);
}

TEST_F(InterfaceEffect, ReplayRestartsTheEffectEachTimeItFinishes) {
    auto [form, s, e] = FormWithScript("efA");
    s.Replay = true;
    // The missing effect is kept without an effect, never run, and counts as done.
    s.SetScript("0:RunEff=\"E\" 0:RunEff=\"Missing\" 0:RunEff=\"W\" ");
    // "W" exists but is a form, not an effect, so it is treated as not found.
    EXPECT_EQ(ActionsOf(s), (Lines{"0 RunEff E", "0 RunEff -", "0 RunEff -"}));
    EXPECT_EQ(log_.Errors(), (Lines{"[TZelInterfaceEffectScript.SetScript] - Effect: \"Missing\" not found!",
                                    "[TZelInterfaceEffectScript.SetScript] - Effect: \"W\" not found!"}));
    Graphic().TakeCalls();
    // In each pass the script comes before the effect. At 100 it sets Run and the effect starts at
    // once. The effect finishes at 110 after the script has had its turn, so the script notices at
    // 120, and its next run begins at 130: a cycle of 30.
    for (std::uint32_t t = 100; t <= 160; t += 10) form.UpdateChildren(t);
    // Restarted at 100, finished at 110; the script sees it done at 120 and begins again at 130.
    EXPECT_EQ(Graphic().TakeCalls(),
              (Lines{"ReStartEffect efA at 100", "UpdateEffect efA at 100", "UpdateEffect efA at 110",
                     "ReStartEffect efA at 130", "UpdateEffect efA at 130", "UpdateEffect efA at 140",
                     "ReStartEffect efA at 160", "UpdateEffect efA at 160"}));
    EXPECT_FALSE(e.AutoRun);
}

TEST_F(InterfaceEffect, HidingTheFormResetsItsScriptsAndEffects) {
    auto [form, s, e] = FormWithScript("efB");
    s.SetScript("0:RunEff=\"E\" ");
    // efB needs three updates to finish, so after this one it is still running when the form is
    // hidden.
    form.UpdateChildren(100);
    ASSERT_TRUE(e.Run && e.Started && s.Started);
    // Hiding the form reaches the children inside it: the script and the effect both lose Started,
    // and the effect loses Run, so no run is left half done.
    form.SetVisible(false);
    EXPECT_FALSE(s.Started);
    EXPECT_FALSE(e.Started);
    EXPECT_FALSE(e.Run);
    EXPECT_FALSE(e.AutoRun);
}

TEST_F(InterfaceEffect, DeletingAnEffectDropsTheActionsThatNameIt) {
    Effect("A", "efA", false, false);
    Effect("B", "efB", false, false);
    TZelInterfaceEffectScript& s = Script("0:RunEff=\"A\" 5:RunEff=\"B\" 9:StopEff=\"A\" ");
    // Actions point at their effects, so both entries for A have to go with it, or they would be
    // left pointing at a deleted object. The entry for B keeps its time.
    host_.DeleteObjectByName("A");
    EXPECT_EQ(ActionsOf(s), Lines{"5 RunEff B"});
    s.Tick(100);
    // The run began at 100, so the entry at 5 falls due on this tick.
    s.Tick(105);
    EXPECT_TRUE(dynamic_cast<TZelInterfaceEffect&>(*host_.GetObjectByName("B")).Run);
}

}  // namespace
}  // namespace zel
