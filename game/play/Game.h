#pragma once
// The game object: all of the play state in one object, its fields grouped by concern. There is
// one per run of the program, created empty by the shell and reached through one global
// reference. A fresh object is in the state Title (0) with every list empty and no episode
// document; indexes that mean "none" with -1 start at -1.
//
// Its operations live in one unit per concern beside this header, as free functions taking a
// TPlay (Play.h); its own lookups, which never reach outside the object, are in Game.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/GameRecords.h"

namespace zel {

// The loaded episode: its header, the shop floor's scene, doors and vitrine, the document itself.
struct TGameEpisode {
    // Header.
    std::int32_t VipLevel = 0;  // the episode's VIP-level value
    std::int32_t LevelCount = 0;
    TIntegers StartZones;
    TIntegers Recommendation;
    TIntegers Prop1;
    TIntegers Prop2;
    TIntegers Prop3;
    std::int32_t StartRellPos = 0;  // zone ID where the heroine goes once the lights are on
    std::int32_t CharLadyPos = 0;   // zone ID where the cleaner goes
    // Scene.
    PicturesArr Pictures;
    std::vector<TEpisodeEffect> EpisodeEffects;
    std::vector<TEpisodeEffect> EpisodeEffects2;  // read and kept; no rule reads it
    TPoints EditorPoints;
    // The four walk graphs (CurrentGraph picks the one a walk uses).
    TWalkGraph RellGraph;
    TWalkGraph SofitGraph;
    TWalkGraph OutGraph;
    TWalkGraph InGraph;
    TIntegers SofitRoute;  // the light walk: node indexes of the light graph
    TPoints SofitPos;
    TPoints CaptionsZonesPos;
    std::string CaptionZone1;
    std::string CaptionZone2;
    std::string CaptionZone3;
    tZonesArr Zones;
    std::uint8_t BeforePicture = 0;
    // Shop pictures and doors.
    std::string BackPicture;
    std::string DoorL;
    std::string DoorR;
    std::string DoorLClose;
    std::string DoorRClose;
    double DoorOpenWidth = 0.0;
    TSize DoorSize{};
    TPoint DoorsPos{};
    TPoint DoorsShift{};
    TPoint DoorsShiftL{};
    TPoint DoorsShiftR{};
    std::int32_t DoorRezim = 0;
    std::uint8_t NotDrawIfOpen = 0;
    std::string PictureIfOpen;
    std::string PictureIfClose;
    TPoint PosPictureIfOpen{};
    TPoint PosPictureIfClose{};
    TVitrine Vitrine;
    // Item positions of the choice windows.
    TPoint PosOutfits{};
    TPoint PosHats{};
    TPoint PosFoots{};
    TPoint ShiftOutfits{};
    TPoint ShiftHats{};
    TPoint ShiftFoots{};
    TIntegers UltimateGoals;
    TFilmEffect FilmEffect1;
    TFilmEffect FilmEffect2;
    std::unique_ptr<TZelParser> Episode;  // the parsed episode file, owned
};

// The current level and the values of its running day.
struct TGameLevel {
    TLevel Level;
    std::int32_t LevelIndex = -1;  // the episode's level loaded last, -1 before any
    std::int32_t ExGoalEffectPending = 0;
    std::int32_t StarWidth = 0;  // the star bar's width at the last check
    TIntegers StageScores;       // ultimate mode: one average satisfaction per finished stage
};

// Customer types, the costume catalogue and the small tables, read once at start-up.
struct TGameCatalogue {
    std::vector<TPersonType> PersonTypes;
    std::vector<TKostum> Kostums;
    std::vector<TCup> Cups;
    std::vector<TZonePrice> ZonePrices;
    std::vector<TUltimatePers> UltimatePers;
    TIcons Icons;
    TRoles Roles;
    TFilms Films;
    std::string SiluetM;
    std::string SiluetW;
    std::string SiluetHandM;
    std::string SiluetHandW;
    TPoint SiluetMPos{};
    TPoint SiluetWPos{};
    TPoint SiluetMPosVip{};
    TPoint SiluetWPosVip{};
    TPoint SiluetHandMPos{};
    TPoint SiluetHandWPos{};
    TSize SiluetMSize{};
    TSize SiluetWSize{};
    std::vector<TKostum> VipKostums;
    // The size of "Pers_shadow.png", drawn under walking customers.
    TSize PersShadowSize{};
    // Wish types of each boutique's featured stations.
    tZoneTypes ShopZoneTypes[kBoutiqueCount][kShopWishCount]{};
    // The IDs of the types whose zero walking speeds the walk step has warned of, once each.
    TStrings WalkWarnedTypes;
};

// Everyone on the shop floor.
struct TGamePeople {
    tPersonArr Persons;
    tPerson Rell;      // the heroine
    tPerson DemoRell;  // the heroine of a demo
    tPerson CharLady;  // the cleaner
    tRellActionList RellActions;
    tRellActionList DemoRellActions;
    TIntegers CleanerJobs;  // the cleaner's route: zone indexes still to clean, the current first
};

// The level clock, the fades and the pause.
struct TGameTimers {
    std::uint8_t ShopClosed = 0;
    std::uint8_t DayStarted = 0;  // the working day has begun: the heroine switched the lights on
    // The four ceiling lights: on, and the tick each is to come on at (0 = none).
    std::uint8_t LightsOn[kCeilingLights]{};
    TTick LightTimes[kCeilingLights]{};
    TTick LevelStartTime = 0;
    std::int32_t TimeLeft = 0;  // ms
    TTick FadeInStart = 0;
    TTick FadeInEnd = 0;
    TTick FadeOutStart = 0;
    TTick FadeOutEnd = 0;
    std::uint8_t FadeInPending = 0;
    std::uint8_t Paused = 0;
    TTick PauseStart = 0;
    TTick LevelCompleteTime = 0;  // the level is over since this system tick; 0 = running
    std::uint8_t LevelComplete = 0;
};

// The customers the player carries: indexes into the persons, the group's leader first.
struct TGameCarrying {
    std::int32_t DragPers1 = -1;
    std::int32_t DragPers2 = -1;
    std::int32_t DragPers3 = -1;
    tZoneTypes DragWish = ztAny;  // the carried group's wish; ztAny when nothing is carried
    // 0 at every left press in the shop; the left release finding 1 puts the carried customers
    // down, the one finding 0 only sets it (click to pick, click to put down).
    std::uint8_t DropOnRelease = 0;
    // Double and triple combos of the running level.
    std::int32_t Combo2Count = 0;
    std::int32_t Combo3Count = 0;
};

// The working state of the shop floor.
struct TGameFloor {
    TKamera Kamera;
    std::int32_t SelectPerson = -1;
    std::int32_t SelectPartner = -1;
    std::int32_t SelectZone = 0;
    std::int32_t SelectPartnerZone = 0;
    TTick SelectTime = 0;
    TTick BurgerWindowTime = 0;  // when the burger window opens; -1 or 0 = none
    std::vector<TMoneyEffect> MoneyEffects;
    TIntegers CupMarks;
    std::uint8_t PassClickToInterface = 0;  // the last click was not consumed
    // The shop door and the arrivals.
    TTick DoorOpenStart = 0;
    TTick DoorCloseTick = 0;
    TTick LastEntryTick = 0;
    TTick LastSpawnTick = 0;
    TTick ExtraSpawnTick = 0;      // a customer is to enter 7 s after this tick; 0 = none
    std::uint8_t NewPersSent = 0;  // the level's new customer type has come
    TIntegers DoorUsers;           // persons the door opened for (-1 the heroine and the cleaner)
    TIntegers LiftQueue;           // the lift's passengers (-1 the workers)
};

// What the shop floor's drawing keeps between its routines: the depth lists, rebuilt on every
// depth-ordered pass, and the highlighted customer of the last customer pass.
struct TGameDrawing {
    TIntegers PersDepthKeys;   // one key per customer: its feet
    TIntegers PersDepthOrder;  // the customer indexes in ascending key order
    // The scene's entries, permuted together: key, the object's index, its kind (TSceneKind).
    TIntegers SceneDepthKeys;
    TIntegers SceneDepthItems;
    TIntegers SceneDepthKinds;
    std::int32_t HighlightedPers = -1;
    TTick GrannyFadeEnd = 0;  // the instructions' old lady fades out until this tick; 0 = none
};

// Set by the level start for the rest of the day: where the coupons stack, the sizes of the money
// digits (0 to 9, dollar, euro, plus) and their VIP variants, of the hearts (empty, full, half, big
// plus) and of the cleaning icon, the pairs' effect list and the lift.
struct TGameDay {
    TRect CouponArea{};
    TSize DigitSizes[kDigitPictureCount]{};
    TSize VipDigitSizes[kDigitPictureCount]{};
    TSize HeartSizes[kHeartPictureCount]{};
    TSize CleaningIconSize{};
    std::string ParaEffectList;
    TPoint LiftStartPoint{};
    TPoint LiftEndPoint{};
    std::uint8_t LiftUp = 0;
    TTick LiftMoveStart = 0;
    std::int32_t LiftMoveTime = 0;  // ms
};

// The tutorial and its hints.
struct TGameTutorial {
    std::int32_t TutorialStep = 0;  // kNoTutorial when none runs
    TTick HintTime = 0;
    TTick HintRestoreStart = 0;
    TTick AutoHintStart = 0;
    std::int32_t AdvicePage = 0;
    std::uint8_t SendRellAfterInstructions = 0;  // a shop dialog ended: the instructions send the heroine
};

// The item-choice windows.
struct TGameChoice {
    std::vector<TShowScheduleItem> ShowSchedule;
    std::vector<std::string> PhotoFrames;
    std::vector<std::string> SelectPhotos;
    TIntegers BurgerItems;
    TVedro Vedro;
    TTray Trays[kTrayCount]{};
    std::vector<TPersBurger> PersBurgers;
    TSelectKostumsList SelectKostums;
    TSelectKostumsList SelectPartnerKostums;
    TTick OutfitOkTime = 0;
    TTick PhotoOkTime = 0;
    TTick FootwearOkTime = 0;
    TTick MovePictStart = 0;
    TTick PhotoFlagTime = 0;
    std::int32_t CarouselStart = 0;
};

// The player's progress and the screens between levels: map, trophies, VIP level, mini-games.
struct TGameProgress {
    TPlayer Player;
    TMiniGame MiniGame;
    TSkills SkillTable;
    TCupAward CupAwards[kCupAwardSlots]{};  // the cup slots of the result window
    std::uint8_t ResultSkipped = 0;         // the result's counting was ended by a press this level
    // The level's end: when the game-over window opens (0 none) and when the result was built.
    TTick GameOverTime = 0;
    TTick ResultTime = 0;
    std::vector<TVipQueueItem> VipQueue;
    std::vector<TAddPicture> AddPictures;
    TTick MapStartTime = 0;
    std::int32_t MapScrollX = 0;
    std::uint8_t MapStoryMode = 0;
    std::uint8_t NewBoutiqueFromMap = 0;
    // What the player can buy now: shop upgrades on offer and vitrine items.
    std::int32_t AffordableUpgrades = 0;
    std::int32_t AffordableDecorations = 0;
    std::uint8_t UltimateMode = 0;
    std::int32_t PaketCount = 0;
    std::int32_t PaketsShaded = 0;
    std::int32_t VipHearts = 0;
    std::int32_t VipPatience = 0;
    TRect PaketPanel{};
    std::int32_t PaketStep = 0;
    std::int32_t UltimateRowNext = 0;  // ultimate mode: the wish table's row of the next customer
    // The customers' satisfaction at payment, in per cent of their hearts: the sum and the count.
    std::int32_t StageScoreSum = 0;
    std::int32_t StageScoreCount = 0;
};

// The level editor.
struct TGameEditing {
    TEditor Editor;
    TGameState StateBeforeEditor = TGameState::Title;
};

// The tutorial demo's own scene and its recorder and player.
struct TGameDemo {
    tPersonArr DemoPersons;
    tZonesArr DemoZones;
    std::string DemoBackPicture;
    std::string DemoDoorL;
    std::string DemoDoorR;
    TPoint DemoDoorsPos{};
    TSize DemoDoorSize{};
    TSize DemoDoorSize2{};
    PicturesArr DemoPictures;
    TIntegers DemoStartZones;
    // The demo's own graphs; it has no light walk.
    TWalkGraph DemoRellGraph;
    TWalkGraph DemoOutGraph;
    TWalkGraph DemoInGraph;
    std::string DemoFile;
    std::int32_t DemoSelectPerson = -1;
    // The demo's customers carried by its cursor: indexes into DemoPersons, -1 for none.
    std::int32_t DemoDragPers1 = -1;
    std::int32_t DemoDragPers2 = -1;
    std::int32_t DemoSelectZone = -1;
    TTick DemoSelectTime = 0;
    TTick DemoNextTime = 0;
    std::int32_t DemoLine = 0;
    // The developer's recorder: on, its start tick, the lines recorded.
    std::uint8_t DemoRecording = 0;
    TTick DemoRecordStart = 0;
    TStrings DemoRecordLines;
    std::uint8_t DemoRunning = 0;  // a demo was started: wishes use the demo's station kinds
    TPoint DemoMousePos{};         // the demo's drawn pointer, read in place of the mouse in a demo
};

// The screen state and the shell's lists.
struct TGameShell {
    TGameState GameState = TGameState::Title;
    TGameState PrevGameState = TGameState::Title;
    std::int32_t ReturnMode = 0;
    std::uint8_t InstructionsShown = 0;  // 0: the customer tick opens the instructions once
    // The options window's choices until OK: full screen, and the colour depth (32 or 16).
    bool PendingFullScreen = false;
    std::uint8_t PendingColorDepth = 32;
    // Grids of the interface engine, not owned.
    TZelInterfaceObject* PlayersGrid = nullptr;
    TZelInterfaceObject* HighScoresGrid = nullptr;
    TZelInterfaceObject* PickerGrid = nullptr;
    THighScores HighScores;
    std::vector<std::string> LogoNames;
    std::vector<std::string> LogoUrls;
    std::vector<TPlayerRow> PlayerRows;  // the player list, one row per profile
    // The title's daily bonus.
    TTick TitleBonusTime = 0;    // when the idea bubble is to appear; 0 = not armed
    TTick TitleIdeaEndTime = 0;  // when the idea bubble is to be removed; 0 = nothing pending
    std::uint8_t TitleBonusReady = 0;
    std::int32_t TitleBonusItem = 0;  // the strip's piece (1 to 10) that carries the bonus
    TTick TrailerStart = 0;           // when the open trailer (re)started; 0 when none runs
    TTick GrotKeyTick = 0;            // written by a testing key of a state never entered; nothing reads it
    // A typing label that a dialog started: still typing, and the tick its typing ends (0 none).
    std::uint8_t DialogTextRunning = 0;
    TTick DialogTextEnd = 0;

