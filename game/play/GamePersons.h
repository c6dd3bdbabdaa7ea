#pragma once
// The customer types with their pictures, and the figures on a scene.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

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
    std::string EffectList;  // the person's own effect list
};
using tPersonArr = std::vector<tPerson>;

// Removes person Index of Persons and its effect list; an index outside the list raises.
void DeletePers(const TPlay& Play, tPersonArr& Persons, std::int32_t Index);

}  // namespace zel
