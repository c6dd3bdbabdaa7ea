// The shop floor: the backgrounds, door wings and door frames, stations (the zones' pictures),
// dirt, decorations and vitrine items that the episode files name, each drawn by a painter
// parameterised by its part, its kind and its name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

struct TPieceSize {
    std::int32_t Width, Height;
};

// The wings differ in both sides, so that the door takes the larger width and height of the two.
constexpr TPieceSize kShopSize{800, 600};
constexpr TPieceSize kLeftWing{40, 100};
constexpr TPieceSize kRightWing{44, 96};
// A frame shows both wings of the door, each as wide as the wider one.
constexpr TPieceSize kDoorFrame{2 * std::max(kLeftWing.Width, kRightWing.Width),
                                std::max(kLeftWing.Height, kRightWing.Height)};
constexpr TPieceSize kDirt{48, 20};
constexpr TPieceSize kDecoration{80, 100};
constexpr TPieceSize kVitrineItem{100, 120};
constexpr TPieceSize kStation{120, 100};

// A station's size by its zone's "Type" text; other kinds get the plain counter's.
TPieceSize StationSize(std::string_view Type) {
    static constexpr std::pair<std::string_view, TPieceSize> kSizes[]{
        {"Kabinka", {110, 150}}, {"FootWears", {100, 80}}, {"Hat", {90, 120}},  {"Glass", {90, 110}},
        {"Fitting", {100, 120}}, {"Kassa", {140, 90}},     {"Begin", {90, 60}}, {"Vedro", {40, 50}}};
    for (const auto& [type, size] : kSizes)
        if (type == Type) return size;
    return kStation;
}

const TRgb kGround = Mix(kCream, kInk, 0.15);

// The shop seen from above the street: a wall with a frieze, the floor boards, the street.
TCanvas DrawBackdrop(std::uint32_t N) {
    TCanvas c(kShopSize.Width, kShopSize.Height);
    const TRgb wall = Mix(kBlush, kCream, (N % 4) * 0.2);
    c.Paint(VerticalGradient(0, 300, wall, Mix(wall, kRose, 0.3)));
    c.Draw(RoundRect(0, 0, 800, 30, 0), Mix(kPlum, wall, 0.4));
    c.Draw([](double, double y) { return y >= 300 && y < 545; },
           VerticalGradient(300, 545, kGround, Mix(kGround, kInk, 0.2)));
    for (int board = 0; board < 8; ++board)
        c.Draw(RoundRect(0, 300 + board * 31, 800, 1.5, 0), Mix(kGround, kInk, 0.3));
    c.Draw([](double, double y) { return y >= 545; }, kGrey);
    c.Draw(RoundRect(0, 520, 800, 25, 0), Mix(kPlum, kInk, 0.3));
    return c;
}

// A glass wing in a wooden frame.
TCanvas DrawWing(TPieceSize Size) {
    TCanvas c(Size.Width, Size.Height);
    c.Draw(RoundRect(0, 0, Size.Width, Size.Height, 3), Mix({150, 96, 60}, kInk, 0.2));
    c.Draw(RoundRect(5, 5, Size.Width - 10, Size.Height - 10, 2), Mix({170, 210, 230}, kWhite, 0.3), 200);
    c.Draw(Stroke({10, 20}, {Size.Width - 14.0, 36}, 3), kWhite, 140);
    return c;
}

// Frame K of Frames of the door's opening: both wings slide out of the middle.
TCanvas DrawDoorFrame(std::int32_t K, std::int32_t Frames) {
    TCanvas c(kDoorFrame.Width, kDoorFrame.Height);
    const double wing = kDoorFrame.Width / 2.0;
    const double open = wing * 0.8 * (K - 1) / std::max(1, Frames - 1);
    c.Draw(RoundRect(0, 0, kDoorFrame.Width, kDoorFrame.Height, 0), Mix(kGround, kInk, 0.35));
    for (const double left : {-open, wing + open}) {
        c.Draw(RoundRect(left, 0, wing, kDoorFrame.Height, 3), Mix({150, 96, 60}, kInk, 0.2));
        c.Draw(RoundRect(left + 5, 5, wing - 10, kDoorFrame.Height - 10, 2),
               Mix({170, 210, 230}, kWhite, 0.3));
    }
    // A lamp at the middle, of a colour of its own in every frame, so that a frame shows which it is.
    const TRgb lamps[] = {{200, 40, 40}, {40, 160, 60}, {40, 80, 200}, {220, 190, 40}, {160, 60, 180}};
    c.Draw(Disc(wing, kDoorFrame.Height / 2.0, 5), lamps[(K - 1) % 5]);
    return c;
}

