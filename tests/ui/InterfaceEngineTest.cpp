/*
 * Puts one interface engine through its whole life: objects are loaded or added by hand, shown on
 * a modal stack, sent input, ticked, drawn, deleted and overlaid with language files. The checks
 * read the objects' state, the stack, the recorded drawing and music calls, and the exact text of
 * the log. Tests that build their own objects mostly add them first, link them next and show them
 * last, since names are turned into pointers between objects on the way. Scripts pass through a
 * queue in the engine, which an input event empties once it has found a form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"
#include "tests/ui/EngineFixture.h"
#include "ui/ZelInterfaceClasses.h"
#include "ui/ZelLabel.h"

namespace zel::testing {
namespace {

using Lines = std::vector<std::string>;

// Log texts are compared character for character, so the wording here has to follow the engine's.
// The class name is part of the text: a complaint about an object of another class does not match
// it.
const std::string kNoNames =
    "[TZelInterfaceEngine.CreateInterfaceObjects] [ClassName:TZelForm] Attribute <n> does not has Name: "
    "\"ParentName\" or \"Name\"!";

// The whole list is compared at once, so a class that is added, dropped or moved in
// RegisterInterfaceClasses has to change here as well.
TEST(InterfaceClasses, RegisteredInTheirFixedOrder) {
    const Lines order{"TZelForm",
                      "TZelTabForm",
                      "TZelLabel",
                      "TZelCheckBox",
                      "TZelRadioButton",
                      "TZelMemo",
                      "TZelEdit",
                      "TZelSlider",
                      "TZelGrid",
                      "TZelSliderPlus",
                      "TZelGridPlus",
                      "TZelProgressBar",
                      "TZelRichLabel",
                      "TZelHint",
                      "TZelMoving",
                      "TZelFigure",
                      "TZelInterfaceEffect",
                      "TZelInterfaceEffectScript",
                      "TZelTree",
                      "TZelEffectLabel",
                      "TZelLiteProgress",
                      "TZelResourceStrings"};
    TZelClassReg registry;
    RegisterInterfaceClasses(registry);
    Lines names;
    for (const TZelClassInfo* c : registry.Classes()) names.push_back(c->ClassName());
    // Every widget class, each once, in the fixed order.
    EXPECT_EQ(names, order);
}

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(EngineFixture, BasicFileGivesEveryObjectItsPropertiesAndDefaults) {
    engine.LoadFromFile(Fixture("basic.li"));
    EXPECT_EQ(Names(), (Lines{"WTitle", "WTitle_Page1", "WTitle_Page2", "WTitle_BPlay", "WMenu"}));
    TZelForm& title = Get("WTitle");
    // Centred on the 800 x 600 screen.
    EXPECT_EQ(title.Left, 200);
    // With the screen 600 high, a top of 150 belongs to a form 300 high: (600 - 300) / 2. The left
    // of 200 belongs in the same way to a width of 400.
    EXPECT_EQ(title.Top, 150);
    EXPECT_EQ(title.Picture, "title");
    // The TZelForm default reaches forms of that exact class only, and never overrides.
    EXPECT_EQ(title.PictureAlpha, 200);
    // WMenu keeps its own 128 against the default of 200, and the page below stays at 255 because
    // it is a TZelTabForm, which the exact class match passes over.
    EXPECT_EQ(Get("WMenu").PictureAlpha, 128);
    EXPECT_EQ(Get("WTitle_Page1").PictureAlpha, 255);
    EXPECT_EQ(Get<TZelTabForm>("WTitle_Page1").TabGroup, 1);
    EXPECT_EQ(Get<TZelTabForm>("WTitle_Page2").TabGroup, 1);
    // Children follow their parent's screen position.
    EXPECT_EQ(Get("WTitle_Page1").ScreenX, 220);
    // The parent stands at 200,150, so 220,190 is that position plus the page's own offset of
    // 20,40.
    EXPECT_EQ(Get("WTitle_Page1").ScreenY, 190);
    // The file gives this width as $FF, which is refused. The property keeps its 0 and the refusal
    // appears among the errors below.
    EXPECT_EQ(Get("WTitle_Page2").Width, 0);
    // An ASSERT, because the next line indexes into Children and must not run on a shorter list.
    ASSERT_EQ(title.Children.size(), 3u);
    EXPECT_EQ(title.Children[1]->Name(), "WTitle_Page2");
    EXPECT_EQ(Get<TZelLabel>("WTitle_BPlay").OnMouseUp,
              "ShowModal Form=\"WMenu\";ExecMethod Method=\"WTitle_BPlay_MouseUp\";");
    EXPECT_EQ(
        Distinct(log.Errors()),
        (Lines{kNoNames,
               "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:WTitle_Page2] [Property:Width] "
               "[Value:$FF]"}));
    // The parser keeps only the document head.
    EXPECT_EQ(engine.Parser.Name(), "xml");
    // The elements are gone after a load, while the two attributes of the head can still be read.
    EXPECT_EQ(engine.Parser.TagCount(), 0);
    ASSERT_EQ(engine.Parser.AttributeCount(), 2);
    EXPECT_EQ(engine.Parser.GetAttribute(0)->Name(), "version");
    EXPECT_EQ(engine.Parser.GetAttribute(1)->Value(), "UTF-8");
    EXPECT_EQ(engine.LoadingState(), "");
}

// Once a document has a defaults block, the property pass leaves out the first object, wherever
// the block really stands. With the block later in the file WFirst exists under its name but stays
// 0 x 0, and WSecond gets its 310 x 50.
TEST_F(EngineFixture, DefaultsBlockNotFirstCostsTheFirstObjectItsProperties) {
    engine.LoadFromFile(Fixture("defaults_late.li"));
    EXPECT_EQ(Get("WFirst").Width, 0);
    EXPECT_EQ(Get("WFirst").Height, 0);
    EXPECT_EQ(Get("WSecond").Width, 310);
    EXPECT_EQ(Get("WSecond").Height, 50);
}

// Objects are made in one pass and given their properties in a second. The first goes on past the
// bad tag, so W6 exists; the second stops at W5, so W5 and W6 both keep a width of 0.
TEST_F(EngineFixture, BadPropertyTagInTheFifthObjectEndsThePropertyPassThere) {
    engine.LoadFromFile(Fixture("malformed.li"));
    EXPECT_EQ(Names(), (Lines{"W1", "W2", "W3", "W4", "W5", "W6"}));
    // The file numbers the widths after the forms, 11 for W1 up to 14 for W4, so a value that
    // landed on the wrong form would show.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Get("W" + std::to_string(i)).Width, 10 + i);
    EXPECT_EQ(Get("W5").Width, 0);
    EXPECT_EQ(Get("W6").Width, 0);
    // Only the object pass speaks; the later steps still ran.
    EXPECT_EQ(
        Distinct(log.Errors()),
        (Lines{
            kNoNames,
            "[TZelInterfaceEngine.CreateInterfaceObjects] [ClassName:TZelInterfaceEngine] Tag <p> has wrong "
            "number of attributes!",
            kNoNames}));
    ASSERT_EQ(Get("W1").Children.size(), 1u);
}

// A load does not empty the engine first: the objects of the second file follow those of the first
// in the list. A caller who wants a fresh interface has to call Clear.
TEST_F(EngineFixture, SecondLoadAddsAndStreamLoadClearsInvalidation) {
    TMemoryStream stream;
    stream.Write(ReadWholeFileText(Fixture("defaults_late.li")));
    // Back to the start, so that the load reads the text from its first byte.
    stream.SetPosition(0);
    engine.LoadFromStream(stream);
    EXPECT_FALSE(Get("WSecond").Invalidated);
    engine.LoadFromFile(Fixture("malformed.li"));
    EXPECT_EQ(Names(), (Lines{"WFirst", "WSecond", "W1", "W2", "W3", "W4", "W5", "W6"}));
}

// Name and ParentName go in as they are, without escaping, so they must hold no markup characters.
// The fixed width of 10 lets a test see that the property pass reached the form.
std::string FormObject(const std::string& Name, const std::string& ParentName) {
    return "<o c=\"TZelForm\"><p n=\"Name\">" + Name + "</p><p n=\"ParentName\">" + ParentName +
           "</p><p n=\"Width\">10</p></o>";
}

// A names B as its parent and B names A, C names itself, and D hangs on to the loop from outside.
// A loses its parent, which opens the loop, so B can stay under A and D under B.
TEST_F(EngineFixture, FormsThatAreTheirOwnParentsLoseTheParentThatClosesTheLoop) {
    TMemoryStream stream;
    stream.Write("<ZelInterface>" + FormObject("A", "B") + FormObject("B", "A") + FormObject("C", "C") +
                 FormObject("D", "B") + "</ZelInterface>");
    stream.SetPosition(0);
    engine.LoadFromStream(stream);
    // Once after the parents are resolved, once more after the property pass has written every
    // ParentName again.
    const Lines loops{
        "[TZelInterfaceEngine.SetParents] The form \"A\" is its own parent through \"B\": it is given none!",
        "[TZelInterfaceEngine.SetParents] The form \"C\" is its own parent through \"C\": it is given none!"};
    // Two loops reported in two rounds make four lines. The second round is needed because the
    // property pass puts the looping names back.
    EXPECT_EQ(log.Errors(), (Lines{loops[0], loops[1], loops[0], loops[1]}));
    EXPECT_EQ(Get("A").ParentName, "");
    EXPECT_EQ(Get("A").Parent(), nullptr);
    EXPECT_EQ(Get("B").Parent(), &Get("A"));
    ASSERT_EQ(Get("B").Children.size(), 1u);
    EXPECT_EQ(Get("B").Children[0]->Name(), "D");
    EXPECT_TRUE(Get("C").Children.empty());
    // Nothing is compared after this call. It has to come back at all, which a walk along looping
    // parents would not do.
    engine.RealignForms();
    // Deleting a form takes everything below it along: B is under A and D under B, so C alone is
    // left.
    engine.DeleteObjectByName("A");
    EXPECT_EQ(Names(), Lines{"C"});
}

// The first form has an empty name and W an empty ParentName, so a plain comparison of names would
// make one the parent of the other. An empty parent name has to mean no parent.
TEST_F(EngineFixture, NamelessFormIsNobodysParent) {
    TMemoryStream stream;
    stream.Write("<ZelInterface>" + FormObject("", "") + FormObject("W", "") + "</ZelInterface>");
    stream.SetPosition(0);
    engine.LoadFromStream(stream);
    // Fetched by position, since there is no name to ask for. Objects stand in document order,
    // which makes the nameless form number 0.
    EXPECT_TRUE(dynamic_cast<TZelForm&>(*engine.Objects()[0]).Children.empty());
    engine.RealignForms();
    EXPECT_EQ(Get("W").Width, 10);
}

TEST_F(EngineFixture, ArchiveEntryLoadsWithItsHintAndAMissingEntryWithItsError) {
    // Declared before the archive and so destroyed after it: the folder is there for as long as
    // the archive is open.
    TempFolder folder;
    const std::string data = folder.Path("data");
    ForceDirectories(data);
    WriteWholeFile(data + "/basic.li", ReadWholeFileText(Fixture("basic.li")));
    const std::string archivePath = folder.Path("game.zxc");
    // An exit code other than 0 ends the test here, as the lines below would have no archive to
    // open.
    ASSERT_EQ(
        RunProgram(ZEL_ZXCPACK_PATH, {"build", archivePath, data}, folder.Path("out"), folder.Path("err")),
        0);
    TFileFolder archive(archivePath);
    // Marks how far the hints have come, so that the check below compares those of the two archive
    // loads alone.
    const std::size_t hints = log.Hints().size();
    // The entry was packed as basic.li and is found in capitals too. The hint repeats the name as
    // the caller wrote it, not as it is stored.
    engine.LoadFromFileFolder("BASIC.LI", archive);
    engine.LoadFromFileFolder("missing.li", archive);
    EXPECT_EQ(Names(), (Lines{"WTitle", "WTitle_Page1", "WTitle_Page2", "WTitle_BPlay", "WMenu"}));
    EXPECT_EQ(Since(log.Hints(), hints), Lines{"TZelInterfaceEngine.LoadFromFileFolder(BASIC.LI,..) - Done"});
    // The last error is the one to look at, because loading basic.li has already logged errors of
    // its own. The missing entry adds no object and no hint.
    EXPECT_EQ(log.Errors().back(),
              "TZelInterfaceEngine.LoadFromFileFolder(missing.li) - File do not exists in folder!");
    EXPECT_FALSE(Get("WTitle").Invalidated);
    EXPECT_EQ(engine.Parser.TagCount(), 0);
}

// The failure to open the file ends inside LoadFromFile: the caller gets a log line and an
// unchanged engine, not an exception.
TEST_F(EngineFixture, UnreadableFileLogsTheLoadLine) {
    engine.LoadFromFile(Fixture("no_such.li"));
    EXPECT_EQ(log.Errors(), (Lines{"Exception error in [TZelInterfaceEngine.LoadFromFile]"}));
    EXPECT_TRUE(engine.Objects().empty());
}

// ---------------------------------------------------------------------------------------------
// The modal stack

class ModalStack : public EngineFixture {
protected:
    // Four forms of 100 x 50 that are not yet shown, and a button that is no form, for the calls
    // that must refuse it. Link comes last, when all the names exist.
    ModalStack() {
        for (const char* name : {"A", "B", "C", "D"}) {
            TZelForm& form = Add(name);
            form.SetWidth(100);
            form.SetHeight(50);
        }
        // B alone is moved, so that its rectangle can be told from those of the other forms.
        Get("B").SetLeft(30);
        Get("B").SetTop(40);
        Add<TEngineButton>("NotAForm", "TEngineButton");
        Link();
    }
    void Show(const Lines& Names) {
        for (const std::string& name : Names) engine.ShowModal(name);
    }
};

// The stack is listed from the bottom up, so the form shown last stands at the end. Showing a form
// that is already in it neither repeats it nor brings it to the top.
TEST_F(ModalStack, ShowingPushesOnceAndOnlyForms) {
    Show({"A", "B", "C"});
    EXPECT_EQ(Stack(), (Lines{"A", "B", "C"}));
    EXPECT_TRUE(Get("B").Visible);
    // Set by hand, so that a second showing which started B afresh would be noticed in the check
    // further down.
    Get("B").TickedSinceShown = true;
    engine.ShowModal("B");
    engine.ShowModal("Nobody");
    engine.ShowModal("NotAForm");
    EXPECT_EQ(Stack(), (Lines{"A", "B", "C"}));
    EXPECT_TRUE(Get("B").TickedSinceShown);
    EXPECT_EQ(engine.TopModal(), &Get("C"));
    EXPECT_TRUE(engine.IsModal("A"));
    // Names of modal forms are compared with regard to case.
    EXPECT_FALSE(engine.IsModal("a"));
    // An unknown name or a widget that is no form is passed over without a word when shown. Hiding
    // such a name is logged instead, if the stack holds anything.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ModalStack, HidingAMiddleFormPopsEverythingAboveIt) {
    Show({"A", "B", "C"});
    // Cleared first, so that the flag found below can only come from the hiding.
    Get("A").SetInvalidated(false);
    engine.HideModal("B");
    EXPECT_EQ(Stack(), (Lines{"A"}));
    EXPECT_FALSE(Get("B").Visible);
    EXPECT_FALSE(Get("C").Visible);
    EXPECT_TRUE(Get("A").Visible);
    EXPECT_TRUE(Get("A").Invalidated);
    // This is the area B uncovers: 30 + 100 = 130 and 40 + 50 = 90. C stood at 0,0 and was popped
    // as well, but its area is not joined to the rectangle.
    EXPECT_EQ(Get("A").InvalidRect, (TRect{30, 40, 130, 90}));
}

TEST_F(ModalStack, AbsentNameIsLoggedAndChangesNothing) {
    // On an empty stack hiding does nothing and logs nothing. The complaint about an absent name
    // needs at least one shown form.
    engine.HideModal("A");
    EXPECT_TRUE(log.Errors().empty());
    Show({"A", "B"});
    engine.HideModal("X");
    // ChangeModal hides first, which is why the log names HideModal. As the hiding fails, C is not
    // shown either.
    engine.ChangeModal("NotAForm", "C");
    EXPECT_EQ(Stack(), (Lines{"A", "B"}));
    EXPECT_EQ(log.Errors(),
              (Lines{"Exception error in [TZelInterfaceEngine.HideModal] [Name:X] not present in ModalList!",
                     "Exception error in [TZelInterfaceEngine.HideModal] [Name:NotAForm] not present in "
                     "ModalList!"}));
}

TEST_F(ModalStack, ChangeReplacesTheNamedFormAndAllAboveIt) {
    Show({"A", "B", "C"});
    // C and B are popped before D is pushed, so D lands directly on A.
    engine.ChangeModal("B", "D");
    EXPECT_EQ(Stack(), (Lines{"A", "D"}));
    engine.ChangeTopModal("B");
    EXPECT_EQ(Stack(), (Lines{"A", "B"}));
    engine.HideModalList();
    EXPECT_EQ(Stack(), Lines{});
    EXPECT_EQ(engine.TopModal(), nullptr);
    // With the stack empty there is no top to hide or replace. ChangeTopModal then does not show
    // its form either, so B stays out.
    engine.HideTopModal();
    engine.ChangeTopModal("B");
    EXPECT_EQ(Stack(), Lines{});
}

// ---------------------------------------------------------------------------------------------
// Scripts through the engine

TEST_F(EngineFixture, ClickRunsItsScriptsAfterTheFormHasHandledTheEvent) {
    // Every script starts with A alone on the stack. A command counts only with its closing
    // semicolon, and the next must follow without a gap: the fourth script loses C because its
    // last semicolon is absent, the sixth because of the space after its first. ChangeModal
    // without HideForm replaces the top form, and an attribute it does not know, such as Tail, is
    // ignored.
    struct {
        std::string Script;
        Lines Stack;
    } const cases[] = {
        {"ChangeModal ShowForm=\"B\";", {"B"}},
        {"ChangeModal HideForm=\"A\" ShowForm=\"C\";", {"C"}},
        {"ChangeModal HideForm=\"A\" ShowForm=\"C\" Tail=\"B\";", {"C"}},
        {"ShowModal Form=\"B\";ShowModal Form=\"C\"", {"A", "B"}},
        {"HideModal;ShowModal Form=\"C\";", {"C"}},
        {"ShowModal Form=\"B\"; ShowModal Form=\"C\";", {"A", "B"}},
    };
    FormWithButton("A", "");
    Add("B");
    Add("C");
    Link();
    for (const auto& c : cases) {
        // The stack left by the script before is emptied, so that each case begins from the same
        // state.
        engine.HideModalList();
        Get<TEngineButton>("A_B").OnMouseUp = c.Script;
        engine.ShowModal("A");
        Click();
        EXPECT_EQ(Stack(), c.Stack) << c.Script;
        // The sender outlives the run: it stays set after the queue has been emptied.
        EXPECT_EQ(engine.ScriptSender(), &Get<TEngineButton>("A_B"));
        EXPECT_EQ(engine.ScriptQueue.TagCount(), 0);
    }
    // The commands that were dropped for their form leave no trace in the log.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EngineFixture, SoundPlaysFirstAndSetPropKeepsAQuotedSemicolon) {
    // The semicolon between the two words stands inside quotes and must not end the command. The
    // last argument names the sound that the click plays.
    FormWithButton("A", "SetProp Object=\"A\" Prop=\"Picture\" Value=\"one;two\";", "Click");
    Link();
    engine.ShowModal("A");
    Click();
    EXPECT_EQ(music->Played, Lines{"Click"});
    EXPECT_EQ(Get("A").Picture, "one;two");
}

TEST_F(EngineFixture, FailingCommandIsNotRunAgainByTheNextRun) {
    // The second command lacks its Form and fails. The first has already taken effect, the third
    // is given up along with the rest of the queue.
    FormWithButton("A", "ShowModal Form=\"B\";ShowModal;ShowModal Form=\"C\";");
    Add("B");
    Add("C");
    Link();
    engine.ShowModal("A");
    Click();
    EXPECT_EQ(Stack(), (Lines{"A", "B"}));
    EXPECT_EQ(log.Errors(), Lines{"Exception error in [TZelInterfaceEngine.RunScripts]"});
    // B is taken away so that a repeat of the first command would show. Neither a direct run nor
    // the next mouse event may bring B or C back.
    engine.HideModal("B");
    engine.RunScripts();
    engine.MouseMove(nullptr, 0, 5, 5);
    EXPECT_EQ(Stack(), Lines{"A"});
}

TEST_F(EngineFixture, ScriptsWaitForAnInputEventThatFindsAForm) {
    Add("A");
    Add("B");
    engine.AddScript("A", "ShowModal Form=\"B\";");
    // No form is shown yet, so this event finds none and the script stays in the queue.
    engine.MouseDown(nullptr, mbLeft, ssLeft, 1, 1);
    EXPECT_EQ(engine.ScriptQueue.TagCount(), 1);
    engine.ShowModal("A");
    bool handled = false;
    // Now A is there to receive the event. The wheel serves as well as a button, and the waiting
    // script runs and puts B on top.
    engine.MouseWheel(nullptr, 0, 120, {1, 1}, handled);
    EXPECT_EQ(Stack(), (Lines{"A", "B"}));
    // An empty script changes neither the queue nor the sender.
    engine.AddScript("B", "");
    EXPECT_EQ(engine.ScriptSender(), &Get("A"));
}

// The game window: its handlers are published methods of a description made at run time.
class TRecordingWindow : public TZelPersistent {
public:
    const TZelClassInfo& ClassInfo() const override { return *Info; }
    // Not owned, and null until the test sets it. ClassInfo dereferences it, so it has to be set
    // before the engine is given the window.
    const TZelClassInfo* Info = nullptr;
};

TEST_F(EngineFixture, HandlerShowingAFormLeavesItOnTop) {
    // The first method exists in the window's description and the second does not. The run has to
    // get past the missing one without an error.
    FormWithButton("A", "ExecMethod Method=\"A_B_MouseUp\";ExecMethod Method=\"Missing\";");
    Add("B");
    Link();
    TRecordingWindow window;
    std::string sender;
    // The handler holds sender and engine by reference, so both have to live for as long as it can
    // be called.
    const TZelClassInfo info = TZelClassBuilder<TRecordingWindow>("TRecordingWindow")
                                   .Method("A_B_MouseUp",
                                           [&](TRecordingWindow&) {
                                               // Read during the call, which proves that the sender
                                               // is already set when a handler runs.
                                               sender = engine.ScriptSender()->Name();
                                               engine.ShowModal("B");
                                           })
                                   .Build();
    window.Info = &info;
    engine.SetGameForm(&window);
    engine.ShowModal("A");
    Click();
    EXPECT_EQ(sender, "A_B");
    EXPECT_EQ(Stack(), (Lines{"A", "B"}));
    // Each ExecMethod announces the name it looks for. A method that is not found adds a hint of
    // its own and no error.
    EXPECT_EQ(log.Hints(),
              (Lines{"TZelInterfaceEngine.RunScripts T2.GetAttributeByName(Method).Value=A_B_MouseUp",
                     "TZelInterfaceEngine.RunScripts T2.GetAttributeByName(Method).Value=Missing",
                     "Missing - not found"}));
}

// ---------------------------------------------------------------------------------------------
// Input gating, ticking and drawing

TEST_F(EngineFixture, MouseIsWithheldWhileTheOpeningEffectRunsButKeysAndWheelArrive) {
    TEngineButton& button = FormWithButton("A", "");
    // Keys go to the focused widget; without this the key event would not show up in the list.
    button.SetFocused(true);
    Get("A").SetOpeningEffectName("Open");
    // A length of 2 lasts for two ticks: the effect is still running after the one at 1000 and
    // over after the one at 1016.
    graphic->EffectLengths["Open"] = 2;
    Link();
    engine.ShowModal("A");
    // Sends the same five events each time, so that the two lists differ by exactly what the
    // effect holds back: the three mouse events.
    auto everyEvent = [&] {
        std::uint16_t key = 13;
        bool handled = false;
        engine.MouseDown(nullptr, mbLeft, ssLeft, 5, 5);
        engine.MouseMove(nullptr, ssLeft, 6, 6);
        engine.MouseUp(nullptr, mbLeft, 0, 6, 6);
        engine.KeyDown(nullptr, key, 0);
        engine.MouseWheel(nullptr, 0, -120, {6, 6}, handled);
    };
    engine.UpDateObjects(1000);
    ASSERT_TRUE(Get("A").OpeningRunning);
    everyEvent();
    EXPECT_EQ(button.Received, (Lines{"key", "wheel"}));
    engine.UpDateObjects(1016);
    ASSERT_FALSE(Get("A").OpeningRunning);
    button.Received.clear();
    everyEvent();
    EXPECT_EQ(button.Received, (Lines{"down", "move", "up", "key", "wheel"}));
}

TEST_F(EngineFixture, FormJustShownIsDrawnOnlyAfterItsFirstTick) {
    Add("A").SetPicture("pa");
    Add("B").SetPicture("pb");
    Link();
    engine.ShowModal("A");
    engine.Draw();
    EXPECT_EQ(graphic->TakeCalls(), Lines{});
    engine.UpDateObjects(1000);
    // Throws away what the tick itself may have drawn, leaving the next check with the calls of
    // Draw alone.
    graphic->TakeCalls();
    engine.ShowModal("B");
    engine.Draw();
    // B has been shown but not ticked and is left out, while A below it goes on being drawn.
    EXPECT_EQ(graphic->TakeCalls(), (Lines{"Draw pa 0,0 on '' alpha 255"}));
    engine.UpDateObjects(1016);
    graphic->TakeCalls();
    engine.Draw();
    EXPECT_EQ(graphic->TakeCalls(), (Lines{"Draw pa 0,0 on '' alpha 255", "Draw pb 0,0 on '' alpha 255"}));
}

TEST_F(EngineFixture, FormBelowAnOpaqueFormIsDrawnCoveredWithoutWaitingForItsTick) {
    Add("A").SetPicture("pa");
    TZelForm& top = Add("B");
    top.SetPicture("pb");
    // Neither form has had a tick. Under an opaque form A is drawn all the same, while B on top
    // still has to wait for its own.
    top.UseOpaqueRect = true;
    Link();
    engine.ShowModal("A");
    engine.ShowModal("B");
    engine.Draw();
    EXPECT_EQ(graphic->TakeCalls(), (Lines{"Draw pa 0,0 on '' alpha 255"}));
}

// A drawing interface whose screen size the test sets.
class TResizableGraphic : public TWidgetGraphic {
public:
    void GetScreenSize(std::int32_t& Width, std::int32_t& Height) override {
        Width = Size.X;
        Height = Size.Y;
    }
    // Starts at 800 x 600, the size the engine already has, so the first update finds no change
    // and makes no calls.
    TPoint Size{800, 600};
};

TEST_F(EngineFixture, ScreenSizeChangeMakesEffectSurfacesOfFormsWithAnOpeningEffect) {
    auto resizable = std::make_shared<TResizableGraphic>();
    // The test keeps its own pointer to the interface, so that it can change the size after the
    // engine has taken it over.
    engine.SetGraphic(resizable);
    TZelForm& opening = Add("WOpen");
    opening.SetOpeningEffectName("In");
    opening.SetWidth(40);
    opening.SetHeight(30);
    TZelForm& closing = Add("WClose");
    closing.SetClosingEffectName("Out");
    closing.SetWidth(40);
    closing.SetHeight(30);
    TZelForm& flat = Add("WFlat");
    flat.SetOpeningEffectName("In");
    engine.UpdateScreenSize();
    EXPECT_EQ(resizable->TakeCalls(), Lines{});
    resizable->Size = {1024, 768};
    engine.UpdateScreenSize();
    EXPECT_EQ(engine.ScreenWidth(), 1024);
    // WOpen alone qualifies. WClose has only a closing effect, and WFlat has an opening effect but
    // was given no size to make a surface of.
    EXPECT_EQ(resizable->TakeCalls(),
              (Lines{"CreateSurface WOpen_Surface 40x30 source WOpen_Surface tag 0 alpha 0"}));
}

TEST_F(EngineFixture, PictureAndFontListsJoinTheFormsWithoutRepeats) {
    engine.LoadFromFile(Fixture("basic.li"));
    // Names come in the order of their first use, with a line break between two names and none
    // after the last.
    EXPECT_EQ(engine.GetPicturesList(), "title\r\npage\r\nbutton\r\nbutton_over\r\nmenu");
    EXPECT_EQ(engine.GetFontsList(), "");
}

// ---------------------------------------------------------------------------------------------
// Deletion

TEST_F(EngineFixture, DeletedLinkedWidgetIsForgottenByItsSource) {
    Add("F");
    TEngineLink& source = Add<TEngineLink>("Source", "TEngineLink", "F");
    Add<TEngineLink>("Copy", "TEngineLink", "F").SetSource("Source");
    Add<TEngineLink>("After", "TEngineLink", "F");
    Link();
    ASSERT_EQ(source.Destinations.size(), 1u);
    engine.DeleteObjectByName("Copy");
    EXPECT_TRUE(source.Destinations.empty());
    // A changed caption is passed on to the linked widgets. If the source still held the deleted
    // one, this call would reach into a destroyed object.
    source.SetCaption("changed");
    EXPECT_EQ(Names(), (Lines{"F", "Source", "After"}));
    EXPECT_EQ(Get("F").Children.size(), 2u);
    // A source deleted first leaves its destination without a source.
    Add<TEngineLink>("Copy2", "TEngineLink", "F").SetSource("After");
    engine.DeleteObjectByName("After");
    EXPECT_EQ(Get<TEngineLink>("Copy2").Source, nullptr);
}

TEST_F(EngineFixture, DeletedLabelLeavesItsSourcesAndDeletedSourceLeavesItsDestination) {
    Add("F");
    for (const char* name : {"S1", "S2", "D", "E"}) Add<TZelLabel>(name, "TZelLabel", "F");
    Link();
    // The list of sources is split at semicolons, so D and E each hang on both S1 and S2.
    Get<TZelLabel>("D").SetSourceName("S1;S2");
    Get<TZelLabel>("E").SetSourceName("S1;S2");
    engine.DeleteObjectByName("D");
    // The source no longer reaches the deleted label when its caption changes.
    Get<TZelLabel>("S1").SetCaption("changed");
    EXPECT_EQ(Get<TZelLabel>("S1").Destinations, (std::vector<TZelLabel*>{&Get<TZelLabel>("E")}));
    EXPECT_TRUE(log.Errors().empty());
    // Losing a source is not as quiet as losing a destination: the names of E are looked up again
    // with S1 gone, which logs one line, and the list shrinks to S2.
    engine.DeleteObjectByName("S1");
    EXPECT_EQ(Get<TZelLabel>("E").SourcesList, "S2");
    EXPECT_EQ(Get<TZelLabel>("E").Sources, (std::vector<TZelLabel*>{&Get<TZelLabel>("S2")}));
    EXPECT_EQ(log.Errors(),
              Lines{"Exception error in [TZelLabel.SetSourceName (ObjectName:\"E\")] S1 not found!"});
    EXPECT_EQ(Names(), (Lines{"F", "S2", "E"}));
    EXPECT_EQ(Get("F").Children.size(), 2u);
}

TEST_F(EngineFixture, DeletedFormInTheMiddleLeavesOnlyItsOwnPlaceInTheStack) {
    for (const char* name : {"A", "B", "C"}) Add(name);
    Add<TEngineButton>("B_Button", "TEngineButton", "B");
    Add("D");
    Link();
    for (const char* name : {"A", "B", "C"}) engine.ShowModal(name);
    engine.AddScript("B_Button", "");
    // This makes B the sender. The empty script before it does not count, so the pointer that
    // deletion has to clear is the one to B.
    engine.AddScript("B", "HideModal;");
    engine.DeleteObjectByName("B");
    // HideModal would have popped C together with B. Deletion takes out the one form and leaves C
    // on the stack, now directly above A.
    EXPECT_EQ(Stack(), (Lines{"A", "C"}));
    EXPECT_EQ(Names(), (Lines{"A", "C", "D"}));
    EXPECT_EQ(engine.ScriptSender(), nullptr);
    engine.DeleteObjectByName("C");
    EXPECT_EQ(Stack(), Lines{"A"});
    engine.DeleteObjectByName("Nobody");
    EXPECT_EQ(Names(), (Lines{"A", "D"}));
}

TEST_F(EngineFixture, DeletedEffectFormIsNoLongerTickedOrDrawn) {
    TZelForm& form = Add("A");
    form.SetClosingEffectName("Out");
    form.SetWidth(10);
    form.SetHeight(10);
    Link();
    engine.ShowModal("A");
    // Showing a form with a closing effect makes it the engine's effect form. That is one more
    // pointer which deletion has to clear, or the tick and the drawing below would use a destroyed
    // form.
    ASSERT_EQ(engine.EffectForm(), &form);
    engine.HideModal("A");
    engine.DeleteObjectByName("A");
    EXPECT_EQ(engine.EffectForm(), nullptr);
    engine.UpDateObjects(1000);
    engine.Draw();
    EXPECT_EQ(graphic->TakeCalls(), Lines{});
    EXPECT_TRUE(log.Errors().empty());
}

// ---------------------------------------------------------------------------------------------
// Language overlays on a loaded interface

TEST_F(EngineFixture, OverlayARestoreOverlayBRestoreReturnsToTheFile) {
    engine.LoadFromFile(Fixture("basic.li"));
    engine.LoadModificator(Fixture("overlay_a.lng"));
    EXPECT_EQ(Get("WTitle").Picture, "title_fr");
    // Puts the file's values back before the next overlay, so that the second does not build on
    // the first.
    engine.RestoreModProps();
    engine.LoadModificator(Fixture("overlay_b.lng"));
    EXPECT_EQ(Get("WTitle").Picture, "title");
    EXPECT_EQ(Get("WMenu").Width, 260);
    engine.RestoreModProps();
    EXPECT_EQ(Get("WTitle").Picture, "title");
    EXPECT_EQ(Get("WMenu").Width, 200);
    // Restoring does not forget: the remembered values are still there afterwards, ready for the
    // next restore.
    EXPECT_EQ(engine.ModProps.TagCount(), 2);
}

TEST_F(EngineFixture, OverlayWithAnUnknownPropertyEndsAtIt) {
    engine.LoadFromFile(Fixture("basic.li"));
    // The file logs errors of its own, so the count is taken before the overlay.
    const std::size_t errors = log.Errors().size();
    engine.LoadModificator(Fixture("overlay_unknown.lng"));
    // What stood before the unknown property is applied and stays. A normal load logs a refused
    // value and goes on, whereas an overlay ends there.
    EXPECT_EQ(Get("WMenu").Left, 120);
    EXPECT_EQ(Get("WMenu").Top, 80);
    EXPECT_EQ(Get("WTitle").Picture, "title");
    EXPECT_EQ(Since(log.Errors(), errors),
              Lines{"Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:WMenu] "
                    "[Property:Colour] [Value:255]"});
    // The values set before the break were remembered too, so Left goes from 120 back to 100.
    engine.RestoreModProps();
    EXPECT_EQ(Get("WMenu").Left, 100);
}

TEST_F(EngineFixture, ClearEmptiesStackQueueAndRememberedValues) {
    engine.LoadFromFile(Fixture("basic.li"));
    engine.LoadModificator(Fixture("overlay_b.lng"));
    engine.ShowModal("WTitle");
    engine.AddScript("WTitle", "HideModal;");
    // Stack, queue, remembered values and sender have all been filled by now. The stack and the
    // sender point into the objects, so they cannot outlast them.
    engine.Clear();
    EXPECT_TRUE(engine.Objects().empty());
    EXPECT_EQ(Stack(), Lines{});
    EXPECT_EQ(engine.ScriptQueue.TagCount(), 0);
    EXPECT_EQ(engine.ModProps.TagCount(), 0);
    EXPECT_EQ(engine.ScriptSender(), nullptr);
}

}  // namespace
}  // namespace zel::testing