    // The title's clothes strip: its ten pieces, its length (the pieces' widths + 10 each) and when
    // it last moved. The counting labels of the result windows; finished ones stay, inactive.
    std::vector<TTitleClothes> TitleClothes;
    std::int32_t TitleStripLength = 0;
    TTick TitleStripTick = 0;
    std::vector<TTickElement> TickElements;
};

class TGame;

// Visits every index of a person that the game object stores beside its lists, with its name:
// Visit(std::string_view Name, std::int32_t& Index), each entry of the door's and the lift's lists
// under the list's name. Removing a person renumbers them all through
// this one list; a record that gains such an index (a door's user, a queue's head) adds it here
// and to the count in the test of this list.
template <class TVisit>
void ForEachPersonIndex(TGame& Game, TVisit&& Visit);

class TGame {
public:
    TGameEpisode Scene;
    TGameLevel Run;
    TGameCatalogue Catalogue;
    TGamePeople People;
    TGameTimers Timers;
    TGameCarrying Carrying;
    TGameFloor Floor;
    TGameDay Day;
    TGameDrawing Drawing;
    TGameTutorial Tutorial;
    TGameChoice Choice;
    TGameProgress Progress;
    TGameEditing Editing;
    TGameDemo Demo;
    TGameShell Shell;

    // The index of the first customer type whose ID equals ID exactly, -1 when none.
    std::int32_t FindPersTypeByName(std::string_view ID) const;
    // The index of the first catalogue entry whose ID equals ID exactly, -1 when none.
    std::int32_t FindKostumsTypeByName(std::string_view ID) const;
    // The index of the first icon whose Name equals Name, -1 when none.
    std::int32_t FindIconByName(std::string_view Name) const;
    // The index of the first price entry of that zone; when there is none it logs
    // "TGame.FindPriceByZoneID(<id>) not found price" and gives 0, the first entry, which an
    // empty table does not have.
    std::int32_t FindPriceByZoneID(std::int32_t ZoneID) const;
    // The index of the first zone with that ID, -1 when none: of the demo's zones in the state
    // PlayDemo, else of the shop's.
    std::int32_t GetZoneByID(std::int32_t ID) const;

    // The zone list that the operations not handed their lists work on: the demo's in the state
    // PlayDemo, else the shop's.
    const tZonesArr& CurrentZones() const;
    tZonesArr& CurrentZones();
    // The walk graph of that kind, chosen the same way; the demo has no light walk, so the light
    // graph is always the shop's.
    const TWalkGraph& CurrentGraph(TWalkGraphKind Kind) const;
};

template <class TVisit>
void ForEachPersonIndex(TGame& Game, TVisit&& Visit) {
    Visit("DragPers1", Game.Carrying.DragPers1);
    Visit("DragPers2", Game.Carrying.DragPers2);
    Visit("DragPers3", Game.Carrying.DragPers3);
    Visit("SelectPerson", Game.Floor.SelectPerson);
    Visit("SelectPartner", Game.Floor.SelectPartner);
    Visit("DemoSelectPerson", Game.Demo.DemoSelectPerson);
    for (std::int32_t& user : Game.Floor.DoorUsers) Visit("DoorUsers", user);
    for (std::int32_t& passenger : Game.Floor.LiftQueue) Visit("LiftQueue", passenger);
}

}  // namespace zel
