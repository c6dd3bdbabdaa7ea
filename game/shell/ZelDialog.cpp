// Running a cut-scene dialog: its timeline, the events, the objects they create, their moves and
// fades, drawing and presses. Objects are held by index only: an appended tail may move the
// array, a removed one shifts the rest.
#include "game/shell/ZelDialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"

namespace zel {

namespace {

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";
// The tail of a bubble typed with "omEffect" shows once the bubble has grown.
constexpr std::int32_t kTailDelayMs = 500;
// A move ends within this distance of its target, a fade within this many opacity steps.
constexpr std::int32_t kMoveSnap = 10;
constexpr std::int32_t kFadeSnap = 20;
// A dialog's change of music: the old one fades out over a second, the new one starts after it.
constexpr std::int32_t kMusicFadeMs = 1000;

std::string_view Flag(bool Value) { return Value ? kTrue : kFalse; }

bool Valid(std::int32_t Index, std::size_t Size) {
    return Index >= 0 && static_cast<std::size_t>(Index) < Size;
}

// The tag name of an event kind, for the trace.
std::string KindTag(std::uint8_t Kind) {
    const std::string_view tag = DialogKindTag(Kind);
    return tag.empty() ? std::string("other") : std::string(tag);
}

// Without a sink nothing is written, though the caller has already built the field texts by then.
void Trace(const TPlay& Play, std::string_view Event, std::initializer_list<TTraceField> Fields) {
    IGameTrace* sink = Play.Host.Trace();
    if (sink) TraceEvent(sink, Play.Host.Time().FrameTick(), Play.Game, Event, Fields);
}

std::string Text(std::int32_t Value) { return std::to_string(Value); }

// A coordinate moved by By, kept within 32 bits.
std::int32_t Shifted(std::int32_t Value, std::int64_t By) { return ClampToInt32(Value + By); }

// A new object of the dialog, of that kind, name and file.
TDialogObject& Append(TDialog& Dialog, TDialogObjectKind Kind, const std::string& ID,
                      const std::string& FileName) {
    // The returned reference holds only until the next Append or erase on this dialog, since
    // either may move the objects.
    TDialogObject& o = Dialog.Objects.emplace_back();
    o.Kind = Kind;
    o.ID = ID;
    o.FileName = FileName;
    return o;
}

std::int32_t StrictProperty(const TPlay& Play, std::string_view Widget, std::string_view Property) {
    return StrToInt(Play.Host.Widgets().Get(Widget, Property).ToText());
}

// The screen rectangle of the widget under a button: its parent's place plus its own.
void PlaceButton(const TPlay& Play, TDialog& Dialog, std::size_t Index, const TDialogList& E) {
    IHostWidgets& widgets = Play.Host.Widgets();
    const std::string& widget = E.InterfaceObject;
    // Without its widget the button object stays in the array with the rectangle it was made with.
    if (!widgets.Exists(widget)) return;
    const std::string parent = widgets.Get(widget, "ParentName").ToText();
    std::int64_t left = 0, top = 0;
    if (widgets.Exists(parent)) {
        // Only one parent level is added. A parent at (100, 50) and a widget at (20, 10) sized 80
        // by 30 give the rectangle 120, 60, 200, 90. It is computed once, when the button is
        // created, and does not follow later moves of the widget.
        left = StrictProperty(Play, parent, "Left");
        top = StrictProperty(Play, parent, "Top");
    }
    left += StrictProperty(Play, widget, "Left");
    top += StrictProperty(Play, widget, "Top");
    TDialogObject& o = Dialog.Objects[Index];
    o.ButtonRect.Left = ClampToInt32(left);
    o.ButtonRect.Top = ClampToInt32(top);
    o.ButtonRect.Right = ClampToInt32(left + StrictProperty(Play, widget, "Width"));
    o.ButtonRect.Bottom = ClampToInt32(top + StrictProperty(Play, widget, "Height"));
    o.Visible = E.Visible ? 1 : 0;
}

// The event's ID picks the action and its other fields are the arguments; an ID that matches none
// of the branches does nothing.
void SendMessage(const TPlay& Play, TDialog& Dialog, const TDialogList& E) {
    IHostDrawing& drawing = Play.Host.Drawing();
    if (E.ID == "DrawPersInLigth") {
        drawing.LoadPicture("Pers1_1_InMap.png", "Pers1_1_InMap.png");
        drawing.LoadPicture("pers1_1.png", "pers1_1.png");
        drawing.DrawPicture("pers1_1.png", E.BlikName, {400, 12}, 255);
        // The map's picture keeps the heroine for good: the map relies on it.
        drawing.DrawPicture("pers1_1.png", "map_back_0.jpg", {400, 12}, 170);
    } else if (E.ID == "GetMouseDownInterface") {
        // The flag is read in MouseDown, where it decides whether a press is handed on to the
        // shop's widgets. Start sets it back to 1.
        Dialog.InterfaceClicks = E.Visible ? 1 : 0;
    } else if (E.ID == "ShowMrak") {
        Play.Host.Shell().ShowMrak();
    } else if (E.ID == "AddCoins") {
        // The caption holds the amount. The sum is made in 64 bits and then clamped, so 2147483600
        // plus 100 stays at 2147483647 instead of turning negative.
        std::int32_t& coins = Play.Game.Progress.Player.TotalCoins;
        coins = ClampToInt32(std::int64_t{coins} + StrToInt(E.Caption));
        Play.Host.Widgets().Set("WShop_LCoinsCount", "Caption", Text(coins));
    }
}

// Sets up the surfaces that Draw needs for a bump. The "Basic" normal map is converted before it
// is copied and must stay unchanged afterwards, because Draw tiles it afresh over FileName in each
// frame and blends the result into "buffer".
void CreateBump(const TPlay& Play, TDialog& Dialog, const TDialogList& E) {
    IHostDrawing& drawing = Play.Host.Drawing();
    drawing.LoadPicture(E.FileName, E.FileName + "Basic");
    drawing.ConvertToNormalMap(E.FileName + "Basic");
    drawing.LoadPicture(E.BlikName, E.BlikName + "Basic");
    drawing.CopySurface(E.FileName + "Basic", E.FileName);
    drawing.CopySurface(E.BlikName + "Basic", E.BlikName);
    drawing.CopySurface(E.BlikName, E.FileName + "buffer");
    TDialogObject& o = Append(Dialog, dokBump, E.ID, E.FileName);
    o.BlikName = E.BlikName;
}

// Step 5 of a change on a widget object: the widget's properties, and a speech bubble's tail.
// Object is moved down when the tail it removes stood before it.
void ChangeWidget(const TPlay& Play, TDialog& Dialog, std::int32_t& Object, const TDialogList& E) {
    IHostWidgets& widgets = Play.Host.Widgets();
    const std::string& w = E.InterfaceObject;
    {
        // The reference is confined to this block: the Append further down may move the array and
        // leave it dangling.
        TDialogObject& o = Dialog.Objects[static_cast<std::size_t>(Object)];
        o.X = E.Pos.X;
        o.Y = E.Pos.Y;
    }
    if (E.Width != 0 && widgets.Exists(w)) widgets.Set(w, "Width", Text(E.Width));
    if (E.HasTextShiftLeft) widgets.Set(w, "TextShiftLeft", Text(E.TextShiftLeft));
    // Size counts only when both parts are nonzero, and it then overrides the Width written above.
    if (E.Size.X != 0 && E.Size.Y != 0) {
        widgets.Set(w, "Width", Text(E.Size.X));
        widgets.Set(w, "Height", Text(E.Size.Y));
    }
    if (E.HasEnabled) widgets.Set(w, "Enabled", Flag(E.Enabled));
    if (E.HasCaption) {
        // The event's caption is not the text itself but the name of another widget whose caption
        // is copied. An empty one writes a single space, and if either widget is absent the old
        // text stays.
        if (E.Caption.empty()) {
            widgets.Set(w, "Caption", " ");
        } else if (widgets.Exists(w) && widgets.Exists(E.Caption)) {
            widgets.Set(w, "Caption", widgets.Get(E.Caption, "Caption").ToText());
            // The label restarts its typing on its next tick: its end is what that restart gives.
            if (const auto end = widgets.TypingEnd(w, Play.Host.Time().FrameTick())) {
                Play.Game.Shell.DialogTextRunning = 1;
                Play.Game.Shell.DialogTextEnd = *end;
            }
        }
    }
    if (!E.PictureOutputMode.empty() && widgets.Exists(w))
        widgets.Set(w, "PictureOutputMode", E.PictureOutputMode);
    // The value read here is only logged. A null is reported as an error, yet the change carries
    // on with the lines below.
    const TZelVariant visible = widgets.Get(w, "Visible");
    if (visible.IsNull())
        LogError("ZelGameEngine.InterfaceEngine.GetObjectValue(" + w + ", Visible) - faled");
    else
        LogHint(visible.ToText());
    if (E.HasVisible) widgets.Set(w, "Visible", Flag(E.Visible));
    if (E.Pos.X != 0 || E.Pos.Y != 0) {
        widgets.Set(w, "Left", Text(E.Pos.X));
        widgets.Set(w, "Top", Text(E.Pos.Y));
    }
    if (E.Corner.empty()) return;
    // The tail is an object of its own, named after the widget plus "_", which is how a later
    // hiding event finds it. That event must name a corner too, since an empty one has already
    // returned above.
    const std::string tail = w + "_";
    if (E.Visible) {
        // The size is read from the widget after the changes above were written, so the tail fits
        // the new bubble. For a bubble at (200, 100) that is 300 wide, "RT" puts the tail at (515,
        // 100) and "LT" at (160, 118).
        std::int32_t x = E.Pos.X, y = E.Pos.Y;
        const std::int32_t width = StrictProperty(Play, w, "Width");
        const std::int32_t height = StrictProperty(Play, w, "Height");
        const std::string& c = E.Corner;
        if (c == "LT") {
            x = Shifted(x, -40);
            y = Shifted(y, 18);
        } else if (c == "LD") {
            x = Shifted(x, -41);
        } else if (c == "RD" || c == "RT") {
            x = Shifted(x, std::int64_t{width} + 15);
        } else if (c == "TR" || c == "TL") {
            y = Shifted(y, -42);
        } else if (c == "DR" || c == "DL") {
            y = Shifted(y, std::int64_t{height} + 15);
        }
        TDialogObject& t = Append(Dialog, dokPicture, tail, "W_" + c + ".png");
        t.X = x;
        t.Y = y;
        t.Alpha = 255;
        t.Visible = 1;
        if (E.PictureOutputMode == "omEffect")
            t.ShowFrom = AddTicks(Play.Host.Time().FrameTick(), kTailDelayMs);
    } else {
        const std::int32_t found = FindObject(Dialog, tail);
        if (found < 0) return;
        Dialog.Objects.erase(Dialog.Objects.begin() + found);
        // Erasing shifts the later objects down by one: with the tail at 2 and the widget at 5,
        // the widget is now at 4. The caller goes on with this index, so it has to follow.
        if (found < Object) --Object;
    }
}

// Step 3 of advancing one object: its move.
void TickMove(const TPlay& Play, TDialogObject& O, double Dt, TTick Now) {
    IHostWidgets& widgets = Play.Host.Widgets();
    const bool widget = O.Kind == dokWidget;
    // The exact place collects fractions of a pixel. At 20 pixels a second a 16 ms frame adds
    // 0.32, which would be lost each time if the rounded X were advanced instead.
    O.ExactX += Dt * O.SpeedX / 1000.0;
    O.ExactY += Dt * O.SpeedY / 1000.0;
    const std::int32_t x = RoundToInt32(O.ExactX), y = RoundToInt32(O.ExactY);
    if (widget && x != O.X) widgets.Set(O.ID, "Left", Text(x));
    if (widget && y != O.Y) widgets.Set(O.ID, "Top", Text(y));
    O.X = x;
    O.Y = y;
    // The move ends at whichever comes first, its end tick or closeness to the target, and then
    // lands exactly on the target. A move that begins less than 10 pixels away therefore finishes
    // on its first tick.
    if ((Armed(O.MoveEnd) && TickDiff(Now, O.MoveEnd) > 0) ||
        PointDistance({O.X, O.Y}, O.MoveTo) < kMoveSnap) {
        O.Moving = 0;
        O.X = O.MoveTo.X;
        O.Y = O.MoveTo.Y;
        if (widget) {
            widgets.Set(O.ID, "Left", Text(O.X));
            widgets.Set(O.ID, "Top", Text(O.Y));
        }
    }
}

// Step 4: its fade. The opacity is kept within 0..255: a long frame's overshoot must not wrap.
void TickFade(const TPlay& Play, TDialogObject& O, double Dt, TTick Now) {
    IHostWidgets& widgets = Play.Host.Widgets();
    const bool widget = O.Kind == dokWidget;
    // A fade from 0 to 255 over 10000 ms adds about 0.41 in a 16 ms frame. The fraction must be
    // kept here, because a byte would round it away and the fade would stand still.
    O.ExactAlpha += Dt * O.AlphaSpeed / 1000.0;
    O.Alpha = static_cast<std::uint8_t>(std::clamp(RoundToInt32(O.ExactAlpha), 0, 255));
    if (widget) widgets.Set(O.ID, "Alpha", Text(O.Alpha));
    const std::int32_t gap = std::int32_t{O.Alpha} - O.FadeTo;
    // The gap is tested on both sides because a fade may go up or down. From 0 to 255 over 1000 ms
    // it snaps at opacity 236, a gap of -19, some 925 ms in.
    if ((Armed(O.FadeEnd) && TickDiff(Now, O.FadeEnd) > 0) || (gap < kFadeSnap && gap > -kFadeSnap)) {
        O.Fading = 0;
        O.Alpha = O.FadeTo;
        if (widget) widgets.Set(O.ID, "Alpha", Text(O.FadeTo));
    }
}

// FrameIndex is the frame to show next, not the one on screen. When the current frame's time has
// passed, that picture is taken over with its size, and the index moves on, going from the last
// frame back to 0.
void TickAnimation(const TPlay& Play, TDialogObject& O, TTick Now) {
    if (O.AnimeFiles.empty() || O.Frames.empty() || TickDiff(Now, O.NextFrameTick) <= 0) return;
    if (!Valid(O.FrameIndex, O.Frames.size())) O.FrameIndex = 0;
    const TOneAnime& frame = O.Frames[static_cast<std::size_t>(O.FrameIndex)];
    O.FileName = frame.Picture;
    const TSize size = Play.Host.Drawing().SurfaceSize(O.FileName);
    O.Width = size.Width;
    O.Height = size.Height;
    // The next change is counted from this tick, not from when it was due, so a late frame delays
    // the animation instead of making it skip pictures.
    O.NextFrameTick = AddTicks(Now, frame.Duration);
    O.FrameIndex = Valid(O.FrameIndex + 1, O.Frames.size()) ? O.FrameIndex + 1 : 0;
}

}  // namespace

// The first match wins. Create events append without looking for an object of the same name, so of
// two objects with one ID only the earlier is reached by later changes.
std::int32_t FindObject(const TDialog& Dialog, std::string_view ID) {
    for (std::size_t i = 0; i < Dialog.Objects.size(); ++i)
        if (Dialog.Objects[i].ID == ID) return static_cast<std::int32_t>(i);
    return -1;
}

void Start(const TPlay& Play, TDialog& Dialog, TTick StartTick) {
    Guarded(
        [&] {
            Trace(Play, "dialog-start",
                  {{"name", Dialog.Name}, {"file", Dialog.FileName}, {"kind", Text(Dialog.Kind)}});
            // Event 0 runs at once, whatever its Time says; the timer goes on with event 1.
            Dialog.Current = 0;
            CreateEvent(Play, Dialog);
            // Event times are counted from this base until a pause, an accepted press or a skip
            // sets a new one.
            Dialog.TimeBase = StartTick;
            Dialog.InterfaceClicks = 1;
            Play.Host.Widgets().Set("WGame_BMenu", "Enabled", kFalse);
            LogHint("TDialog.Start - Done");
        },
        "TDialog.Start");
}

// Moves the objects first and then runs the events that have come due. Current is the last event
// treated as done, so the loop looks at the one after it.
void TickTimer(const TPlay& Play, TDialog& Dialog, TTick Now) {
    Guarded(
        [&] {
            TickObject(Play, Dialog, Now);
            const auto& events = Dialog.Events;
            const auto count = static_cast<std::int32_t>(events.size());
            if (Valid(Dialog.Current, events.size())) {
                const TDialogList& current = events[static_cast<std::size_t>(Dialog.Current)];
                // A pause with Time 0 holds the timeline until MouseDown or SkipDialog changes
                // Current. The objects were advanced before this return, so moves, fades and
                // effects go on during the wait.
                if (current.Kind == dekPause && current.Time == 0) return;
            }
            // This check stands before the loop, so the end is noticed on the tick after the last
            // event ran. An empty dialog ends on its first tick, as Current 0 is above -1. The
            // test of the state keeps the end from being traced again on later ticks.
            if (Dialog.Current >= count - 1 && Play.Game.Shell.GameState != TGameState::AfterDialog) {
                Play.Game.Shell.GameState = TGameState::AfterDialog;
                Trace(Play, "dialog-end", {{"name", Dialog.Name}});
            }
            // One long frame may run several events in order. With the base at 10000 and events at
            // 500 and 900, a tick of 11000 runs both, while 10500 runs neither because the
            // comparison is strict.
            while (Dialog.Current >= -1 && Dialog.Current < count - 1 &&
                   TickDiff(Now, Dialog.TimeBase) >
                       events[static_cast<std::size_t>(Dialog.Current) + 1].Time) {
                ++Dialog.Current;
                // Times after a pause count from the pause itself, so the base must be renewed
                // before the loop tests the next event.
                if (events[static_cast<std::size_t>(Dialog.Current)].Kind == dekPause)
                    Dialog.TimeBase = Play.Host.Time().SystemTick();
                CreateEvent(Play, Dialog);
            }
        },
        "TDialog.TickTimer");
}

void CreateEvent(const TPlay& Play, TDialog& Dialog) {
    Guarded(
        [&] {
            // An empty dialog arrives here from Start with Current 0 and is passed over quietly.
            if (!Valid(Dialog.Current, Dialog.Events.size())) return;
            const std::int32_t index = Dialog.Current;
            // The events stay as they are while one runs; the objects may grow.
            const TDialogList& e = Dialog.Events[static_cast<std::size_t>(index)];
            Trace(Play, "dialog-event", {{"index", Text(index)}, {"tag", KindTag(e.Kind)}});
            IHostEffects& effects = Play.Host.Effects();
            switch (e.Kind) {
                case dekCreatePicture: {
                    Play.Host.Drawing().LoadPicture(e.FileName, e.FileName);
                    TDialogObject& o = Append(Dialog, dokPicture, e.ID, e.FileName);
                    o.AnimeFiles = e.AnimeFiles;
                    o.Alpha = e.Alpha;
                    o.Visible = e.Visible ? 1 : 0;
                    o.X = e.Pos.X;
                    o.Y = e.Pos.Y;
                    break;
                }
                case dekChangePicture: {
                    const std::int32_t o = FindObject(Dialog, e.ID);
                    if (o >= 0) ChangePicture(Play, Dialog, o, index);
                    break;
                }
                case dekPlaySound: {
                    // The number is read strictly and only kept beside the sound.
                    const std::int32_t number = e.ID.empty() ? -1 : StrToInt(e.ID);
                    Play.Host.Sound().SoundEffect(e.FileName, e.Type == "Periodic", number);
                    break;
                }
                case dekStopSound:
                    Play.Host.Sound().StopSound(e.FileName);
                    break;
                case dekPlayMusic:
                    // There is room for one name only, and each play event overwrites it. The stop
                    // event changes to whatever was saved last.
                    Dialog.SavedMusic = Play.Host.Sound().CurrentMusic();
                    Play.Host.Sound().ChangeMusic(e.FileName, kMusicFadeMs, 0, kMusicFadeMs);
                    break;
                case dekStopMusic:
                    Play.Host.Sound().ChangeMusic(Dialog.SavedMusic, kMusicFadeMs, 0, kMusicFadeMs);
                    break;
                case dekCreateEffect: {
                    TDialogObject& o = Append(Dialog, dokEffect, e.ID, e.FileName);
                    o.X = e.Pos.X;
                    o.Y = e.Pos.Y;
                    o.Visible = e.Visible ? 1 : 0;
                    // The list is named after the file, not the object's ID, so effect objects
                    // with the same file share one list.
                    const std::string list = e.FileName + "List";
                    if (!effects.HasList(list)) effects.AddList(list);
                    effects.Add(list, e.FileName, e.FileName, Play.Host.Time().FrameTick(), e.Pos);
                    break;
                }
                case dekDeleteEffect:
                    // Only the list goes. The effect object stays in the array, which is why
                    // TickObject and Draw ask for the list before using it.
                    if (effects.HasList(e.FileName + "List")) effects.DeleteList(e.FileName + "List");
                    break;
                case dekChangeInterfaceObject: {
                    // The widget's name serves as the object's ID. The first change of a widget
                    // creates its object, and later ones find it again and keep its move and fade
                    // state.
                    std::int32_t o = FindObject(Dialog, e.InterfaceObject);
                    if (o < 0) {
                        TDialogObject& made = Append(Dialog, dokWidget, e.InterfaceObject, e.FileName);
                        made.X = e.Pos.X;
                        made.Y = e.Pos.Y;
                        made.Alpha = e.Alpha;
                        made.Visible = e.Visible ? 1 : 0;
                        o = static_cast<std::int32_t>(Dialog.Objects.size()) - 1;
                    }
                    ChangePicture(Play, Dialog, o, index);
                    break;
                }
                case dekCreateButton: {
                    TDialogObject& o = Append(Dialog, dokButton, {}, {});
                    o.ButtonWidget = e.InterfaceObject;
                    // The place is passed as an index, and PlaceButton looks the object up again
                    // by it.
                    PlaceButton(Play, Dialog, Dialog.Objects.size() - 1, e);
                    break;
                }
                case dekSendMessage:
                    SendMessage(Play, Dialog, e);
                    break;
                case dekCreateBump:
                    CreateBump(Play, Dialog, e);
                    break;
                case dekDeleteBump: {
                    IHostDrawing& drawing = Play.Host.Drawing();
                    // These are the five surfaces CreateBump made. The bump object remains, and
                    // Draw passes it over once one of them is missing.
                    for (const std::string& name : {e.FileName, e.FileName + "Basic", e.BlikName,
                                                    e.BlikName + "Basic", e.FileName + "buffer"})
                        drawing.DeleteSurface(name);
                    break;
                }
                // A pause arrives here with nothing to create: the waiting is done in TickTimer
                // and the resuming in MouseDown.
                default:
                    break;
            }
        },
        "TDialog.CreateEvent");
}

void ChangePicture(const TPlay& Play, TDialog& Dialog, std::int32_t ObjectIndex, std::int32_t EventIndex) {
    Guarded(
        [&] {
            if (!Valid(ObjectIndex, Dialog.Objects.size()) || !Valid(EventIndex, Dialog.Events.size()))
                return;
            const TDialogList& e = Dialog.Events[static_cast<std::size_t>(EventIndex)];
            std::int32_t o = ObjectIndex;
            // The object is looked up anew at each use, because ChangeWidget may append a tail or
            // erase one and then lowers o to match. A reference held across that call could point
            // at the wrong object or at freed memory.
            const auto object = [&]() -> TDialogObject& {
                return Dialog.Objects[static_cast<std::size_t>(o)];
            };
            const bool shown = e.HasVisible && e.Visible;
            if (e.Type == "Bump" && shown) Play.Host.Time().CalibrateSpeed();
            IHostEffects& effects = Play.Host.Effects();
            if (e.Type == "Effect" && shown && effects.HasList(e.FileName + "List")) {
                const std::string list = e.FileName + "List";
                const std::int32_t systems = effects.SystemCount(list, e.FileName);
                // Each system is cleared under its own guard, so one that fails does not stop the
                // others or the restart below.
                for (std::int32_t i = 0; i < systems; ++i)
                    Guarded([&] { effects.ClearSystem(list, e.FileName, i); },
                            [&] {
                                return "TDialog.ChangePicture (" + Text(ObjectIndex) + ", " +
                                       Text(EventIndex) + ")  - ParticleSystems[" + Text(i) + "].Clear";
                            });
                effects.Start(list, e.FileName, Play.Host.Time().SystemTick());
                effects.Reinit(list, e.FileName);
            }
            // This must come before StartMove, which works out the move's start from the object's
            // Time.
            object().Time = e.Time;
            object().NextButton = e.NextButton ? 1 : 0;
            if (e.HasVisible) object().Visible = e.Visible ? 1 : 0;
            if (object().Kind == dokPicture && e.HasFileName) {
                object().FileName = e.FileName;
                Play.Host.Drawing().LoadPicture(e.FileName, e.FileName);
            }
            if (object().Kind == dokWidget) {
                ChangeWidget(Play, Dialog, o, e);
            } else if (e.Pos.X != 0 || e.Pos.Y != 0) {
                // For pictures and the other kinds that are not widgets, a position of (0, 0)
                // means none was given and the object stays put; (0, 5) does move it.
                object().X = e.Pos.X;
                object().Y = e.Pos.Y;
            }
            // All four zeros mean no move. A move to the corner (0, 0) works as long as its start
            // is not (0, 0) as well.
            if (e.PosFrom.X != 0 || e.PosFrom.Y != 0 || e.PosTo.X != 0 || e.PosTo.Y != 0)
                StartMove(Dialog, o, e.PosFrom, e.PosTo, e.Duration);
            // A fade from 0 to 0 likewise counts as none.
            if (e.AlphaFrom != 0 || e.AlphaTo != 0)
                StartFade(Play, Dialog, o, e.AlphaFrom, e.AlphaTo, e.Duration);
        },
        [&] { return "TDialog.ChangePicture (" + Text(ObjectIndex) + ", " + Text(EventIndex) + ")"; });
}

void StartMove(TDialog& Dialog, std::int32_t ObjectIndex, TPoint From, TPoint To, std::int32_t Duration) {
    if (!Valid(ObjectIndex, Dialog.Objects.size())) return;
    TDialogObject& o = Dialog.Objects[static_cast<std::size_t>(ObjectIndex)];
    o.Moving = 1;
    o.MoveFrom = From;
    o.MoveTo = To;
    // The object sets off from where it stands now; From serves only to work out the speed.
    o.ExactX = o.X;
    o.ExactY = o.Y;
    o.MoveStart = AddTicks(o.Time, Dialog.TimeBase);
    o.Duration = Duration;
    o.MoveEnd = AddTicks(o.MoveStart, Duration);
    // No speed for no time: the caller's change fails here, and the move snaps once its end passed.
    if (Duration == 0) throw EZelError("a move of no duration");
    // Speeds are in pixels a second: from 0 to 300 in 1500 ms gives 200. Dividing as doubles keeps
    // slow moves from being cut to zero.
    o.SpeedX = (static_cast<double>(To.X) - From.X) / Duration * 1000.0;
    o.SpeedY = (static_cast<double>(To.Y) - From.Y) / Duration * 1000.0;
}

void StartFade(const TPlay& Play, TDialog& Dialog, std::int32_t ObjectIndex, std::uint8_t AlphaFrom,
               std::uint8_t AlphaTo, std::int32_t Duration) {
    if (!Valid(ObjectIndex, Dialog.Objects.size())) return;
    TDialogObject& o = Dialog.Objects[static_cast<std::size_t>(ObjectIndex)];
    // Unlike a move, a fade starts from its given value, so the opacity jumps to AlphaFrom at
    // once.
    o.Alpha = AlphaFrom;
    o.FadeFrom = AlphaFrom;
    o.FadeTo = AlphaTo;
    o.Fading = 1;
    o.ExactAlpha = o.Alpha;
    o.FadeStart = Play.Host.Time().SystemTick();
    o.Duration = Duration;
    o.FadeEnd = AddTicks(o.FadeStart, Duration);
    // The fade is already marked as running with its end set, so after this failure a later tick
    // past that end still brings the opacity to FadeTo.
    if (Duration == 0) throw EZelError("a fade of no duration");
    o.AlphaSpeed = (static_cast<double>(AlphaTo) - AlphaFrom) / Duration * 1000.0;
}

void TickObject(const TPlay& Play, TDialog& Dialog, TTick Now) {
    Guarded(
        [&] {
            // Moves and fades advance by the time since the last pass, whereas effects and
            // animations go by the tick itself.
            const double dt = TickDiff(Now, Play.Host.Time().LastPassTime());
            IHostEffects& effects = Play.Host.Effects();
            // The steps below are given a single object and not the dialog, so none of them can
            // add or remove objects while this loop holds a reference.
            for (TDialogObject& o : Dialog.Objects) {
                if (o.Kind == dokEffect && effects.HasList(o.FileName + "List"))
                    effects.Update(o.FileName + "List", Now);
                TickAnimation(Play, o, Now);
                if (o.Moving) TickMove(Play, o, dt, Now);
                if (o.Fading) TickFade(Play, o, dt, Now);
            }
        },
        "TDialog.TickObject");
}

void Draw(const TPlay& Play, TDialog& Dialog, const std::string& Surface) {
    Guarded(
        [&] {
            const TTick now = Play.Host.Time().FrameTick();
            IHostDrawing& drawing = Play.Host.Drawing();
            IHostEffects& effects = Play.Host.Effects();
            // Objects are drawn in array order, later ones over earlier ones. Widgets and buttons
            // have no branch here and draw nothing.
            for (const TDialogObject& o : Dialog.Objects) {
                // The second test holds back a bubble's tail until its delay has run out.
                if (o.Visible != 1 || TickDiff(now, o.ShowFrom) <= 0) continue;
                if (o.Kind == dokPicture) {
                    drawing.DrawPicture(o.FileName, Surface, {o.X, o.Y}, o.Alpha);
                } else if (o.Kind == dokBump) {
                    const std::string normals = o.FileName + "Basic", buffer = o.FileName + "buffer";
                    if (!drawing.SurfaceExists(normals) || !drawing.SurfaceExists(o.FileName) ||
                        !drawing.SurfaceExists(o.BlikName) || !drawing.SurfaceExists(buffer))
                        continue;
                    // The normal map scrolls one pixel every 60 ms and repeats every 600.
                    drawing.DrawFlatTile(normals, o.FileName, {0, (now / 60) % 600});
                    drawing.DrawBumpFlat(o.FileName, o.BlikName, buffer, {0, 0}, {400, 300});
                    drawing.DrawPicture(buffer, Surface, {0, 0}, 255);
                } else if (o.Kind == dokEffect && effects.HasList(o.FileName + "List")) {
                    effects.Draw(o.FileName + "List", Surface, now, {0, 0});
                }
            }
        },
        [&] { return "TDialog.Draw (" + Surface + ")"; });
}

bool MouseDown(const TPlay& Play, TDialog& Dialog, TMouseButton Button, TShiftState Shift, std::int32_t X,
               std::int32_t Y) {
    // A press passed on may start a level, which frees the game's dialog: this one stays alive
    // until the press is over.
    const std::shared_ptr<TDialog> keep =
        Play.Game.Run.Level.Dialog.get() == &Dialog ? Play.Game.Run.Level.Dialog : nullptr;
    bool result = false;
    Guarded(
        TGuardLevel::None,
        [&] {
            const TPoint p{X, Y};
            for (const TDialogObject& o : Dialog.Objects) {
                if (o.Kind != dokButton || !PointInRect(o.ButtonRect, p)) continue;
                // A skip button ends the press here with false. Another button gives true, yet the
                // press still goes on to the pause check below; the returns there leave only the
                // lambda, so that true reaches the caller.
                if (o.ButtonWidget == "WGame_BSkip" || o.ButtonWidget == "WMap_BSkip") {
                    SkipDialog(Play, Dialog);
                    result = false;
                    return;
                }
                result = true;
                break;
            }
            const auto& events = Dialog.Events;
            // The offset tells where the pause is: 0 when the dialog stands on it, 1 when it comes
            // next and has a Time of at least 1, so that a press can pass it early. In other cases
            // the press does not touch the timeline.
            std::int32_t offset = 0;
            if (Valid(Dialog.Current, events.size()) &&
                events[static_cast<std::size_t>(Dialog.Current)].Kind == dekPause) {
                offset = 0;
            } else if (Dialog.Current >= -1 && Valid(Dialog.Current + 1, events.size()) &&
                       events[static_cast<std::size_t>(Dialog.Current) + 1].Kind == dekPause &&
                       events[static_cast<std::size_t>(Dialog.Current) + 1].Time >= 1) {
                offset = 1;
            } else {
                return;
            }
            // A copy: a press passed on may free the events.
            const TDialogList pause = events[static_cast<std::size_t>(Dialog.Current + offset)];
            // The press must use a mouse button the pause lists and fall inside its rectangle,
            // otherwise the dialog stays where it is.
            const auto button = std::find(pause.Mouse.begin(), pause.Mouse.end(), Button);
            if (button == pause.Mouse.end() || !PointInRect(pause.MouseDownRect, p) ||
                pause.SelectOnFish != -1)
                return;
            // The state before the dialog decides who receives the press: the floor during play,
            // or the widgets in the shop. From another state the dialog resumes without passing it
            // on.
            const TGameState from = Play.Game.Shell.PrevGameState;
            if (from == TGameState::GamePlay) {
                if (Button == TMouseButton::mbLeft) LeftMouseDownInGame(Play);
                if (Button == TMouseButton::mbRight) RightMouseDownInGame(Play);
            } else if (from == TGameState::Shop && Dialog.InterfaceClicks == 1) {
                Play.Host.Widgets().Press(Button, Shift, p);
            }
            // Waiting on pause 5 gives 5 + 0 + 1 = 6, and standing on 4 with pause 5 ahead gives 4
            // + 1 + 1 = 6 as well.
            Dialog.Current = ClampToInt32(std::int64_t{Dialog.Current} + offset + 1);
            Dialog.TimeBase = Play.Host.Time().SystemTick();
            Trace(Play, "dialog-resume", {{"index", Text(Dialog.Current)}});
        },
        kNoLine);
    return result;
}

// Jumps the timeline without running the events in between, so objects they would have created do
// not appear. With a target of 12 the timer goes on with event 13, its Time counted from the
// moment of the skip.
void SkipDialog(const TPlay& Play, TDialog& Dialog) {
    Trace(Play, "dialog-skip", {{"from", Text(Dialog.Current)}, {"to", Text(Dialog.SkipTarget)}});
    Dialog.Current = Dialog.SkipTarget;
    Dialog.TimeBase = Play.Host.Time().SystemTick();
}

// Gives up the level's hold on the dialog. If this happens during a press, the copy of the pointer
// in MouseDown keeps the object until that press is over.
void Destroy(const TPlay& Play) { Play.Game.Run.Level.Dialog.reset(); }

}  // namespace zel
