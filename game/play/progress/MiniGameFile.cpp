// The mini-game file read into the model, the editor's changes written back, the model emptied and
// its lookups.
#include "game/play/progress/MiniGameFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelText.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameHost.h"
#include "game/play/GameTrace.h"

namespace zel {
namespace {

// The largest side of a turned and scaled copy: a scale read from the file may ask for any size.
constexpr std::int64_t kMaxTurnedSide = 2048;

// The position of the first item whose member Field equals Key, or -1. Field is a pointer to
// member, so one search serves pictures, goals and variables. Of two items with the same name the
// earlier wins, and an empty Key finds an item whose name is empty.
template <class TList, class TField>
std::int32_t IndexOf(const TList& List, std::string_view Key, TField Field) {
    const auto found =
        std::find_if(List.begin(), List.end(), [&](const auto& Item) { return Item.*Field == Key; });
    return found == List.end() ? -1 : static_cast<std::int32_t>(found - List.begin());
}

// For attributes an item cannot do without. It throws rather than returning null, which ends the
// reading of the whole file; what was read up to then stays in the model.
const TZelParserAttribute& RequiredAttribute(const TZelXMLTag& Tag, std::string_view Name) {
    const TZelParserAttribute* attribute = Tag.FindAttribute(Name);
    if (!attribute) throw EZelError("no attribute " + std::string(Name) + " in " + Tag.Name());
    return *attribute;
}

// "PictureAlpha" as a byte: a number outside 0..255 is held at the nearer end.
void ReadByte(const TZelXMLTag& Tag, std::string_view Name, std::uint8_t& Field) {
    // Starts from the field's present value, so a missing attribute leaves it as it was. The
    // number is read wide and held afterwards: 300 becomes 255, where a plain cast to a byte would
    // give 44.
    std::int32_t value = Field;
    ReadAttribute(Tag, Name, value);
    Field = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Matches the exact text. An unknown "Type" gives None, a kind that LinkPictures does not check
// for a goal or a variable.
TMiniGamePictureKind PictureKind(const std::string& Text) {
    static constexpr std::array<std::pair<std::string_view, TMiniGamePictureKind>, 5> kKinds{{
        {"Click", TMiniGamePictureKind::Click},
        {"Drag", TMiniGamePictureKind::Drag},
        {"Press", TMiniGamePictureKind::Press},
        {"GetItem", TMiniGamePictureKind::GetItem},
        {"Move", TMiniGamePictureKind::Move},
    }};
    for (const auto& [name, kind] : kKinds)
        if (Text == name) return kind;
    return TMiniGamePictureKind::None;
}

TMiniGameGoalKind GoalKind(const std::string& Text) {
    if (Text == "Collect") return TMiniGameGoalKind::Collect;
    if (Text == "Puzzle") return TMiniGameGoalKind::Puzzle;
    if (Text == "Move") return TMiniGameGoalKind::Move;
    return TMiniGameGoalKind::None;
}

// The position in kNames is cast straight to the enum, so the names must stay in the order of
// TMiniGameCommandKind: "RunEffect" is entry 1 and becomes the enumerator of value 1. A new
// command needs its name at the matching place and the array size raised. An unknown tag becomes
// ChangePicture, unlike pictures and goals, whose unknown types become None.
TMiniGameCommandKind CommandKind(const std::string& Tag) {
    static constexpr std::array<std::string_view, 12> kNames{
        "ChangePicture",  "RunEffect",        "DropEffect", "PlaySound", "ChangeInterfaceObject",
        "ChangeVariable", "MiniGameComplete", "ChangePers", "MovePers",  "ChangeGoals",
        "Script",         "ChangeColor"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (Tag == kNames[i]) return static_cast<TMiniGameCommandKind>(i);
    return TMiniGameCommandKind::ChangePicture;
}

void ReadEffects(TMiniGame& M, const TZelXMLTag& Effects) {
    for (int i = 0; i < Effects.TagCount(); ++i) {
        const TZelXMLTag& tag = *Effects.GetTag(i);
        // The effect is in the list before its attributes are read, so a missing "FileName" or
        // "Pos" leaves a partly filled last entry behind.
        TMiniGameEffect& effect = M.Effects.emplace_back();
        effect.FileName = RequiredAttribute(tag, "FileName").Value();
        const TPoint pos = StrToPoint(RequiredAttribute(tag, "Pos").Value());
        effect.X = pos.X;
        effect.Y = pos.Y;
        ReadAttribute(tag, "Time", effect.Time);
    }
}

void ReadVariables(TMiniGame& M, const TZelXMLTag& Variables) {
    for (int i = 0; i < Variables.TagCount(); ++i) {
        const TZelXMLTag& tag = *Variables.GetTag(i);
        TMiniGameVariable& variable = M.Variables.emplace_back();
        ReadAttribute(tag, "Name", variable.Name);
        ReadAttribute(tag, "Value", variable.Value);
        // Copied after "Value" is read, so that both begin equal, also for a variable that gives
        // no "Value".
        variable.StartValue = variable.Value;
    }
}

// The picture's own file, or its copy turned by Angle and scaled by Scale into a square of the
// scaled larger side + 10.
void MakeSurface(const TPlay& Play, TMiniGamePicture& P, std::int32_t Index) {
    IHostDrawing& drawing = Play.Host.Drawing();
    // Only when both are 0 is the file's own surface used. An Angle with Scale 0 goes on to the
    // copy.
    if (P.Angle == 0 && P.Scale == 0) {
        P.Surface = P.FileName;
        return;
    }
    // The index in the name gives each picture its own copy, even when two turn the same file
    // differently: picture 3 of "a.jpg" gets "MG_3_a.jpg".
    P.Surface = "MG_" + IntToStr(Index) + "_" + P.FileName;
    // The same name can come up again at the next load, so the earlier copy goes first.
    drawing.DeleteSurface(P.Surface);
    const TSize size = drawing.SurfaceSize(P.FileName);
    // A picture of 200 by 120 at Scale 50 gives 100 + 10, a square of 110. The sum is made in 64
    // bits so that the + 10 cannot overflow before the range is checked.
    const std::int64_t side = std::int64_t{ScaledSide(std::max(size.Width, size.Height), P.Scale, 100)} + 10;
    if (side < 1 || side > kMaxTurnedSide) throw EZelError("a turned picture of side " + IntToStr(side));
    const auto square = static_cast<std::int32_t>(side);
    drawing.CreateSurface(P.Surface, TSize{square, square});
    // Scale is a percentage and the zoom a factor: 50 becomes 0.5.
    drawing.RotoZoomInto(P.FileName, P.Surface, P.Angle, P.Scale / 100.0);
}

// Fills the picture already appended at Index. The order of the reads matters: the file must be
// loaded before MakeSurface measures it, and defaults taken from other fields are set just before
// the attribute that may replace them.
void ReadPicture(const TPlay& Play, TMiniGame& M, const TZelXMLTag& Tag, std::int32_t Index) {
    IHostDrawing& drawing = Play.Host.Drawing();
    // This reference points into the vector, so nothing may be appended to M.Pictures while the
    // picture is being read.
    TMiniGamePicture& p = M.Pictures[static_cast<std::size_t>(Index)];
    ReadAttribute(Tag, "ID", p.ID);
    ReadAttribute(Tag, "Visible", p.Visible);
    ReadAttribute(Tag, "Enabled", p.Enabled);
    ReadAttribute(Tag, "FileName", p.FileName);
    LoadNamedPicture(Play, p.FileName);
    // Any text but "1" switches it off; without the attribute the field stays as it was.
    if (const TZelParserAttribute* a = Tag.FindAttribute("A")) p.A = a->Value() == "1" ? 1 : 0;
    ReadAttribute(Tag, "Angle", p.Angle);
    ReadAttribute(Tag, "Scale", p.Scale);
    // Kept as the file says: the picture is zoomed to nothing.
    if (Tag.FindAttribute("Angle") && !Tag.FindAttribute("Scale"))
        LogWarning("MiniGame.Pictures[" + IntToStr(Index) + "](" + p.ID + ").Angle without Scale: zoom 0");
    MakeSurface(Play, p, Index);
    // Measured on the surface that will be used: for a turned copy this is the padded square, not
    // the file's own size.
    p.Size = drawing.SurfaceSize(p.Surface);
    ReadAttribute(Tag, "DrawOnPanelPicture", p.DrawOnPanelPicture);
    LoadNamedPicture(Play, p.DrawOnPanelPicture);
    ReadAttribute(Tag, "DrawOnPanelShift", p.DrawOnPanelShift);
    ReadAttribute(Tag, "Pos", p.Pos);
    // The default area is the surface at its position: Pos 100,50 with a size of 110 by 110 gives
    // 100,50 to 210,160. A "Rect" in the file replaces it, and it does so after the position is
    // known.
    p.Rect = TRect{p.Pos.X, p.Pos.Y, p.Pos.X + p.Size.Width, p.Pos.Y + p.Size.Height};
    ReadAttribute(Tag, "Rect", p.Rect);
    ReadAttribute(Tag, "Frame", p.Frame);
    if (!p.Frame.empty()) p.FrameSize = MakeGlowFrame(Play, p.Frame);
    ReadAttribute(Tag, "FramePos", p.FramePos);
    // A picture that names no variable uses the one called like its ID.
    p.Variable = p.ID;
    ReadAttribute(Tag, "Variable", p.Variable);
    ReadAttribute(Tag, "Value", p.Value);
    if (const TZelParserAttribute* type = Tag.FindAttribute("Type")) p.Type = PictureKind(type->Value());
    ReadAttribute(Tag, "FlyPicture", p.FlyPicture);
    if (!p.FlyPicture.empty()) {
        const TSize fly = LoadMeasured(Play, p.FlyPicture);
        p.FlyWidth = fly.Width;
        p.FlyHeight = fly.Height;
        // A missing fly picture is only logged; the rest of the picture is still read.
        if (!drawing.SurfaceExists(p.FlyPicture)) LogError("not found fly picture " + p.FlyPicture);
    }
    ReadAttribute(Tag, "StayUnderMouse", p.StayUnderMouse);
    // Fully opaque unless the file says otherwise: ReadByte keeps this value when the attribute is
    // missing.
    p.PictureAlpha = 255;
    ReadByte(Tag, "PictureAlpha", p.PictureAlpha);
    ReadAttribute(Tag, "DropOnPicture", p.DropOnPicture);
    ReadAttribute(Tag, "FlyStartShift", p.FlyStartShift);
    ReadAttribute(Tag, "FlyEndShift", p.FlyEndShift);
    ReadAttribute(Tag, "UnVisibleOnClick", p.UnVisibleOnClick);
    ReadAttribute(Tag, "LightIfOverPicture", p.LightIfOverPicture);
    ReadAttribute(Tag, "LightIfOverMouse", p.LightIfOverMouse);
    // Likewise the goal defaults to the one with the picture's own ID. LinkPictures turns the name
    // into an index once the goals are read.
    p.GoalID = p.ID;
    ReadAttribute(Tag, "GoalID", p.GoalID);
    ReadAttribute(Tag, "GetItemPict", p.GetItemPict);
    // Only a picture read before this one can be the accepted item.
    p.GetItemIndex = -1;
    // Picture 4 searches pictures 0 to 3 and takes the first match. The index stays -1 when the
    // name belongs to a later picture or to none.
    if (Tag.FindAttribute("GetItemPict"))
        for (std::int32_t j = 0; j < Index && p.GetItemIndex < 0; ++j)
            if (M.Pictures[static_cast<std::size_t>(j)].ID == p.GetItemPict) p.GetItemIndex = j;
    ReadAttribute(Tag, "EffectOnClick", p.EffectOnClick);
}

// Fills the goal already appended at Index. All pictures must have been read by then, since the
// item to move is looked up among them.
void ReadGoal(const TPlay& Play, TMiniGame& M, const TZelXMLTag& Tag, std::int32_t Index) {
    TMiniGameGoal& g = M.Goals[static_cast<std::size_t>(Index)];
    ReadAttribute(Tag, "ID", g.ID);
    ReadAttribute(Tag, "Caption", g.Caption);
    // The caption's widget is looked up once here and kept as an index; a goal without a caption
    // has -1.
    g.CaptionIndex = g.Caption.empty() ? -1 : Play.Host.Widgets().ObjectIndex(g.Caption);
    if (const TZelParserAttribute* type = Tag.FindAttribute("Type")) g.Type = GoalKind(type->Value());
    ReadAttribute(Tag, "Visible", g.Visible);
    ReadAttribute(Tag, "Enabled", g.Enabled);
    // The goal's ID is the default variable name, as with pictures.
    g.Variable = g.ID;
    ReadAttribute(Tag, "Variable", g.Variable);
    ReadAttribute(Tag, "Variable2", g.Variable2);
    ReadAttribute(Tag, "Picture", g.Picture);
    if (!g.Picture.empty()) {
        const TSize size = LoadMeasured(Play, g.Picture);
        g.PictureWidth = size.Width;
        g.PictureHeight = size.Height;
        if (!Play.Host.Drawing().SurfaceExists(g.Picture)) LogError("not found goal picture " + g.Picture);
    }
    g.RefreshTime = 0;
    g.Shown = 0;
    // The default shift, 20 to the right, holds unless the file gives "ShiftPicture".
    g.ShiftPicture = TPoint{20, 0};
    ReadAttribute(Tag, "ShiftPicture", g.ShiftPicture);
    ReadAttribute(Tag, "MoveItemPicture", g.MoveItemPicture);
    // Unlike a picture's GetItemPict, this may name any picture, because the list is complete
    // here.
    g.MoveItemIndex = IndexOf(M.Pictures, g.MoveItemPicture, &TMiniGamePicture::ID);
    if (!g.MoveItemPicture.empty()) MakeGlowFrame(Play, g.Picture);
    const std::string head = "MiniGame.Goals[" + IntToStr(Index) + "](" + g.ID + ").";
    // These two checks only write to the log; the goal stays in the model as read.
    if (g.Variable.empty()) LogError(head + "Varible = empty ");
    if (g.Type == TMiniGameGoalKind::Move && g.MoveItemIndex == -1)
        LogError(head + "MoveItemPictureIndex = -1 ");
}

// Each picture's goal, and the variable its finds count down.
void LinkPictures(TMiniGame& M) {
    for (std::size_t i = 0; i < M.Pictures.size(); ++i) {
        TMiniGamePicture& p = M.Pictures[i];
        // Names become indices here, so the order of the goals must not change afterwards without
        // linking again.
        p.GoalIndex = IndexOf(M.Goals, p.GoalID, &TMiniGameGoal::ID);
        const std::string head =
            "MiniGame.Pictures[" + IntToStr(static_cast<std::int64_t>(i)) + "](" + p.ID + ").";
        // What is checked depends on the kind: Click needs both a goal and a variable, Move only a
        // goal, GetItem only a variable. A failed check is logged and the picture is kept.
        const bool click = p.Type == TMiniGamePictureKind::Click;
        if ((click || p.Type == TMiniGamePictureKind::Move) && p.GoalIndex == -1)
            LogError(head + "GoalIndex = -1");
        if ((click || p.Type == TMiniGamePictureKind::GetItem) &&
            IndexOf(M.Variables, p.Variable, &TMiniGameVariable::Name) == -1)
            LogError(head + "Varible = -1 ");
    }
}

void ReadActionRects(TMiniGame& M, const TZelXMLTag& Rects) {
    for (int i = 0; i < Rects.TagCount(); ++i) {
        const TZelXMLTag& tag = *Rects.GetTag(i);
        TMiniGameActionRect& rect = M.ActionRects.emplace_back();
        ReadAttribute(tag, "Rect", rect.Rect);
        ReadAttribute(tag, "Script", rect.Script);
        ReadAttribute(tag, "Visible", rect.Visible);
        ReadAttribute(tag, "Enabled", rect.Enabled);
    }
}

void ReadEvents(TMiniGame& M, const TZelXMLTag& Events) {
    for (int i = 0; i < Events.TagCount(); ++i) {
        const TZelXMLTag& tag = *Events.GetTag(i);
        TMiniGameEvent& event = M.Events.emplace_back();
        ReadAttribute(tag, "VariableName", event.VariableName);
        ReadAttribute(tag, "Value", event.Value);
        // An event without a "Script" names the script called like its variable: VariableName
        // "Keys" gives Script "Keys".
        event.Script = event.VariableName;
        ReadAttribute(tag, "Script", event.Script);
        ReadAttribute(tag, "RunScriptDelay", event.RunScriptDelay);
    }
}

void ReadPersons(const TPlay& Play, TMiniGame& M, const TZelXMLTag& Persons) {
    for (int i = 0; i < Persons.TagCount(); ++i) {
        const TZelXMLTag& tag = *Persons.GetTag(i);
        tPerson& person = M.Pers.emplace_back();
        // A person whose reading stops early names no type and no icon.
        person.TypeIndex = -1;
        person.IconIndex = -1;
        std::string type;
        ReadAttribute(tag, "pType", type);
        // The type is kept only as an index; its name is not stored in the person, while the
        // icon's name is.
        person.TypeIndex = Play.Game.FindPersTypeByName(type);
        person.Graph = 1;
        ReadAttribute(tag, "ID", person.ID);
        ReadAttribute(tag, "Pos", person.CurrentNode);
        ReadAttribute(tag, "Icon", person.Icon);
        person.IconIndex = Play.Game.FindIconByName(person.Icon);
        ReadAttribute(tag, "Enabled", person.Enabled);
        ReadAttribute(tag, "Visible", person.Visible);
        ReadAttribute(tag, "CanMoveOtherPers", person.CanMoveOtherPers);
        ReadAttribute(tag, "EnabledIfSelectPers", person.EnabledIfSelectPers);
        ReadAttribute(tag, "DropAfterClick", person.DropAfterClick);
    }
}

// Reads the same attributes for every kind of command, whether or not the kind has a use for them.
// Each table pairs an attribute name with the member it fills, so a new text attribute needs one
// more row.
void ReadCommand(TMiniGameCommand& C, const TZelXMLTag& Tag) {
    C.Kind = CommandKind(Tag.Name());
    for (const auto& [name, field] :
         std::initializer_list<std::pair<std::string_view, std::string TMiniGameCommand::*>>{
             {"PictureID", &TMiniGameCommand::PictureID},
             {"PersID", &TMiniGameCommand::PersID},
             {"GoalID", &TMiniGameCommand::GoalID},
             {"ScriptID", &TMiniGameCommand::ScriptID},
             {"EffTemplate", &TMiniGameCommand::EffTemplate},
             {"List", &TMiniGameCommand::List},
             {"Sound", &TMiniGameCommand::Sound},
             {"InterfaceObjectName", &TMiniGameCommand::InterfaceObjectName},
             {"Resource", &TMiniGameCommand::Resource},
             {"Variable", &TMiniGameCommand::Variable},
             {"Params", &TMiniGameCommand::Params}})
        ReadAttribute(Tag, name, C.*field);
    // The flags have a table of their own because a pointer to member is tied to the member's
    // type.
    for (const auto& [name, field] :
         std::initializer_list<std::pair<std::string_view, std::uint8_t TMiniGameCommand::*>>{
             {"Visible", &TMiniGameCommand::Visible},
             {"Enabled", &TMiniGameCommand::Enabled},
             {"CanMoveOtherPers", &TMiniGameCommand::CanMoveOtherPers},
             {"EnabledIfSelectPers", &TMiniGameCommand::EnabledIfSelectPers},
             {"DropAfterClick", &TMiniGameCommand::DropAfterClick}})
        ReadAttribute(Tag, name, C.*field);
    // HasPos tells a command that gives the position 0,0 from one that gives none.
    if (Tag.FindAttribute("Pos")) {
        ReadAttribute(Tag, "Pos", C.Pos);
        C.HasPos = 1;
    }
    // Only the text "PictureCenter" sets the flag; any other text clears it.
    if (const TZelParserAttribute* shift = Tag.FindAttribute("ShiftPos"))
        C.PictureCenter = shift->Value() == "PictureCenter" ? 1 : 0;
    ReadAttribute(Tag, "Time", C.Time);
    ReadAttribute(Tag, "Value", C.Value);
    ReadAttribute(Tag, "SetValue", C.SetValue);
}

void ReadScripts(TMiniGame& M, const TZelXMLTag& Scripts) {
    for (int i = 0; i < Scripts.TagCount(); ++i) {
        const TZelXMLTag& tag = *Scripts.GetTag(i);
        TMiniGameScript& script = M.Scripts.emplace_back();
        // A script must have a name, as that is what events and commands refer to.
        script.Name = RequiredAttribute(tag, "Name").Value();
        // Commands keep the file's order. Each is filled before the next is appended, so the
        // reference passed on stays valid.
        for (int j = 0; j < tag.TagCount(); ++j) ReadCommand(script.Commands.emplace_back(), *tag.GetTag(j));
    }
}

// The model from the document's root: its "Start" in the file's order, then the scripts and the
// walk graph.
void ReadMiniGame(const TPlay& Play, const TZelXMLTag* Root) {
    TMiniGame& m = Play.Game.Progress.MiniGame;
    const TZelXMLTag* start = Root ? Root->FindTag("Start") : nullptr;
    // Reached with a null root for a file that does not parse. The model then stays as
    // FreeMiniGame left it.
    if (!start) return;
    const TZelXMLTag& params = RequiredTag(*start, "Params");
    ReadAttribute(params, "BackGround", m.BackGround);
    if (params.FindAttribute("BackGround")) LoadNamedPicture(Play, m.BackGround);
    // The level gets two thirds of the file's time: 90 becomes 60. Without "Time" the level's own
    // time stays.
    if (const TZelParserAttribute* time = params.FindAttribute("Time"))
        Play.Game.Run.Level.LevelTime = RoundToInt32(2.0 * StrToInt(time->Value()) / 3.0);
    ReadAttribute(params, "Music", m.Music);
    ReadEffects(m, RequiredTag(*start, "Effects"));
    ReadVariables(m, RequiredTag(*start, "Variables"));
    const TZelXMLTag& pictures = RequiredTag(*start, "Pictures");
    for (int i = 0; i < pictures.TagCount(); ++i) {
        // The empty picture is appended first because ReadPicture works by index and looks back
        // over the pictures before it.
        m.Pictures.emplace_back();
        ReadPicture(Play, m, *pictures.GetTag(i), i);
    }
    if (const TZelXMLTag* goals = start->FindTag("Goals"))
        for (int i = 0; i < goals->TagCount(); ++i) {
            m.Goals.emplace_back();
            ReadGoal(Play, m, *goals->GetTag(i), i);
        }
    // Needs variables, pictures and goals complete, so it cannot move further up. It runs even
    // without a "Goals" tag, and then finds no goal for any picture.
    LinkPictures(m);
    if (const TZelXMLTag* rects = start->FindTag("ActionRects")) ReadActionRects(m, *rects);
    ReadEvents(m, RequiredTag(*start, "Events"));
    if (const TZelXMLTag* persons = start->FindTag("Pers")) ReadPersons(Play, m, *persons);
    // The scripts are looked for under the root, beside "Start", while the graph is inside
    // "Start".
    if (const TZelXMLTag* scripts = Root->FindTag("Scripts")) ReadScripts(m, *scripts);
    if (const TZelXMLTag* graph = start->FindTag("Graph")) {
        if (const TZelXMLTag* points = graph->FindTag("Points")) m.GraphPoints = StrToPoints(points->Value());
        if (const TZelXMLTag* lines = graph->FindTag("Lines")) m.GraphLines = StrToPoints(lines->Value());
    }
}

// The text form of the points: 10,20 and 30,40 give "(10,20) (30,40) ", with a space after the
// last one too. SaveMiniGame writes it, and the next load reads it back through StrToPoints.
std::string PointsText(const TPoints& Points) {
    std::string text;
    for (const TPoint& point : Points) text += "(" + IntToStr(point.X) + "," + IntToStr(point.Y) + ") ";
    return text;
}

// The attribute moved to the end of the tag with its new value; a name given twice keeps only the new one.
void ReplaceAttribute(TZelXMLTag& Tag, const std::string& Name, std::string Value) {
    while (Tag.FindAttribute(Name)) Tag.DeleteAttributeByName(Name);
    Tag.AddAttribute(Name, std::move(Value));
}

// The counterpart of ReplaceAttribute for child tags: all children of that name go and one new
// child is added. Readers find these children by name, so a changed order does no harm.
void ReplaceChild(TZelXMLTag& Tag, const std::string& Name, std::string Text) {
    while (Tag.FindTag(Name)) Tag.DeleteTagByName(Name);
    Tag.AddTag(Name, std::move(Text));
}

}  // namespace

// The source surface must be loaded already, since its size decides the frame's. The frame's name
// comes from the source's name alone, so pictures sharing a source share one frame, and a frame
// made earlier is deleted before the new one is drawn. The returned size includes the margin.
TSize MakeGlowFrame(const TPlay& Play, const std::string& Source) {
    IHostDrawing& drawing = Play.Host.Drawing();
    const TSize source = drawing.SurfaceSize(Source);
    const TSize size{source.Width + kGlowMargin, source.Height + kGlowMargin};
    const std::string glow = Source + std::string(kFrameGlowSuffix);
    drawing.DeleteSurface(glow);
    drawing.CreateSurface(glow, size);
    drawing.DrawGlowFrame(Source, glow, kGlowColour, kGlowRadius, kGlowLow, kGlowPeak, kGlowHigh,
                          kGlowMaxAlpha);
    return size;
}

// The lists are emptied together because they hold indices into one another, such as a picture's
// GoalIndex and a goal's MoveItemIndex. No surface is deleted here: MakeSurface and MakeGlowFrame
// replace theirs by name at the next load.
void FreeMiniGame(const TPlay& Play) {
    Guarded(
        [&] {
            TMiniGame& m = Play.Game.Progress.MiniGame;
            m.Effects.clear();
            m.Pictures.clear();
            m.ActionRects.clear();
            m.Pers.clear();
            m.Events.clear();
            m.Goals.clear();
            m.Variables.clear();
            m.PendingScripts.clear();
            m.GraphPoints.clear();
            m.GraphLines.clear();
            m.Scripts.clear();
        },
        "TGame.FreeMiniGame");
}

void LoadMiniGame(const TPlay& Play, const std::string& Name, const std::string& Folder) {
    Guarded(
        [&] {
            // The name is checked before it is used to find a file.
            if (!IsPlainName(Name)) throw EZelError("not a mini-game name: " + Name);
            IHostData& data = Play.Host.Data();
            TZelParser document;
            const TDataRead read = data.ReadDocumentDiskFirst(Name, Folder, document);
            // A missing file returns before FreeMiniGame, so the mini-game loaded earlier stays in
            // place.
            if (read == TDataRead::NotInArchive) {
                LogError("TGame.LoadMiniGame (" + Name + ")  File not found in FileFolder");
                return;
            }
            // A file cut short is not read at all.
            const bool whole = read != TDataRead::DoesNotParse;
            if (!whole)
                LogError("TGame.LoadMiniGame (" + Name + ", " + data.NativeFolder(Folder) +
                         ") Incorrect file");
            // From here the old model is gone, also when the new file does not parse: it then ends
            // up empty instead of keeping the old content.
            FreeMiniGame(Play);
            ReadMiniGame(Play, whole ? document.FirstElement() : nullptr);
            const TMiniGame& m = Play.Game.Progress.MiniGame;
            // Written for an empty model too, with its counts at 0.
            TraceEvent(Play.Host.Trace(), Play.Host.Time().FrameTick(), Play.Game, "mg-load",
                       {{"name", Name},
                        {"pictures", IntToStr(static_cast<std::int64_t>(m.Pictures.size()))},
                        {"goals", IntToStr(static_cast<std::int64_t>(m.Goals.size()))},
                        {"events", IntToStr(static_cast<std::int64_t>(m.Events.size()))},
                        {"scripts", IntToStr(static_cast<std::int64_t>(m.Scripts.size()))}});
        },
        [&] { return DataFileLine(Play, "TGame.LoadMiniGame", " ", Name, Folder); });
}

// Opens the file again and changes only what is listed here: four attributes of each picture and
// the graph's two lists. Everything else in the document goes back as it was read, so other
// changes to the model are not saved.
void SaveMiniGame(const TPlay& Play, const std::string& Name, const std::string& Folder) {
    Guarded(
        [&] {
            if (!IsPlainName(Name)) throw EZelError("not a mini-game name: " + Name);
            TZelParser document;
            const TZelXMLTag* root = OpenDataFile(Play, "TGame.SaveMiniGame", Name, Folder, document);
            // Nothing is written over a file that could not be read whole: it would lose its rest.
            if (!root || !document.LoadedWhole()) return;
            const TMiniGame& m = Play.Game.Progress.MiniGame;
            TZelXMLTag* start = root->FindTag("Start");
            if (!start) throw EZelError("no Start");
            const TZelXMLTag& pictures = RequiredTag(*start, "Pictures");
            // Pictures and tags are paired by position, not by ID. If the numbers differ, the
            // surplus on either side is left alone: 5 pictures against 4 tags updates 4.
            const std::size_t count =
                std::min(m.Pictures.size(), static_cast<std::size_t>(pictures.TagCount()));
            for (std::size_t i = 0; i < count; ++i) {
                const TMiniGamePicture& p = m.Pictures[i];
                TZelXMLTag& tag = *pictures.GetTag(static_cast<int>(i));
                // All four are written even if the file had none of them. A plain picture thus
                // gets Angle 0 and Scale 0, which loads back as its own file without a copy.
                ReplaceAttribute(tag, "Angle", IntToStr(p.Angle));
                ReplaceAttribute(tag, "Pos", IntToStr(p.Pos.X) + "," + IntToStr(p.Pos.Y));
                ReplaceAttribute(tag, "Scale", IntToStr(p.Scale));
                ReplaceAttribute(tag, "A", p.A ? "1" : "0");
            }
            // The graph is saved only into a file that already has the tag; none is created.
            if (TZelXMLTag* graph = start->FindTag("Graph")) {
                ReplaceChild(*graph, "Points", PointsText(m.GraphPoints));
                ReplaceChild(*graph, "Lines", PointsText(m.GraphLines));
            }
            // Writing comes last, so an error in any step above leaves the file on disk untouched.
            Play.Host.Data().WriteDocument(Name, Folder, document);
        },
        [&] { return DataFileLine(Play, "TGame.SaveMiniGame", " ", Name, Folder); });
}

// The -1 at the end is the result if the search itself fails, so callers see the same answer as
// for an unknown ID. The index is good only until the next load.
std::int32_t FindPictureByIDInMiniGame(const TPlay& Play, std::string_view ID) {
    return Guarded([&] { return IndexOf(Play.Game.Progress.MiniGame.Pictures, ID, &TMiniGamePicture::ID); },
                   [&] { return "TGame.FindPictureByIDInMiniGame (" + std::string(ID) + ")"; }, -1);
}

std::int32_t FindGoalByIDInMiniGame(const TPlay& Play, std::string_view ID) {
    return Guarded([&] { return IndexOf(Play.Game.Progress.MiniGame.Goals, ID, &TMiniGameGoal::ID); },
                   [&] { return "TGame.FindGoalByIDInMiniGame (" + std::string(ID) + ")"; }, -1);
}

std::int32_t FindVariableByNameInMiniGame(const TPlay& Play, std::string_view Name) {
    return Guarded(
        [&] { return IndexOf(Play.Game.Progress.MiniGame.Variables, Name, &TMiniGameVariable::Name); },
        [&] { return "TGame.FindVariableByNameInMiniGame (" + std::string(Name) + ")"; }, -1);
}

}  // namespace zel
