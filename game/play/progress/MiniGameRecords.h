#pragma once
// The loaded mini-game: a background with pictures laid over it, the goals of the customers who
// wait on the goal panel, the named counters, the events that watch them and the scripts they run
// (MiniGameFile.h reads and writes the file). Every record starts zero, empty or none.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/GamePersons.h"

namespace zel {

// An effect started with the scene: its file (name and template), place and delay in ms.
struct TMiniGameEffect {
    std::string FileName;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Time = 0;
};

// What a picture is to the player: from the file's "Type", any other text gives None.
enum class TMiniGamePictureKind : std::uint8_t {
    None = 0,
    Click = 1,
    Drag = 2,
    Press = 3,
    GetItem = 4,
    Move = 5
};

struct TMiniGamePicture {
    std::string ID;
    std::string Surface;  // the file's picture, or its turned and scaled copy "MG_<i>_<file>"
    std::string FileName;
    TSize Size{};  // of Surface
    std::uint8_t PictureAlpha = 255;
    TPoint Pos{};  // top-left corner in the scene
    std::uint8_t Visible = 0;
    std::uint8_t Enabled = 0;  // only enabled pictures react to the mouse
    TRect Rect{};              // hit rectangle, by default the surface at Pos
    std::string Frame;         // surface whose glow outline is made ("<Frame>Frame5")
    TSize FrameSize{};         // of Frame, plus 32 each way
    TPoint FramePos{};
    std::string Variable;  // by default ID
    std::int32_t Value = 0;
    TMiniGamePictureKind Type = TMiniGamePictureKind::None;
    std::uint8_t UnVisibleOnClick = 0;
    std::uint8_t LightIfOverPicture = 0;
    std::uint8_t LightIfOverMouse = 0;
    std::string GoalID;  // by default ID
    std::int32_t GoalIndex = -1;
    std::string GetItemPict;  // the picture this GetItem picture accepts
    std::int32_t GetItemIndex = -1;
    std::string FrameEffect;
    std::string StarsEffect;
    std::string FlyPicture;
    std::int32_t FlyWidth = 0;
    std::int32_t FlyHeight = 0;
    std::string DrawOnPanelPicture;
    TPoint DrawOnPanelShift{};
    TTick FlyEndTime = 0;
    TPoint FlyStartShift{};
    TPoint FlyEndShift{};
    std::uint8_t StayUnderMouse = 0;
    std::string DropOnPicture;
    std::int32_t Color = 0;  // tint of ChangeColor; 0 none
    std::int32_t ColorAlpha = 0;
    std::string EffectOnClick;
    std::int32_t Angle = 0;  // degrees
    std::int32_t Scale = 0;  // per cent
    std::uint8_t A = 0;      // drawing layer: 1 over the persons
};

enum class TMiniGameGoalKind : std::uint8_t { None = 0, Collect = 1, Puzzle = 2, Move = 3 };

struct TMiniGameGoal {
    std::string ID;
    std::string Caption;             // label whose caption the slot shows instead of the count
    std::int32_t CaptionIndex = -1;  // its index among the interface objects, -1 none
    TMiniGameGoalKind Type = TMiniGameGoalKind::None;
    std::uint8_t Visible = 0;  // its customer is being served
    std::uint8_t Enabled = 0;
    std::string Variable;  // by default ID: the items still wanted
    std::string Variable2;
    std::string Picture;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    TPoint SlotPos{};
    TPoint ShiftPicture{};  // step between the icons of a Collect row
    TTick RefreshTime = 0;
    std::uint8_t Shown = 0;
    std::string MoveItemPicture;
    std::int32_t MoveItemIndex = -1;
    std::string FrameEffect;
    std::string StarsEffect;
};

struct TMiniGameActionRect {
    TRect Rect{};
    std::string Script;
    std::uint8_t Visible = 0;
    std::uint8_t Enabled = 0;
};

struct TMiniGameVariable {
    std::string Name;
    std::int32_t Value = 0;
    std::int32_t StartValue = 0;  // as read
};

// Runs Script while the variable holds Value.
struct TMiniGameEvent {
    std::string VariableName;
    std::int32_t Value = 0;
    std::string Script;  // by default VariableName
    std::int32_t RunScriptDelay = 0;
    TTick FireTime = 0;  // 0 not armed
};

// A script call that is due at Time.
struct OneExecScript {
    std::string Name;
    TTick Time = 0;
};

// From the command's tag name; any other name gives ChangePicture.
enum class TMiniGameCommandKind : std::uint8_t {
    ChangePicture = 0,
    RunEffect = 1,
    DropEffect = 2,
    PlaySound = 3,
    ChangeInterfaceObject = 4,
    ChangeVariable = 5,
    MiniGameComplete = 6,
    ChangePers = 7,
    MovePers = 8,
    ChangeGoals = 9,
    Script = 10,
    ChangeColor = 11,
};

struct TMiniGameCommand {
    TMiniGameCommandKind Kind = TMiniGameCommandKind::ChangePicture;
    std::string PictureID;
    std::string PersID;
    std::string GoalID;
    std::string ScriptID;
    std::uint8_t Visible = 0;
    std::uint8_t Enabled = 0;
    std::uint8_t CanMoveOtherPers = 0;
    std::uint8_t EnabledIfSelectPers = 0;
    std::uint8_t DropAfterClick = 0;
    std::string EffTemplate;
    std::string List;
    TPoint Pos{};
    std::uint8_t PictureCenter = 0;  // "ShiftPos" is "PictureCenter"
    std::string Sound;
    std::int32_t Time = 0;  // ms
    std::string InterfaceObjectName;
    std::string Resource;
    std::string Variable;
    std::int32_t Value = 0;
    std::int32_t SetValue = 0;
    std::uint8_t HasPos = 0;
    std::string Params;
};

struct TMiniGameScript {
    std::string Name;
    std::vector<TMiniGameCommand> Commands;
};

struct TMiniGame {
    std::int32_t ClickCount = 0;
    std::int32_t ClickOnItem = 0;
    std::string BackGround;
    TTick CompleteTime = 0;  // the win window opens; 0 none
    std::string Music;
    std::string Name;
    std::vector<TMiniGameEffect> Effects;
    std::vector<TMiniGamePicture> Pictures;
    std::vector<TMiniGameGoal> Goals;
    std::vector<TMiniGameActionRect> ActionRects;
    tPersonArr Pers;
    std::vector<TMiniGameVariable> Variables;
    std::vector<TMiniGameEvent> Events;
    std::uint8_t PlayedFromMenu = 0;  // started from the posters or a developer picker
    std::vector<OneExecScript> PendingScripts;
    TPoints GraphPoints;  // the nodes its persons stand on
    TPoints GraphLines;   // pairs of node indices
    std::vector<TMiniGameScript> Scripts;
};

}  // namespace zel
