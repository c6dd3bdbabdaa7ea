#pragma once
// The customer types with their pictures, and the figures on a scene.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;

// ---- Customer types ---------------------------------------------------------------------------

struct AnimePictures {
    TStrings Pictures;
    std::vector<TSize> Sizes;
    std::int32_t ChangeTime = 0;  // ms per picture
    TPoints Shift;
};

struct TEmotion {
    std::string Name;
    std::string Name75;    // kEmotion75Prefix + Name
    std::string Name75_2;  // kEmotion75_2Prefix + Name
    TPoint Pos{};
    TSize Size{};
    TSize Size75{};
    TSize Size75_2{};
};

struct TPersonAction {
    std::string FileName;
    std::int32_t TypeDabbo = 0;
};

struct TWalkFrame {
    std::string Picture;
    TSize Size{};
};

struct TPersonType {
    std::string ID;
    std::string BPic;
    std::string PictureName;
    std::string Face;
    TSize Size{};
    TSize FaceSize{};
    AnimePictures PictureSit;
    AnimePictures PictureAction;
    AnimePictures PictureHat;
    AnimePictures PictureGlove;
    AnimePictures PictureGlass;
    AnimePictures PictureBiju;
    AnimePictures PictureBags;
    AnimePictures PictureStay;
    AnimePictures PictureGarbage;
    std::int32_t LengthAnime_U = 0;
    std::int32_t LengthAnime_R = 0;
    std::int32_t LengthAnime_D = 0;
    std::int32_t Speed = 0;
    std::int32_t SpeedAnimeH = 0;
    std::int32_t SpeedAnimeV = 0;
    std::int32_t SpeedAnimeDrag = 0;
    TEmotion Emotions[kEmotionCount]{};
    TEmotion EmotionsBig[kEmotionCount]{};
    TEmotion EmotionsBig_O[kEmotionCount]{};
    std::int32_t NumEBig = 0;
    TPoint PosEmotionsHand{};
    std::int32_t PatientKoef = 0;
    std::int32_t IconCount = 0;
    std::int32_t HeartCap = 0;
    std::string Thanks;
    std::string Luck;
    std::string Normal;
    std::string Bad;
    std::string MinusHeart;
    std::string StartDrag;
    std::string EndDrag;
    std::vector<TWalkFrame> Walk[kWalkDirections];  // by TWalkDirection
    TPoint HeartsShift{};
    TPoint FootPictogramShift{};
    TPoint PictogramShift{};
    std::int32_t DeltaBetweenHeart = 0;
    std::vector<TPersonAction> Actions;
    std::string Caption;
};

// ---- Figures ----------------------------------------------------------------------------------