// A counter with a top and a front panel, at the station's size; a booth is a tall cabinet with a
// curtain, a seat a low bench. The name chooses the shade, so that two pictures of a shop differ.
// An opaque piece (a JPEG) stands on the shop's floor colour.
TCanvas DrawStation(const std::string& Type, std::uint32_t N, bool Opaque) {
    const TPieceSize size = StationSize(Type);
    const double w = size.Width, h = size.Height;
    TCanvas c(size.Width, size.Height, kGround, Opaque ? 255 : 0);
    const TRgb wood = Mix({150, 96, 60}, kRose, (N % 5) * 0.12);
    if (Type == "Kabinka") {
        c.Draw(RoundRect(0, 0, w, h, 6), Mix(wood, kInk, 0.3));
        c.Draw(RoundRect(8, 12, w - 16, h - 16, 4),
               VerticalGradient(12, h, Mix(kPlum, kRose, (N % 3) * 0.3), kDeepPlum));
        for (double x = 14; x < w - 12; x += 12)
            c.Draw(RoundRect(x, 12, 3, h - 16, 1), Mix(kPlum, kInk, 0.3), 120);
        return c;
    }
    if (Type == "Begin") {
        c.Draw(RoundRect(0, h * 0.25, w, h * 0.35, 6), Mix(wood, kCream, 0.3));
        c.Draw(RoundRect(6, h * 0.6, 8, h * 0.4, 2), Mix(wood, kInk, 0.4));
        c.Draw(RoundRect(w - 14, h * 0.6, 8, h * 0.4, 2), Mix(wood, kInk, 0.4));
        c.Draw(RoundRect(0, 0, w * 0.3, h * 0.3, 4), Mix(wood, kCream, 0.15));
        return c;
    }
    if (Type == "Vedro") {
        c.Draw(Polygon({{4, 14}, {w - 4, 14}, {w - 9, h}, {9, h}}), Mix(kGrey, {80, 120, 180}, 0.5));
        c.Draw(Ring(w / 2, 14, w / 2 - 6, w / 2 - 3), kGrey);
        return c;
    }
    c.Draw(RoundRect(w * 0.03, h * 0.3, w * 0.94, h * 0.66, 6),
           VerticalGradient(h * 0.3, h, wood, Mix(wood, kInk, 0.4)));
    c.Draw(RoundRect(0, h * 0.22, w, h * 0.14, 4), Mix(wood, kCream, 0.5));
    c.Draw(RoundRect(w * 0.17, h * 0.46, w * 0.66, h * 0.34, 4), Mix(wood, kGold, 0.35), 160);
    return c;
}

// The lit outline of a station at its size: a pale gold band along its edge, clear inside.
TCanvas DrawStationFrame(const std::string& Type) {
    const TPieceSize size = StationSize(Type);
    const double w = size.Width, h = size.Height;
    TCanvas c(size.Width, size.Height);
    for (int band = 0; band < 3; ++band) {
        const double in = band * 2.0;
        const content::TShape outer = RoundRect(in, in, w - 2 * in, h - 2 * in, 8);
        const content::TShape inner = RoundRect(in + 3, in + 3, w - 2 * in - 6, h - 2 * in - 6, 6);
        c.Draw(content::TShape([=](double X, double Y) { return outer(X, Y) && !inner(X, Y); }),
               Mix(kPaleGold, kWhite, band * 0.3), static_cast<std::uint8_t>(120 + band * 60));
    }
    return c;
}

