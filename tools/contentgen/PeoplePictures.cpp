// The people: every picture that "Pers.xml" names for a customer type, drawn by one painter
// parameterised by the type, the pose, the direction and the frame, so that a type added to the
// file has its frames without a line here.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

enum class TPose : std::uint8_t { Walk, Stand, Extra };
enum class TFacing : std::uint8_t { Right, Down, Up };

struct TPersonLook {
    std::string Type;
    TPose Pose = TPose::Stand;
    TFacing Facing = TFacing::Down;
    std::int32_t Frame = 0;   // 0-based
    std::int32_t Frames = 1;  // frames of the walk, or of the type's extra pictures
};

constexpr std::int32_t kPersonWidth = 64;
constexpr std::int32_t kPersonHeight = 160;
// The figure stands on the picture's bottom edge: its drawing is shifted down by this much.
constexpr double kFigureTop = kPersonHeight - 128;
constexpr std::int32_t kFaceSide = 48;
constexpr std::int32_t kEmotionSide = 45;
constexpr std::int32_t kBigEmotionSide = 90;

// The type's clothes: a colour of the boutique's range chosen by its name.
TRgb ClothesOf(const std::string& Type) {
    static constexpr TRgb kRange[]{kPlum,          kRose,          {64, 112, 170},
                                   {60, 140, 110}, {200, 110, 50}, {150, 60, 60}};
    return kRange[TextNumber(Type) % std::size(kRange)];
}
TRgb HairOf(const std::string& Type) {
    static constexpr TRgb kHair[]{{60, 36, 20}, {170, 120, 60}, {30, 24, 24}, {200, 170, 110}};
    return kHair[(TextNumber(Type) / 7) % std::size(kHair)];
}

// A person, 64 x 160, feet at the bottom: legs that swing with the walk's frame, a dress or coat in
// the type's colour, arms, a head seen from the front, the side or the back. The side view faces left: the
// game mirrors it for walking right.
TCanvas DrawPerson(const TPersonLook& Look) {
    TCanvas c(kPersonWidth, kPersonHeight);
    const TRgb clothes = ClothesOf(Look.Type), hair = HairOf(Look.Type);
    const TRgb skin{238, 200, 170};
    const double phase = Look.Pose == TPose::Walk ? 2 * std::numbers::pi * (Look.Frame + 0.5) /
                                                        std::max<std::int32_t>(Look.Frames, 1)
                                                  : 0.0;
    // Half a step into each frame's share of the stride, so that no two frames of a walk coincide.
    const double swing = 7 * std::sin(phase);
    const bool side = Look.Facing == TFacing::Right;
    const double cx = 32;
    // Legs: apart from the front, one behind the other from the side.
    const double spread = side ? 0 : 6;
    c.Draw(Stroke({cx - spread, kFigureTop + 88}, {cx - spread + swing, kFigureTop + 124}, 6),
           Mix(kInk, clothes, 0.2));
    c.Draw(Stroke({cx + spread, kFigureTop + 88}, {cx + spread - swing, kFigureTop + 124}, 6),
           Mix(kInk, clothes, 0.35));
    // Body: a dress widening to the knees.
    const double half = side ? 13 : 17;
    c.Draw(Polygon({{cx - 9, kFigureTop + 40},
                    {cx + 9, kFigureTop + 40},
                    {cx + half, kFigureTop + 96},
                    {cx - half, kFigureTop + 96}}),
           VerticalGradient(kFigureTop + 40, kFigureTop + 96, Mix(clothes, kWhite, 0.25), clothes));
    // Arms, swinging against the legs.
    c.Draw(Stroke({cx - 10, kFigureTop + 44}, {cx - 14 - swing / 2, kFigureTop + 76}, 5),
           Mix(clothes, kInk, 0.2));
    if (!side)
        c.Draw(Stroke({cx + 10, kFigureTop + 44}, {cx + 14 + swing / 2, kFigureTop + 76}, 5),
               Mix(clothes, kInk, 0.2));
    // Head and hair; the face shows from the front and the side only.
    const double hx = side ? cx - 3 : cx;
    c.Draw(Disc(hx, kFigureTop + 26, 12), Look.Facing == TFacing::Up ? hair : skin);
    c.Draw([&](double x, double y) { return Disc(hx, kFigureTop + 24, 13)(x, y) && y < kFigureTop + 20; },
           hair);
    if (Look.Facing == TFacing::Down) {
        c.Draw(Disc(hx - 4, kFigureTop + 27, 1.6), kInk);
        c.Draw(Disc(hx + 4, kFigureTop + 27, 1.6), kInk);
    } else if (side) {
        c.Draw(Disc(hx - 6, kFigureTop + 27, 1.6), kInk);
    }
    // The extra pictures (poses, emotions, actions) carry a mark of their number above the head.
    if (Look.Pose == TPose::Extra)
        c.Draw(Disc(cx, kFigureTop + 6, 3 + Look.Frame % 3), Mix(kPaleGold, clothes, 0.1 * (Look.Frame % 5)));
    return c;
}

