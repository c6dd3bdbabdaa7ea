#pragma once
// The cut-scene dialog's operations: reading a dialog file into its timeline of events
// (ZelDialogFile.cpp), and running it: the events by their times, the objects they create moved,
// faded and drawn frame by frame, and the presses that end its pauses or skip it (ZelDialog.cpp).
// The records are TDialog, TDialogList and TDialogObject (game/play/GameRecords.h); the game
// holds the running dialog in Game.Run.Level.Dialog. Everything reaches the world through the
// host, so a dialog runs on the tests' recording host as on the game window's.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/GameRecords.h"
#include "game/play/Play.h"

namespace zel {

class TZelParser;
class TZelXMLTag;

// Where the loose installation keeps the dialog files.
inline constexpr std::string_view kDialogFolder = "..\\GameFolder\\\\Data\\Dialogs\\";
// A macro expansion that would give more events than this fails (a dialog holds tens).
inline constexpr std::int32_t kMaxDialogEvents = 10000;

// ---- Reading (ZelDialogFile.cpp)

// The event kind of a tag name (dekNone for any other name).
std::uint8_t DialogEventKind(std::string_view TagName);
// Reads FileName from the archive or the loose dialog folder below BaseFolder (the program's
// folder), expands its macros and appends one event per child of its first "Dialog" element. A
// missing file writes a warning and adds nothing.
void LoadFromFile(const TPlay& Play, TDialog& Dialog, const std::string& FileName,
                  const std::string& BaseFolder);
// Replaces the document by its expansion: the root's children flat, each "Pattern" by its
// template's children with the "%%" values filled, the templates dropped. A document without root
// stays so; an expansion over kMaxDialogEvents logs "TDialog.CreatePatterns" and leaves the
// document as it was.
void CreatePatterns(TZelParser& Document);
// Fills event Index (already appended, default) from Tag; a failed strict reading logs
// "TDialog.GetDialogList" and keeps what was read before it.
void GetDialogList(TDialog& Dialog, const TZelXMLTag& Tag, std::int32_t Index);

// ---- Running (ZelDialog.cpp)

// Runs event 0 and starts the timeline at StartTick.
void Start(const TPlay& Play, TDialog& Dialog, TTick StartTick);
// One frame: the objects advanced, then the events whose time has come; AfterDialog once the last
// event has run.
void TickTimer(const TPlay& Play, TDialog& Dialog, TTick Now);
// Runs the current event.
void CreateEvent(const TPlay& Play, TDialog& Dialog);
// Changes object ObjectIndex by event EventIndex.
void ChangePicture(const TPlay& Play, TDialog& Dialog, std::int32_t ObjectIndex, std::int32_t EventIndex);
// The first object whose ID is ID exactly, -1 when none.
std::int32_t FindObject(const TDialog& Dialog, std::string_view ID);
void StartMove(TDialog& Dialog, std::int32_t ObjectIndex, TPoint From, TPoint To, std::int32_t Duration);
void StartFade(const TPlay& Play, TDialog& Dialog, std::int32_t ObjectIndex, std::uint8_t AlphaFrom,
               std::uint8_t AlphaTo, std::int32_t Duration);
// Advances every object's effect, move and fade over the last frame's length.
void TickObject(const TPlay& Play, TDialog& Dialog, TTick Now);
// Draws the visible pictures, bump pictures and effects onto Surface.
void Draw(const TPlay& Play, TDialog& Dialog, const std::string& Surface);
// A press at (X, Y): a skip button skips, a pause that takes the button ends. True when the press
// hit a button other than the skip buttons. The dialog may be freed by a press it passes on; it
// stays alive until this returns.
bool MouseDown(const TPlay& Play, TDialog& Dialog, TMouseButton Button, TShiftState Shift, std::int32_t X,
               std::int32_t Y);
// Goes on from the "EndForSkip" event: Current := SkipTarget, the time base the system tick.
void SkipDialog(const TPlay& Play, TDialog& Dialog);
// Frees the game's dialog and clears it.
void Destroy(const TPlay& Play);

}  // namespace zel