// A few brown blots.
TCanvas DrawDirt() {
    TCanvas c(kDirt.Width, kDirt.Height);
    const TRgb mud{110, 80, 50};
    c.Draw(Ellipse(16, 11, 14, 7), mud, 200);
    c.Draw(Ellipse(34, 9, 10, 6), Mix(mud, kInk, 0.2), 200);
    c.Draw(Disc(43, 16, 3), mud, 200);
    return c;
}

// A pot with a round shrub, at Size.
TCanvas DrawDecoration(TPieceSize Size, std::uint32_t N, bool Opaque) {
    TCanvas c(Size.Width, Size.Height, kGround, Opaque ? 255 : 0);
    const double sx = Size.Width / 80.0, sy = Size.Height / 100.0;
    const TRgb leaves = Mix({60, 130, 70}, {120, 160, 60}, (N % 7) / 7.0);
    c.Draw(Ellipse(40 * sx, 38 * sy, 30 * sx, 30 * sy), leaves);
    c.Draw(Ellipse(30 * sx, 30 * sy, 12 * sx, 12 * sy), Mix(leaves, kWhite, 0.2), 150);
    c.Draw(Polygon({{22 * sx, 64 * sy}, {58 * sx, 64 * sy}, {52 * sx, 98 * sy}, {28 * sx, 98 * sy}}),
           Mix(kPlum, kRose, (N % 3) * 0.3));
    return c;
}

// The soft light under the shop's lamp, which the lamp effect lets breathe.
TCanvas DrawLampGlow() {
    TCanvas c(96, 64);
    for (int ring = 0; ring < 6; ++ring)
        c.Draw(Ellipse(48, 32, 46 - ring * 7, 30 - ring * 4.5), kPaleGold, 40);
    return c;
}

// The halo over a special customer's head: a flat ring of light in the marker's colour.
TCanvas DrawMarkerHalo(TRgb Colour) {
    TCanvas c(72, 28);
    c.Draw(Ellipse(36, 14, 34, 12), Colour, 60);
    for (int i = 0; i < 3; ++i)
        c.Draw(Ellipse(36, 14, 30 - i * 4, 9 - i * 1.5), Mix(Colour, kWhite, 0.3 * i), 70);
    c.Draw(Ellipse(36, 14, 16, 4), kWhite, 120);
    return c;
}

// The sparkles around a special customer: a few stars of two sizes, the middle one the brightest.
TCanvas DrawMarkerStars(TRgb Colour) {
    TCanvas c(80, 48);
    c.Draw(Star(40, 22, 16), Colour);
    c.Draw(Star(40, 22, 7), kWhite, 200);
    c.Draw(Star(13, 32, 9), Mix(Colour, kWhite, 0.4));
    c.Draw(Star(68, 12, 8), Mix(Colour, kWhite, 0.4));
    c.Draw(Disc(62, 38, 2.5), kWhite);
    c.Draw(Disc(20, 8, 2), kWhite);
    return c;
}

// A heart about (CX, CY) of width W: two lobes and a point below; Half keeps its left half.
content::TShape Heart(double CX, double CY, double W, bool Half) {
    const double r = W / 4;
    const content::TShape left = Disc(CX - r, CY - r * 0.4, r), right = Disc(CX + r, CY - r * 0.4, r);
    const content::TShape point =
        Polygon({{CX - 2 * r, CY - r * 0.2}, {CX + 2 * r, CY - r * 0.2}, {CX, CY + 2 * r}});
    return
        [=](double X, double Y) { return (!Half || X <= CX) && (left(X, Y) || right(X, Y) || point(X, Y)); };
}

constexpr TRgb kHeartRed{214, 48, 72};

// A heart of the hearts' row, whole or the half that falls when patience runs out.
TCanvas DrawHeart(int Width, bool Half) {
    TCanvas c(Width, Width);
    const double w = Width - 4;
    c.Draw(Heart(Width / 2.0, Width / 2.0, w, Half), kHeartRed);
    c.Draw(Disc(Width / 2.0 - w / 4, Width / 2.0 - w / 6, w / 10), kWhite, 150);
    return c;
}