// A figure on a scene: a customer or street walker, the heroine, the cleaner, a figure of the demo
// or of a mini-game. A plain record held by value; a new one is all zeros and empty.
struct tPerson {
    TTick PauseUntil = 0;             // the walk is frozen until this tick; 0 = none
    std::int32_t PausedWalkTime = 0;  // walk time already spent when the pause began
    std::int32_t AnswerIndex = 0;     // index into the person type's answer list
    TTick IdleSince = 0;              // workers: idle since; 0 = not counting
    std::int32_t TypeIndex = 0;       // index into the customer types
    std::uint8_t HideHearts = 0;      // the hearts are not drawn
    TTick PoseStart = 0;              // time base of the pose animations
    std::int32_t MaxHearts = 0;
    std::int32_t Hearts = 0;
    std::int32_t Patience = 0;  // tenths of the current heart, 10 = full
    TTick PatienceTick = 0;     // the last patience step
    std::int32_t X = 0;         // the feet, in screen pixels; Y is also the drawing depth
    std::int32_t Y = 0;
    tZoneTypes Wish = ztNone;       // the station kind wanted now; ztNone: go and pay
    tZoneTypes SavedWish = ztNone;  // the wish to return to after a burger delivery
    std::uint8_t WaitsRell = 0;     // waits at a station for the heroine
    std::uint8_t InService = 0;     // seated, being served, or (workers) cleaning
    std::string SaleRow1;           // the customer's rows in the level's sale statistics
    std::string SaleRow2;
    std::string SaleRow3;
    std::vector<tZoneTypes> Served;    // wishes already served
    std::int32_t Graph = 0;            // 0 the street graph, 1 the shop's
    std::int32_t Action = 0;           // the arrival action of the walk
    std::int32_t FreeZoneOnStart = 0;  // zone index whose Busy byte clears when a planned walk starts
    std::int32_t CurrentNode = 0;      // the node the person stands on
    std::int32_t ToNode = 0;           // the target node of the walk
    std::string ArrivalScript;         // stored with the walk, read by nothing
    std::string ID;                    // mini-game person ID
    std::uint8_t Walking = 0;
    TTick WalkStart = 0;              // the walk starts (now + delay); 0 = none
    std::int32_t TargetZone = 0;      // ID of the zone walked to or stood at
    std::int32_t NextTargetZone = 0;  // TargetZone of a planned walk
    TPoints Path;                     // (from node, to node) pairs in walking order
    std::int32_t Direction = 0;       // 1 right, 2 left, 3 down, 4 up
    std::int32_t PathLength = 0;      // pixels
    std::uint8_t WaitsForCashDesk = 0;
    TTick ServiceStart = 0;        // 0 = none
    std::int32_t ServiceTime = 0;  // ms
    std::int32_t Bill = 0;
    std::uint8_t TurnedAway = 0;  // found no free seat
    TTick TurnedAwaySince = 0;    // 0 = none
    std::uint8_t IsRell = 0;      // the heroine
    std::uint8_t IsCharlady = 0;  // the cleaner, of hire level 1, 2 or 3
    std::uint8_t IsCharladyO = 0;
    std::uint8_t IsCharladyOO = 0;
    TTick CleaningStart = 0;  // 0 = none
    std::string Picture;      // drawn now: walk frame, pose or standing picture
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    TIntegers WantedItems;
    TPoints ServicePoints;
    TIntegers ChosenItems;
    std::int32_t ChoiceScore = 0;   // of the last item choice: 10, 5, 3 or 0
    std::string PictogramEffect;    // the wish pictogram's instance
    std::string PictogramTemplate;  // its effect file
    std::string EffectList;         // the person's own effect list
    std::string PictogramPicture;
    std::int32_t PictogramDX = 0;  // the pictogram's offset from the feet
    std::int32_t PictogramDY = 0;
    std::int32_t PairEffectDX = 0;  // the pair heart effect's offset
    std::int32_t PairEffectDY = 0;
    std::uint8_t Done = 0;       // paid, or left dissatisfied
    std::int32_t AnimFrame = 0;  // frame of the running pose animation
    std::string DissatisfiedEffect;
    TTick PickUpTick = 0;  // the player picked the customer up
    std::uint8_t Vip = 0;
    std::uint8_t Press = 0;
    std::uint8_t Pair = 0;
    std::uint8_t PairLeader = 0;
    std::int32_t Partner = 0;  // index of the other member in the person list
    std::string MarkerEffect;  // the VIP, press or pair marker
    std::string PairEffect;
    TPoint PairEffectPos{};         // the pair heart's anchor at this member: its feet, or the cursor's
    std::int32_t UltimateRow = 0;   // ultimate mode: row of the wish table
    std::int32_t UltimateStep = 0;  // and 1-based position of the next code in it
    std::uint8_t SecondPlace = 0;   // uses the second places of a two-person zone
    std::string FloatEffect;        // effect in list "Coins" that follows the person
    std::int32_t FloatDX = 0;       // its offset from the feet
    std::int32_t FloatDY = 0;
    std::string Icon;  // mini-game attributes
    std::int32_t IconIndex = 0;
    std::uint8_t Enabled = 0;
    std::uint8_t Visible = 0;
    std::uint8_t CanMoveOtherPers = 0;
    std::string EnabledIfSelectPers;
    std::uint8_t DropAfterClick = 0;
    std::uint8_t CarriesBucket = 0;  // the worker carries the bucket
    std::uint8_t BurgerTaken = 0;    // the heroine has taken a burger
    std::uint8_t CarriesBurger = 0;  // the heroine carries a burger to a customer
    TIntegers BurgerOrder;
    TTick BusyUntil = 0;        // heroine: a timed service holds her; 0 = none
    TTick CameraUntil = 0;      // heroine: a photo or camera service holds her; 0 = none
    std::string ServiceEffect;  // heroine: the running service effect in list "Coins"
    // The runner's trace: the end of the running walk has been traced (its event is written once
    // even while the arrival leaves the person walking).
    std::uint8_t WalkEndTraced = 0;
};
using tPersonArr = std::vector<tPerson>;

// Arrival actions of the street's walks: passing by, entering the shop, leaving it.
constexpr std::int32_t kActionPass = 1;
constexpr std::int32_t kActionEnter = 2;
constexpr std::int32_t kActionLeave = 5;

// ---- Customers' arrival -----------------------------------------------------------------------

// Sends one person (two for a pair) from a street end: a street walker to another street end, or
// a customer to the door. The persons are appended only once the whole spawn is made; a spawn
// that cannot be made (no customer types, no door zone, a tutorial's type missing) writes
// "TGame.AddNewPersOut" and appends nothing. The spawn clock restarts either way.
void AddNewPersOut(const TPlay& Play);

// A customer asked for through ExtraSpawnTick comes this long after it: on the street, and through
// the door.
inline constexpr std::int32_t kExtraSpawnDelay = 7000;

// The three station kinds the customers wish for (A, B, C): the demo's, or the current boutique's.
std::array<tZoneTypes, kShopWishCount> WishKinds(const TGame& Game);

// Draws the person's next wish among the current boutique's three station kinds (the ultimate
// mode's wish table in that mode, where NewRow starts the table's next row).
void GeneratePersTabl(const TPlay& Play, tPerson& Person, bool NewRow);

// The milliseconds the door of that episode takes to open, and again to close.
std::int32_t DoorTime(std::int32_t Episode);

// Opens the shop door for person Index of the persons (-1 for the heroine and the cleaner); once
// per person while the door is open.
void OpenDoor(const TPlay& Play, std::int32_t Index);

// Ends the opening, and closes the door once the closing time has passed, emptying its users.
void TickDoor(const TPlay& Play, TTick Now);

// Updates the effect list of every active station that has one.
void TickZoneEffects(const TPlay& Play, TTick Now);

// Removes person Index of Persons, its lists and its effect list, and renumbers every person
// index stored beside the list; an index outside the list changes nothing.
void DeletePers(const TPlay& Play, tPersonArr& Persons, std::int32_t Index);

}  // namespace zel
