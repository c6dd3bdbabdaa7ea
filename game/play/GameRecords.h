#pragma once
// The records of the game object: the level, the episode's decoration pictures and effects, the
// vitrine and the small records of the shop floor, with the record families each in its own
// header (GameConstants.h, GameZones.h, GamePersons.h, GameCatalogue.h, GamePlayer.h); then the
// groups of the game object itself (TGame, Game.h).
//
// Every record starts zero, empty or none; the loaders of the data files give the attribute
// defaults (k constants) where an attribute is absent. Every list is owned by its record.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGameServices.h"
#include "core/ZelParser.h"
#include "game/play/GameCatalogue.h"
#include "game/play/GameConstants.h"
#include "game/play/GamePersons.h"
#include "game/play/GamePlayer.h"
#include "game/play/GameState.h"
#include "game/play/GameZones.h"
#include "game/play/choice/GameFilmEffect.h"
#include "game/play/progress/MiniGameRecords.h"
#include "platform/ZelWindow.h"

namespace zel {

class TZelInterfaceObject;

// ---- The level --------------------------------------------------------------------------------

// ---- The cut-scene dialog (its operations: game/shell/ZelDialog.h) ------------------------------

// One animation frame of a dialog object: its picture and how long it shows.
struct TOneAnime {
    std::string Picture;
    std::int32_t Duration = 0;  // ms
};
using TAnime = std::vector<TOneAnime>;

// Event kinds of a dialog file, by tag name; no tag gives 12.
enum TDialogEventKind : std::uint8_t {
    dekNone = 0,
    dekCreatePicture = 1,
    dekChangePicture = 2,
    dekPlaySound = 3,
    dekStopSound = 4,
    dekPlayMusic = 5,
    dekStopMusic = 6,
    dekCreateEffect = 7,
    dekDeleteEffect = 8,
    dekChangeInterfaceObject = 9,
    dekPause = 10,
    dekCreateButton = 11,
    dekSendMessage = 13,
    dekCreateBump = 14,
    dekDeleteBump = 15,
};

// The tag name of each event kind; kind 0 ("EndForSkip" and any other tag) and 12 have none.
inline constexpr std::array<std::string_view, 16> kDialogTags{"",
                                                              "CreatePicture",
                                                              "ChangePicture",
                                                              "PlaySound",
                                                              "StopSound",
                                                              "PlayMusic",
                                                              "StopMusic",
                                                              "CreateEffect",
                                                              "DeleteEffect",
                                                              "ChangeInterfaceObject",
                                                              "Pause",
                                                              "CreateButton",
                                                              "",
                                                              "SendMessage",
                                                              "CreateBump",
                                                              "DeleteBump"};

// The tag name of an event kind; empty for a kind without one.
constexpr std::string_view DialogKindTag(std::uint8_t Kind) {
    return Kind < kDialogTags.size() ? kDialogTags[Kind] : std::string_view();
}

// One event of a dialog's timeline, read from one tag of the file.
struct TDialogList {
    std::uint8_t Kind = 0;
    std::string ID;
    std::int32_t Time = 0;  // ms after the dialog's time base
    std::string FileName;
    std::string BlikName;
    std::string Pattern;
    TPoint Pos{};
    std::uint8_t Alpha = 0;
    bool Visible = false;
    bool Enabled = false;
    std::string PictureOutputMode;
    TPoint PosFrom{};
    TPoint PosTo{};
    TPoint Size{};
    std::int32_t Width = 0;
    std::int32_t TextShiftLeft = 0;
    std::uint8_t AlphaFrom = 0;
    std::uint8_t AlphaTo = 0;
    std::int32_t Duration = 0;  // ms, of the move and of the fade
    std::string InterfaceObject;
    std::vector<TMouseButton> Mouse;  // the buttons that end a pause
    TIntegers KeyDown;
    TRect MouseDownRect{0, 0, 800, 600};  // where a press ends a pause: the whole screen unless read
    std::string Caption;
    std::int32_t Color = 0;
    std::int32_t MouseOverColor = 0;
    std::uint8_t HasVisible = 0;
    std::uint8_t HasCaption = 0;
    std::uint8_t HasFileName = 0;
    std::uint8_t HasColor = 0;
    std::uint8_t HasMouseOverColor = 0;
    std::uint8_t HasTextShiftLeft = 0;
    std::uint8_t HasEnabled = 0;
    std::int32_t SelectOnFish = -1;  // -1: a click may end this pause
    bool PrintPause = false;
    std::string AnimeFiles;
    bool NextButton = true;
    std::string Type;    // "Periodic", "Bump", "Effect"
    std::string Corner;  // corner of a speech bubble's tail
};

// Kinds of the things a dialog's events create.
enum TDialogObjectKind : std::uint8_t {
    dokPicture = 0,
    dokWidget = 1,
    dokButton = 2,
    dokBump = 3,
    dokEffect = 4
};

// One thing a dialog's events created: a picture, a widget, a button, a bump picture, an effect.
struct TDialogObject {
    std::uint8_t Kind = 0;
    std::string ID;
    std::string FileName;
    std::string BlikName;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double ExactX = 0.0;
    double ExactY = 0.0;
    double ExactAlpha = 0.0;
    std::uint8_t Alpha = 0;
    std::uint8_t FadeFrom = 0;
    std::uint8_t FadeTo = 0;
    std::uint8_t Visible = 0;
    std::uint8_t Moving = 0;
    std::uint8_t Fading = 0;
    TPoint MoveFrom{};
    TPoint MoveTo{};
    std::int32_t Time = 0;
    TTick MoveStart = 0;
    TTick MoveEnd = 0;
    std::int32_t Duration = 0;
    TTick FadeStart = 0;
    TTick FadeEnd = 0;
    double SpeedX = 0.0;  // pixels per second
    double SpeedY = 0.0;
    double AlphaSpeed = 0.0;  // opacity steps per second
    std::string ButtonWidget;
    TRect ButtonRect{};
    std::string AnimeFiles;
    TTick NextFrameTick = 0;
    std::int32_t FrameIndex = 0;
    TAnime Frames;
    std::uint8_t NextButton = 0;
    TTick ShowFrom = 0;  // drawn only once this tick has passed
};

// The running cut-scene dialog: its timeline of events and the objects they made.
struct TDialog {
    std::vector<TDialogList> Events;
    std::vector<TDialogObject> Objects;
    std::int32_t Current = 0;  // the last event that has run
    TTick TimeBase = 0;        // the next events' Time counts from here
    std::int32_t SkipTarget = 0;
    std::string SavedMusic;
    std::string Name;
    std::string FileName;
    std::uint8_t Kind = 0;  // 1 over the shop, 2 the story of a new game
    std::uint8_t InterfaceClicks = 0;
};

struct TLevel {
    std::int32_t PGarbage = 0;       // per cent chance that a served station gets dirty
    std::int32_t PBurger = 0;        // read and kept; no rule reads it
    std::int32_t SpawnInterval = 0;  // ms between two street walkers
    std::int32_t EnterGap = 0;       // least ms between two customers entering
    std::string Persons;             // ";"-separated person-type IDs
    TIntegers PersonIndexes;         // their indexes in the customer types, IDs not found skipped
    TIntegers WishWeights;           // kWishWeightCount weights, set at level start
    std::int32_t LevelTime = 0;      // s, the working day
    std::int32_t VipTime = 0;        // s, the VIP bonus level
    std::string Music;
    // Owned; freed and cleared when the level is freed. Shared so that a press the dialog passes
    // on can free the level's dialog while the dialog's own press still runs on it.
    std::shared_ptr<TDialog> Dialog;
    std::int32_t Goal = 0;
    std::int32_t ExGoal = 0;
    std::string Vip;
    TIntegers VipIndexes;
    TIntegers VipSpawned;
    TIntegers VipHappy;
    TPoint PosVip[kVipQueuePoints]{};  // first and second point of the VIP queue
    std::string Press;
    TIntegers PressIndexes;
    TIntegers PressSpawned;
    TIntegers PressHappy;
    std::string Para;
    TIntegers ParaIndexes;
    TIntegers ParaSpawned;
    std::uint8_t NeedUpgrade = 0;
    std::uint8_t NotShowShop = 0;
    std::string MiniGame;
    std::string NewPers;
    std::int32_t NewPersIndex = 0;
    std::int32_t NewZoneInShop = 0;
    TIntegers AddZones;
    double PersDelay = 0.0;
};

// ---- Decoration pictures and episode effects --------------------------------------------------

struct TPictureItem {
    std::string FileName;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
using PicturesArr = std::vector<TPictureItem>;

struct TEpisodeEffect {
    std::string FileName;  // the effect's name in the effect registry
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Time = 0;  // ms; the game tick starts the effect
    std::string List;       // the effect list that receives it
};

struct TVitrineEffect {
    std::string FileName;
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

struct TVitrineUpgrade {
    std::int32_t ID = 0;
    std::string Picture;
    TPoint Pos{};
    TSize Size{};
    std::string InShop;  // picture of the purchase question
    std::string Caption;
    std::int32_t CaptionIndex = 0;  // index of Caption in the interface engine, -1 when none
    std::int32_t Cost = 0;
    TIntegers Up;
    std::uint8_t OnRect = 0;
    std::vector<TVitrineEffect> Effects;
};

struct TVitrine {
    std::string Picture;
    std::int32_t MouseOverItem = 0;  // the item under the mouse
    std::vector<TVitrineEffect> Effects;
    std::vector<TVitrineUpgrade> Upgrades;
};

// ---- Records whose fields come with the operations that fill them ------------------------------
// The game object holds them by value; each gains its fields with the screens that use it.

// The level editor's state.
struct TEditor {
    std::uint8_t MiniGameMode = 0;  // the editor works on the level's mini-game, not on the shop
};
// The cleaners' bucket: the zone it stands at (ID 251, -1 when the level has none), its picture,
// its node of the worker graph, where it is drawn (also the click point of the heroine's own entry
// for it) and who holds it.
struct TVedro {
    std::int32_t Zone = -1;
    std::string Picture;
    std::int32_t Node = kNoNode;
    TPoint Pos{};
    std::uint8_t State = 0;  // kVedroAtPlace, kVedroWithRell or kVedroWithCleaner
};
inline constexpr std::uint8_t kVedroAtPlace = 0;
inline constexpr std::uint8_t kVedroWithRell = 1;
inline constexpr std::uint8_t kVedroWithCleaner = 2;
// A burger tray: the burger items put on it.
struct TTray {
    TIntegers Items;
};
struct TPersBurger {};  // a customer's burger order
// A queued job of the heroine: where the player clicked and the zone (an index of the zones).
struct TRellAction {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Zone = 0;
    friend bool operator==(const TRellAction&, const TRellAction&) = default;
};
using tRellActionList = std::vector<TRellAction>;
// One entry of the local high scores: THighScore (core/ZelGameServices.h).
using THighScores = std::vector<THighScore>;
struct TSkill {};  // one trophy
using TSkills = std::vector<TSkill>;
// A money pop-up: its instance in "Coins" carries the picture PictureName drawn where the
// instance's first particle is; inactive once the instance has finished.
struct TMoneyEffect {
    std::string EffectName;  // "efMoney" + k
    std::uint8_t Active = 0;
    std::int32_t Amount = 0;
    std::int32_t Bonus = 0;
    std::string PictureName;  // "Money" + its index
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
};

// The shop-floor camera: its picture and, among its integers, the zone being dragged.
struct TKamera {
    std::string Picture;
    std::int32_t DragZone = -1;  // index of the zone being dragged, -1 none
    TPoint Pos{};                // the camera's point
};

// A candidate of one item part of a choice window: the catalogue's picture with its size, the
// thumbnail and the copy drawn on the customer that the opening made, the place on the customer,
// the costume and the item inside its catalogue part, and the places the windows draw it at.
struct TSelectKostumsItem {
    std::string Picture;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string SmallPicture;  // "Small" + Picture
    std::int32_t SmallWidth = 0;
    std::int32_t SmallHeight = 0;
    std::string WearPicture;  // "075" + Picture
    std::int32_t WearWidth = 0;
    std::int32_t WearHeight = 0;
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t Kostum = 0;  // index in the catalogue
    std::int32_t Item = 0;    // index inside the catalogue part: equal Items show the same item
    std::int32_t PodiumX = 0;
    std::int32_t PodiumY = 0;
    std::int32_t MoveX = 0;
    std::int32_t MoveY = 0;
};
// The candidates of one part and the one shown on the customer (an index of Items).
struct TSelectKostumsPart {
    std::vector<TSelectKostumsItem> Items;
    std::int32_t Shown = 0;
};
using TSelectKostumsList = std::vector<TSelectKostumsPart>;

// A scaled copy of a silhouette: its surface name and size.
struct TSiluetCopy {
    std::string Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
inline constexpr int kSiluetCopies = 4;

// A label made visible when its tick has passed.
struct TShowScheduleItem {
    std::int32_t ObjectIndex = 0;  // index of the interface object
    TTick Due = 0;
};

// A customer's picture in the VIP queue.
struct TVipQueueItem {
    TPoint Pos{};
    TPoint PrevPos{};
    std::string Picture;
    TSize Size{};
    std::uint8_t Visible = 0;
    TTick Arrival = 0;
    TTick Leave = 0;
};

// A picture shown from one tick to another.
struct TAddPicture {
    std::string Picture;
    TSize Size{};
    TPoint Pos{};
    TTick From = 0;
    TTick To = 0;
};

// A piece of the title's clothes strip: its picture and that picture's size, its place in the
// strip box, its alpha and whether it is shown (the piece whose bonus was taken is not).
struct TTitleClothes {
    std::string Picture;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint8_t Alpha = 0;
    std::uint8_t Visible = 0;
};

// A counting label: from one number up to another over Duration ms from StartTick, its tick
// sound at most every Interval ms, its label shaken while the number changes.
struct TTickElement {
    std::string Name;  // the label
    TTick StartTick = 0;
    TTick NextSoundTick = 0;
    std::int32_t Interval = 0;
    std::int32_t FromValue = 0;
    std::int32_t ToValue = 0;
    std::int32_t Value = 0;
    std::int32_t Duration = 0;
    std::uint8_t Active = 0;
    std::string TickSound;
    std::string Prefix;
    std::string EndSound;
    std::int32_t OrigLeft = 0;
    std::int32_t OrigTop = 0;
    std::uint8_t AsTime = 0;  // shows the time left (ToValue - Value ms) as minutes and seconds
    std::uint8_t Started = 0;
    TIntegers ShowObjects;  // interface objects (by index) made visible when counting starts
};

// A cup placed on the result window: its number (1 to 9, 0 for an empty slot), when it is shown
// (0 once shown) and its left position.
struct TCupAward {
    std::int32_t Cup = 0;
    TTick ShowTick = 0;
    std::int32_t Left = 0;
};

}  // namespace zel