// The storm cloud over a dissatisfied customer: grey puffs with a dark belly.
TCanvas DrawDissatisfiedCloud() {
    TCanvas c(60, 36);
    for (const double x : {16.0, 30.0, 44.0}) c.Draw(Disc(x, 18, 12), kGrey);
    c.Draw(Ellipse(30, 26, 24, 8), Mix(kGrey, kInk, 0.5));
    c.Draw(Stroke({28, 30}, {24, 35}, 2.5), kPaleGold);
    return c;
}

// A small white star with a golden rim.
TCanvas DrawPictogramSpark() {
    TCanvas c(16, 16);
    c.Draw(Star(8, 8, 7), kPaleGold);
    c.Draw(Star(8, 8, 4), kWhite);
    return c;
}

// The photo flash: a white burst fading at its rim.
TCanvas DrawCameraFlash() {
    TCanvas c(80, 80);
    for (int ring = 0; ring < 5; ++ring) c.Draw(Disc(40, 40, 38 - ring * 7), kWhite, 50);
    c.Draw(Star(40, 40, 30), kWhite, 120);
    return c;
}

TCanvas DrawPiece(const TScenePicture& Picture) {
    const std::uint32_t n = TextNumber(Picture.Name);
    const bool opaque = AsciiLowerCase(Picture.Name).ends_with(".jpg");
    switch (Picture.Part) {
        case TScenePart::Backdrop:
            return DrawBackdrop(n);
        case TScenePart::DoorLeft:
            return DrawWing(kLeftWing);
        case TScenePart::DoorRight:
            return DrawWing(kRightWing);
        case TScenePart::DoorFrame:
            return DrawDoorFrame(Picture.Frame, Picture.Frames);
        case TScenePart::Station:
            return DrawStation(Picture.ZoneType, n, opaque);
        case TScenePart::Dirt:
            return DrawDirt();
        case TScenePart::Decoration:
            return DrawDecoration(kDecoration, n, opaque);
        case TScenePart::VitrineItem:
            return DrawDecoration(kVitrineItem, n, opaque);
        case TScenePart::StationFrame:
            return DrawStationFrame(Picture.ZoneType);
    }
    return DrawStation({}, n, opaque);
}

}  // namespace

void AddFloorPictures(std::vector<TGamePicture>& List, const TSceneNames& Scenes) {
    const std::string shop = "Data/Pictures/Shop/";
    for (const TScenePicture& picture : Scenes.Pictures)
        List.push_back({shop + picture.Name, DrawPiece(picture)});
    // The picture of the lamp effect "efShopLamp.xml" that the episodes start.
    if (!Scenes.Pictures.empty()) List.push_back({"Data/Pictures/Effects/ShopLampGlow.png", DrawLampGlow()});
    // The markers of the VIP and press customers ("efVIPOnCustomer.xml", "efVIPStars.xml",
    // "efPRESSOnCustomer.xml", "efPRESSStars.xml").
    List.push_back({"Data/Pictures/Effects/VIPOnCustomer.png", DrawMarkerHalo(kGold)});
    List.push_back({"Data/Pictures/Effects/VIPStars.png", DrawMarkerStars(kPaleGold)});
    List.push_back({"Data/Pictures/Effects/PRESSOnCustomer.png", DrawMarkerHalo(kRose)});
    List.push_back({"Data/Pictures/Effects/PRESSStars.png", DrawMarkerStars(kBlush)});
    // A customer's lost half heart, the dissatisfied customer's cloud, the photo's flash and the
    // ultimate panel's breaking heart ("efCustomerHeart-05.xml", "efDissatisfiedCustomer.xml",
    // "efCameraFlash.xml", "efPanelHeart1.xml" to "efPanelHeart5.xml").
    List.push_back({"Data/Pictures/Effects/CustomerHeartHalf.png", DrawHeart(24, true)});
    List.push_back({"Data/Pictures/Effects/DissatisfiedCloud.png", DrawDissatisfiedCloud()});
    List.push_back({"Data/Pictures/Effects/CameraFlash.png", DrawCameraFlash()});
    List.push_back({"Data/Pictures/Effects/PanelHeart.png", DrawHeart(28, false)});
    // The star at the corner of a customer's wish ("efPictogramMove.xml").
    List.push_back({"Data/Pictures/Effects/PictogramSpark.png", DrawPictogramSpark()});
}

}  // namespace zel::contentgen
