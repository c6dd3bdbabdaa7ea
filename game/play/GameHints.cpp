// The hint table and its four kinds of rows.
#include "game/play/GameHints.h"

#include <array>
#include <string>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameConstants.h"
#include "game/play/GameHost.h"
#include "game/play/GamePersPos.h"
#include "game/play/GameTimers.h"

namespace zel {

namespace {

// The kind picks the one routine that ShowHints runs for a row, and with it which columns of the
// row are read. The other columns stay 0 or empty: a WindowBubble row leaves Width and Left at 0,
// because ShowWindowBubble writes its own fixed 250 and 300.
enum class THintKind : std::uint8_t {
    Bubble,         // the shop floor's bubble, with or without its pointer
    WindowBubble,   // the bubble inside a choice window
    Advice,         // the advice window's text, with or without an arrow
    HeroineAdvice,  // the heroine's advice window
};

// What a row does beyond its kind.
enum THintExtra : std::uint8_t {
    // The values are single bits, joined with | in a row: hint 25 holds 8 + 16 = 24. ShowBubble
    // tests the bits 1, 2 and 4, ShowAdvice the bits 8 and 16; a bit set on a row of another kind
    // has no effect.
    kNoExtra = 0,
    kLeftByZone = 1,    // Left from the zone ZoneID's picture (hint 13)
    kAdviceAway = 2,    // the advice window moves out of sight (hint 30)
    kPlacesPerson = 4,  // one step of the customer PersonIndex (hints 30 and 31)
    kOpensWindow = 8,   // the advice window is opened
    kStopsTimers = 16,  // the game timers stop
};

// One hint as constant data. The string views point at literals, so a row can be used for as long
// as the program runs.
struct THintRow {
    std::int32_t Number;
    THintKind Kind;
    std::string_view Caption;  // the resource label whose caption is shown
    // Bubble: its place and width. Window bubble: the label, and Top. Advice: the arrow sub-form
    // (none when empty) and its place relative to the window.
    std::string_view Target;
    std::int32_t Width, Left, Top;
    // The bubble's pointer picture (none when empty) and its place.
    std::string_view Pointer;
    // A place of its own, except under kLeftByZone, where PointerLeft is a distance added to the
    // bubble's computed Left.
    std::int32_t PointerLeft, PointerTop;
    // One byte of THintExtra bits; 32, 64 and 128 are still free.
    std::uint8_t Extras;
};

using enum THintKind;

// Rows are found by Number, not by position, and the numbers have gaps. A hint's number need not
// match its label's: hint 12 shows LHint13, 13 shows LHint26 and 14 shows LHint12. The array size
// must follow the rows: with too few of them the rest would be zeroed rows that answer to number 0
// as empty bubbles.
constexpr std::array<THintRow, 29> kHintRows{{
    {2, Bubble, "WResource_LHint2", "", 250, 220, 100, "", 0, 0, kNoExtra},
    {3, WindowBubble, "WResource_LHint3", "WSelectOutfits_LDialog1", 0, 0, 250, "", 0, 0, kNoExtra},
    {4, Bubble, "WResource_LHint4", "", 250, 220, 100, "", 0, 0, kNoExtra},
    {7, Bubble, "WResource_LHint7", "", 250, 405, 65, "W_TR.png", 575, 25, kNoExtra},
    {8, Bubble, "WResource_LHint8", "", 250, 60, 100, "W_TL.png", 60, 60, kNoExtra},
    {9, Bubble, "WResource_LHint9", "", 250, 150, 160, "", 0, 0, kNoExtra},
    {10, WindowBubble, "WResource_LHint10", "WSelectOutfits_LDialog1", 0, 0, 250, "", 0, 0, kNoExtra},
    {11, Bubble, "WResource_LHint11", "", 250, 150, 160, "", 0, 0, kNoExtra},
    {12, Bubble, "WResource_LHint13", "", 250, 150, 160, "", 0, 0, kNoExtra},
    {13, Bubble, "WResource_LHint26", "", 250, 0, 100, "W_RT.png", 263, 150, kLeftByZone},
    {14, Bubble, "WResource_LHint12", "", 300, 100, 420, "", 0, 0, kNoExtra},
    {18, Advice, "WResource_TFAdvices_LVIPScreen2", "WGrannyAdvice_TFArrows6", 0, -20, -500, "", 0, 0,
     kNoExtra},
    {23, Advice, "WResource_TFAdvices_LPrizes1", "", 0, 0, 0, "", 0, 0, kOpensWindow},
    {25, Advice, "WResource_TFAdvices_LAddGloves1", "WGrannyAdvice_TFArrows6", 0, -48, -436, "", 0, 0,
     kOpensWindow | kStopsTimers},
    {26, Advice, "WResource_TFAdvices_LAddGlassAndBag1", "WGrannyAdvice_TFArrows6", 0, -68, -436, "", 0, 0,
     kOpensWindow | kStopsTimers},
    {27, Advice, "WResource_TFAdvices_LAddAccessories1", "WGrannyAdvice_TFArrows7", 0, -48, -436, "", 0, 0,
     kOpensWindow | kStopsTimers},
    {28, Advice, "WResource_TFAdvices_LAwards1", "", 0, 0, 0, "", 0, 0, kOpensWindow},
    {29, Bubble, "WResource_LHint17", "", 300, 250, 250, "", 0, 0, kNoExtra},
    {30, Bubble, "WResource_LHint18", "", 250, 110, 275, "", 0, 0, kAdviceAway | kPlacesPerson},
    {31, Bubble, "WResource_LHint19", "", 250, 200, 160, "", 0, 0, kPlacesPerson},
    {32, Bubble, "WResource_LHint21", "", 250, 300, 260, "", 0, 0, kNoExtra},
    {33, Bubble, "WResource_LHint22", "", 250, 200, 190, "", 0, 0, kNoExtra},
    {39, HeroineAdvice, "WResource_LDialogEnd_Marwen1", "", 0, 0, 0, "", 0, 0, kNoExtra},
    {40, HeroineAdvice, "WResource_LDialogEnd_Marwen2", "", 0, 0, 0, "", 0, 0, kNoExtra},
    {41, HeroineAdvice, "WResource_LDialogEnd_Marwen3", "", 0, 0, 0, "", 0, 0, kNoExtra},
    {44, WindowBubble, "WResource_LHint23", "WSelectOutfits2_LDialog1", 0, 0, 250, "", 0, 0, kNoExtra},
    {45, WindowBubble, "WResource_LHint24", "WSelectFootWears_LDialog1", 0, 0, 250, "", 0, 0, kNoExtra},
    {46, WindowBubble, "WResource_LHint25", "WSelectHat_LDialog1", 0, 0, 100, "", 0, 0, kNoExtra},
    {210, Advice, "WResource_LHint13", "", 0, 0, 0, "", 0, 0, kOpensWindow},
}};

// Widgets are reached by name, and the host skips a name that does not exist, so a misspelt one
// shows nothing instead of raising an error.
constexpr std::string_view kBubble = "WGame_LDialog1";
constexpr std::string_view kPointer = "WGame_LDialogPicture1";
// Serves both as the form name for ShowModal and as the widget whose Top is moved.
constexpr std::string_view kAdviceWindow = "WGrannyAdvice";
constexpr std::string_view kAdviceText = "WGrannyAdvice_LAdviceText";
// The bubble picture of the choice windows and its fixed place.
constexpr std::string_view kWindowBubblePicture = "Window.png";

// Scans from the top, so of two rows with the same number only the first would be shown. A number
// in a gap, such as 5, gives nullptr, which the caller has to test.
const THintRow* FindRow(std::int32_t Number) {
    for (const THintRow& row : kHintRows)
        if (row.Number == Number) return &row;
    return nullptr;
}

// The text is read from the resource label at the moment the hint is shown, so the table holds
// label names and no wording.
std::string Caption(IHostWidgets& Widgets, std::string_view Label) {
    return Widgets.Get(Label, "Caption").ToText();
}

// All three mouse states get the same picture, so the widget looks the same when the mouse is over
// it or pressed on it.
void SetPictures(IHostWidgets& Widgets, std::string_view Widget, std::string_view Picture) {
    for (const std::string_view property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        Widgets.Set(Widget, property, Picture);
}

// Fills the shop floor's bubble and makes it visible only after its place and text are set. It
// relies on ShowHints having hidden the pointer: a row without a pointer picture does not touch
// it.
void ShowBubble(const TPlay& Play, const THintRow& Row, std::int32_t ZoneID, std::int32_t PersonIndex) {
    IHostWidgets& widgets = Play.Host.Widgets();
    TGame& game = Play.Game;
    std::int32_t left = Row.Left;
    std::int32_t pointerLeft = Row.PointerLeft;
    if (Row.Extras & kLeftByZone) {
        const std::int32_t zone = game.GetZoneByID(ZoneID);
        // Puts the pointer at the picture's X: for hint 13 and a picture at X 500, left is 500 -
        // 263 = 237 and the pointer goes to 237 + 263 = 500. When the zone is not found, the
        // bubble stands at 200 and the pointer at 463. The result is not limited to the screen: X
        // 100 gives -163.
        left = zone < 0 ? 200 : game.CurrentZones()[static_cast<std::size_t>(zone)].PosPicture.X - 263;
        pointerLeft = left + Row.PointerLeft;
    }
    widgets.Set(kBubble, "Width", IntToStr(Row.Width));
    widgets.Set(kBubble, "Left", IntToStr(left));
    widgets.Set(kBubble, "Top", IntToStr(Row.Top));
    widgets.Set(kBubble, "Caption", Caption(widgets, Row.Caption));
    widgets.Set(kBubble, "Visible", "True");
    if (!Row.Pointer.empty()) {
        widgets.Set(kPointer, "Left", IntToStr(pointerLeft));
        widgets.Set(kPointer, "Top", IntToStr(Row.PointerTop));
        widgets.Set(kPointer, "Visible", "True");
        SetPictures(widgets, kPointer, Row.Pointer);
    }
    // The window is only moved, not taken off the modal stack; ShowAdvice sets its Top back to
    // 436.
    if (Row.Extras & kAdviceAway) widgets.Set(kAdviceWindow, "Top", "1000");
    if (Row.Extras & kPlacesPerson) {
        // Not handed its lists: the demo's customers while the demo plays.
        tPersonArr& persons =
            game.Shell.GameState == TGameState::PlayDemo ? game.Demo.DemoPersons : game.People.Persons;
        // The sign is tested before the cast, since the default -1 would become a huge unsigned
        // index. An index outside the list skips only the customer's step; the bubble is already
        // showing.
        if (PersonIndex >= 0 && static_cast<std::size_t>(PersonIndex) < persons.size())
            SetPersPos(Play, persons[static_cast<std::size_t>(PersonIndex)], persons, PersonIndex,
                       game.CurrentZones());
    }
}

// Writes to a label belonging to the choice window, named by the row's Target. ShowHints hides
// only the shop floor's bubble and pointer, so showing another hint does not hide this label.
void ShowWindowBubble(IHostWidgets& Widgets, const THintRow& Row) {
    SetPictures(Widgets, Row.Target, kWindowBubblePicture);
    Widgets.Set(Row.Target, "Width", "250");
    Widgets.Set(Row.Target, "Left", "300");
    Widgets.Set(Row.Target, "Top", IntToStr(Row.Top));
    Widgets.Set(Row.Target, "Caption", Caption(Widgets, Row.Caption));
    Widgets.Set(Row.Target, "Visible", "True");
    Widgets.Set(kBubble, "Visible", "False");
}

void ShowAdvice(const TPlay& Play, const THintRow& Row) {
    IHostWidgets& widgets = Play.Host.Widgets();
    // Blanks the text before the window can open, so that the previous advice does not appear in
    // it.
    widgets.Set(kAdviceText, "Caption", " ");
    // Hint 18 is the one Advice row without this bit: it changes the window's text and place but
    // does not open it.
    if (Row.Extras & kOpensWindow) widgets.ShowModal(std::string(kAdviceWindow));
    widgets.Set(kAdviceWindow, "Top", "436");
    widgets.Set(kAdviceText, "Caption", Caption(widgets, Row.Caption));
    // The arrow's place counts from the window's corner: with the window at Top 436, an arrow Top
    // of -436 is the screen's upper edge.
    if (!Row.Target.empty()) {
        widgets.Set(Row.Target, "Visible", "True");
        widgets.Set(Row.Target, "Left", IntToStr(Row.Left));
        widgets.Set(Row.Target, "Top", IntToStr(Row.Top));
    }
    // Nothing in this routine starts the timers again.
    if (Row.Extras & kStopsTimers) StopTimers(Play);
}

// Always opens its own form, so these rows need no kOpensWindow bit.
void ShowHeroineAdvice(IHostWidgets& Widgets, const THintRow& Row) {
    Widgets.ShowModal("WMarwenAdvice");
    Widgets.Set("WMarwenAdvice_ELText", "Caption", Caption(Widgets, Row.Caption));
    Widgets.Set(kBubble, "Visible", "False");
}

}  // namespace

void ShowHints(const TPlay& Play, std::int32_t Number, std::int32_t /*Reserved1*/, std::int32_t /*Reserved2*/,
               std::int32_t ZoneID, std::int32_t PersonIndex) {
    // Made outside the guarded body because the failure text needs it as well.
    const std::string number = IntToStr(Number);
    Guarded(
        [&] {
            LogHint("TGame.ShowHints(" + number + ") start");
            Play.Game.Tutorial.HintTime = Play.Host.Time().FrameTick();
            IHostWidgets& widgets = Play.Host.Widgets();
            // Hidden before the lookup, so a number without a row simply clears the bubble and
            // pointer of the hint before.
            widgets.Set(kBubble, "Visible", "False");
            widgets.Set(kPointer, "Visible", "False");
            if (const THintRow* row = FindRow(Number)) {
                // There is no default branch: a new THintKind shows nothing until it gets a case
                // here.
                switch (row->Kind) {
                    case Bubble:
                        ShowBubble(Play, *row, ZoneID, PersonIndex);
                        break;
                    case WindowBubble:
                        ShowWindowBubble(widgets, *row);
                        break;
                    case Advice:
                        ShowAdvice(Play, *row);
                        break;
                    case HeroineAdvice:
                        ShowHeroineAdvice(widgets, *row);
                        break;
                }
            }
            // Reached only when no step raised; widget changes made before a failure stay as they
            // are.
            LogHint("TGame.ShowHints(" + number + ") done");
        },
        [&] { return "TGame.ShowHints (" + number + ")"; });
}

bool WGrannyAdvice_BNext_MouseUp(const TPlay& /*Play*/) { return false; }

std::int32_t TutorialStartStep(std::int32_t Episode, std::int32_t Level, bool Ultimate) {
    if (Ultimate) return kNoTutorial;
    // The level limits keep steps such as 400 or -100 from arising: level 2 gives 200, while level
    // 4 falls through to kNoTutorial.
    if (Episode == 1 && Level >= 0 && Level <= 3) return Level * 100;
    if (Episode == 2 && Level == 1) return 700;
    return kNoTutorial;
}

}  // namespace zel
