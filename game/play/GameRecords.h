#pragma once
// The records of the game object: the level, the zones with their kinds, the walk graphs, the
// episode's decoration pictures and effects, the vitrine, the customer types, the costume
// catalogue and the small tables, then the groups of the game object itself (TGame, Game.h).
//
// Every record starts zero, empty or none; the loaders of the data files give the attribute
// defaults named below (k constants) where an attribute is absent. Every list is owned by its
// record. Ticks are signed 32-bit milliseconds of the system tick counter, armed when above 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGameServices.h"
#include "core/ZelParser.h"
#include "game/play/DateStamp.h"
#include "game/play/GameConstants.h"
#include "game/play/GameState.h"

namespace zel {

class TZelInterfaceObject;

// ---- Zone kinds -------------------------------------------------------------------------------

// The kind of a zone and of a customer's wish; one byte.
enum tZoneTypes : std::uint8_t {
    ztNone = 0,  // no kind; as a wish: all wishes done, go and pay
    ztBegin = 1,
    ztKabinka = 2,
    ztFootWears = 3,
    ztHat = 4,
    ztMakeUp = 5,
    ztFoto = 6,
    ztOutSide = 7,
    ztOutSideIn = 8,
    ztInSideOut = 9,
    ztKassa = 10,
    ztPicture = 11,
    ztLift = 12,
    ztGlass = 13,
    ztGlove = 14,
    ztBiju = 15,
    ztBags = 16,
    ztAny = 17,  // any station
    ztNoPlase = 18,
    ztPreview = 19,
    ztKamera = 20,
    ztVedro = 21,
    ztBurger = 22,
    ztRell = 23,
};
static_assert(sizeof(tZoneTypes) == 1, "a zone kind is one byte");

// The kind named by a zone's "Type" text, compared exactly; a text not in the table gives ztNone
// (ztNone and ztAny have no text).
tZoneTypes ZoneTypeFromText(std::string_view Text);
// The same for an attribute that may be missing: a missing "Type" gives ztNone.
tZoneTypes ZoneTypeFromText(const std::optional<std::string_view>& Text);

// The zone's "InShop" byte: 1 for "Black" and when the attribute is missing, 2 for "Stars", 0 for
// any other text.
std::uint8_t InShopFromText(const std::optional<std::string_view>& Text);

// ---- The level --------------------------------------------------------------------------------

struct TDialog {};  // the running cut-scene dialog; its fields come with the dialog engine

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
    std::unique_ptr<TDialog> Dialog;  // owned; freed and cleared when the level is freed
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

// ---- Zones ------------------------------------------------------------------------------------

struct TZones {
    std::int32_t ID = 0;
    tZoneTypes ZoneType = ztNone;
    std::int32_t UU = 0;  // ultimate-mode goal number at which the zone is added
    TPoint PosPicture{};
    TPoint PosPersShift{};
    TPoint PosPersShift2{};
    std::string Picture;
    std::string Picture2;
    std::string PictureZonaFill;
    std::string PictureZonaFill2;
    std::string PictureAfterPers;
    std::string SmallPicture;
    std::string ShopPicture;  // picture of the shop-upgrade screen
    std::string PictureHlamM;
    std::string PictureHlamW;
    std::string PictureFrame;
    TPoint PicturePosHlamM{};
    TPoint PicturePosHlamW{};
    TPoint FramePos{};
    std::int32_t PosRell = 0;  // node of the heroine's graph
    std::int32_t PosPers = 0;  // node of the customers' graph
    std::int32_t PosPersIn = 0;
    std::int32_t PosRellIn = 0;
    std::int32_t PosPers2 = 0;
    std::int32_t PosPersIn2 = 0;
    std::uint8_t Busy = 0;
    std::uint8_t Busy2 = 0;
    std::uint8_t Flip = 0;
    TRect ClickRect{};
    TSize PictureSize{};
    std::int32_t Money = 0;
    std::uint8_t Active = 0;
    std::uint8_t Dirty = 0;
    TTick DirtySince = 0;
    std::uint8_t BeingCleaned = 0;
    std::int32_t PersInZoneTime = 0;
    TIntegers AfterZone;
    TIntegers UnVisibleIfZone;
    std::uint8_t Buy = 0;
    std::int32_t Price = 0;
    TPoints PaketsPos;
    TStrings PaketPictures;
    TIntegers PaketTimes;
    std::string PictureKassa;
    std::string PictureKassaFrame;
    TPoint PosKassa{};
    TPoint CheckPos{};
    // The shop-upgrade screen's hover flag and picture names.
    std::uint8_t ShopHover = 0;
    std::string ShopPicture1;
    std::string ShopPicture2;
    TIntegers PointsAfterGo;
    TIntegers PointsBuzy;
    std::string ShopCaption;
    TPoint KameraPos{};
    std::uint8_t TwoPers = 0;
    std::uint8_t InShop = 0;
    std::uint8_t DrawFrameOnMouseOver = 0;
    std::uint8_t VIP = 0;
    std::int32_t Level = 0;
    TPoint ShiftStars{};
    std::string NewCaption;
    std::string ZoneEffect;
    std::string EffectList;
};
using tZonesArr = std::vector<TZones>;

// ---- Walk graphs ------------------------------------------------------------------------------

// A graph is a nodes list (points of the frame) and an edges list whose entries hold two node
// indexes; an edge joins its nodes both ways. True when an edge joins A and B in either order.
bool NodesJoined(const TPoints& Lines, std::int32_t A, std::int32_t B);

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

// ---- The costume catalogue --------------------------------------------------------------------

struct TKostumPart {
    TStrings Names;
    std::vector<TSize> Sizes;
    TPoints Pos;
};

struct TKostum {
    std::int32_t Type = 0;   // kKostumOutfit ... kKostumJewellery
    std::int32_t Scale = 0;  // per cent of the "S_" copies; 0 = none
    std::string ID;
    std::string Pers;
    TIntegers PersIndexes;
    TIntegers Shops;
    std::int32_t PartCount = 0;
    std::string ExtraItem;
    std::vector<TKostumPart> Parts;
    std::vector<TKostumPart> Parts2;
};

// ---- Small tables -----------------------------------------------------------------------------

struct TCup {
    std::string Picture;
};

struct TZonePrice {
    std::int32_t ZoneID = 0;
    std::int32_t Value = 0;  // base price
    std::string ShopCaption;
};

// One scripted customer of the ultimate mode: three wish codes.
struct TUltimatePers {
    std::uint8_t Wishes[kUltimateWishes]{};
};

// Nothing fills the icon, role and film tables; lookups in them find nothing.
struct TIcon {
    std::string Name;
    std::string Picture;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t ID = 0;
};
using TIcons = std::vector<TIcon>;

struct TRole {
    std::string Name;
    std::int32_t Number = 0;
    std::string Picture;
    TSize Size{};
};
using TRoles = std::vector<TRole>;

struct TFilm {};
using TFilms = std::vector<TFilm>;

// ---- The current player's progress ------------------------------------------------------------

// One row of the level's sales, for the invoice.
struct TSaleRow {
    std::string Picture;
    std::int32_t Price = 0;
};

// Further invoice rows, a picture name first in each; nothing fills them.
struct TInvoiceExtras {
    TSaleRow Row1;
    TSaleRow Row2;
    std::vector<TSaleRow> Rows1;
    std::vector<TSaleRow> Rows2;
};

inline constexpr int kLevelCounterCount = 8;
inline constexpr int kFootwearServicesCounter = 2;  // services started at footwear stations
inline constexpr int kPhotoServicesCounter = 3;     // services started at photo stations
inline constexpr int kTipsCounter = 7;              // tips earned in the running level
inline constexpr int kVitrineBonusCount = 3;
inline constexpr int kHeartCountSlots = 11;
inline constexpr std::size_t kMiniGameGroups = 3;  // entries of TPlayer::MiniGames at least

// The working copy of the current profile: LoadPlayer copies the profile's keys into it and
// SavePlayer copies them back. The per-level fields are reset by the level start.
struct TPlayer {
    std::string Name;        // UTF-8: the name of the players holder's current state
    std::string OnlineName;  // UTF-8: typed for the online table
    std::string Comment;     // UTF-8: typed for the online table
    std::string OnlineRowName;
    std::int32_t OnlineRow = -1;  // row of the shown high-score table holding the player
    std::int32_t Player_id = 0;
    std::int32_t CurrentEpisod = 0;
    std::int32_t CurrentLevel = 0;
    std::int32_t TotalCoins = 0;
    std::int32_t LevelMoney = 0;  // coins of the running level
    std::int32_t CurrentCoins = 0;
    std::int32_t UltimateStage = 0;
    std::int32_t UltimateBoutique = 0;  // 1 to 6
    TIntegers Upgrades;
    TIntegers VitrineUpgrades;
    TIntegers MiniGames;  // at least kMiniGameGroups entries once loaded
    std::int32_t Loss = 0;
    std::int32_t LevelPersCount = 0;
    std::int32_t VipCount = 0;
    std::int32_t LevelVipCount = 0;
    std::int32_t PressCount = 0;
    std::int32_t LevelPressCount = 0;
    std::int32_t ParaCount = 0;
    std::int32_t LevelParaCount = 0;
    std::int32_t EnteredCount = 0;
    std::int32_t HappyCount = 0;
    std::int32_t PleasedCount = 0;
    std::int32_t SullenCount = 0;
    std::int32_t GoneCount = 0;
    std::int32_t LevelCounters[kLevelCounterCount]{};
    std::int32_t Discount = 0;
    std::int32_t Discount2 = 0;
    std::int32_t LevelCupCount = 0;
    std::vector<TSaleRow> OutfitSales;
    std::vector<TSaleRow> HatSales;
    std::vector<TSaleRow> FootSales;
    TInvoiceExtras InvoiceExtras;
    TIntegers Caps;
    TIntegers MG;
    // Time between customers shrunk by (per cent), extra hearts, price level.
    std::int32_t VitrineBonuses[kVitrineBonusCount]{};
    std::int32_t ShopTypeCounts[kShopWishCount]{};
    std::int32_t HeartCounts[kHeartCountSlots]{};  // served customers by hearts left (capped at 5)
    std::int32_t Trays = 0;
    TDateStamp DataTitleSelect = DefaultBonusStamp();  // the last daily title bonus
};

// One row of the player list: the name (UTF-8) and the shown progress, score and coins texts.
struct TPlayerRow {
    std::string Name;
    std::string Progress;
    std::string Score;
    std::string Coins;
};

// ---- Records whose fields come with the operations that fill them ------------------------------
// The game object holds them by value; each gains its fields with the screens that use it.

// A figure on a scene; it gains its further fields with the operations that use them.
struct tPerson {
    TTick IdleSince = 0;     // workers: idle since; 0 = not counting
    TTick PatienceTick = 0;  // the last patience step
    std::uint8_t InService = 0;
    std::uint8_t Walking = 0;
    TTick WalkStart = 0;  // the walk starts (now + delay); 0 = none
    TTick ServiceStart = 0;
    std::uint8_t IsRell = 0;  // the heroine
    TTick CleaningStart = 0;
};
using tPersonArr = std::vector<tPerson>;
struct TEditor {};      // the level editor's state
struct TMiniGame {};    // the loaded mini-game
struct TFilmEffect {};  // the photo and camera screens' film effect
struct TVedro {};       // the cleaner's bucket
struct TTray {};        // a burger tray
struct TPersBurger {};  // a customer's burger order
struct TRellAction {};  // a queued action of the heroine
using tRellActionList = std::vector<TRellAction>;
// One entry of the local high scores: THighScore (core/ZelGameServices.h).
using THighScores = std::vector<THighScore>;
struct TSkill {};  // one trophy
using TSkills = std::vector<TSkill>;
struct TMoneyEffect {};  // a flying money figure

// The shop-floor camera: its picture and, among its integers, the zone being dragged.
struct TKamera {
    std::string Picture;
    std::int32_t DragZone = -1;  // index of the zone being dragged, -1 none
};

// A candidate of one item part of a choice window.
struct TSelectKostumsItem {
    std::string Picture;
    TSize Size{};
    TPoint Pos{};  // drawing position on the customer
};
using TSelectKostumsList = std::vector<std::vector<TSelectKostumsItem>>;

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

}  // namespace zel