// A face close-up: the head and hair of the type, its eyes and a smile.
TCanvas DrawFace(const std::string& Type) {
    TCanvas c(kFaceSide, kFaceSide);
    c.Draw(Disc(24, 26, 18), TRgb{238, 200, 170});
    c.Draw([&](double x, double y) { return Disc(24, 22, 20)(x, y) && y < 16; }, HairOf(Type));
    c.Draw(Disc(17, 26, 2.2), kInk);
    c.Draw(Disc(31, 26, 2.2), kInk);
    c.Draw(Stroke({18, 35}, {30, 35}, 2), Mix(ClothesOf(Type), kInk, 0.3));
    return c;
}

// An emotion bubble of Side pixels: a white disc with a mark, its colour and size by its number.
TCanvas DrawEmotion(std::int32_t Side, std::int32_t Number) {
    static constexpr TRgb kMoods[]{{230, 80, 110}, {240, 190, 60}, {90, 120, 200}};
    TCanvas c(Side, Side);
    const double h = Side / 2.0;
    c.Draw(Disc(h, h, h - 1), kWhite);
    c.Draw(Disc(h, h, h * (0.3 + 0.1 * (Number % 3))), kMoods[Number % 3]);
    return c;
}

// The soft shadow under a customer's feet.
TCanvas DrawShadow() {
    TCanvas c(64, 20);
    for (int i = 0; i < 5; ++i) c.Draw(Ellipse(32, 10, 31 - i * 5, 9.5 - i * 1.6), kInk, 40);
    return c;
}

}  // namespace

void AddPeoplePictures(std::vector<TGamePicture>& List, const std::vector<TPersonTypeNames>& Types) {
    const std::string persons = "Data/Pictures/Persons/";
    List.push_back({persons + "Pers_shadow.png", DrawShadow()});
    for (const TPersonTypeNames& type : Types) {
        const std::pair<TFacing, std::int32_t> walks[]{{TFacing::Right, type.FramesRight},
                                                       {TFacing::Down, type.FramesDown},
                                                       {TFacing::Up, type.FramesUp}};
        const std::vector<std::string> names = WalkFrameNames(type);
        std::size_t at = 0;
        for (const auto& [facing, frames] : walks)
            for (std::int32_t k = 0; k < frames; ++k)
                List.push_back(
                    {persons + names[at++], DrawPerson({type.Base, TPose::Walk, facing, k, frames})});
        for (const std::string& face : type.Faces) List.push_back({persons + face, DrawFace(type.Base)});
        for (std::size_t k = 0; k < type.Emotions.size(); ++k)
            List.push_back(
                {persons + type.Emotions[k], DrawEmotion(kEmotionSide, static_cast<std::int32_t>(k))});
        for (std::size_t k = 0; k < type.BigEmotions.size(); ++k)
            List.push_back(
                {persons + type.BigEmotions[k], DrawEmotion(kBigEmotionSide, static_cast<std::int32_t>(k))});
        // The standing pictures first, then what the file names, each numbered in its order.
        const auto extras = static_cast<std::int32_t>(type.Pictures.size());
        for (std::int32_t k = 0; k < extras; ++k) {
            const std::string& name = type.Pictures[static_cast<std::size_t>(k)];
            const bool standing = name == type.Base + ".png" || k == 0;
            List.push_back({persons + name, DrawPerson({type.Base, standing ? TPose::Stand : TPose::Extra,
                                                        TFacing::Down, k, extras})});
        }
    }
}

}  // namespace zel::contentgen
