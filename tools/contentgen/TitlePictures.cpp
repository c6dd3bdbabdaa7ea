#include "tools/contentgen/GamePictures.h"

#include <cmath>
#include <string>
#include <utility>

#include "tools/contentgen/CanvasText.h"
#include "tools/contentgen/GamePalette.h"

namespace zel::contentgen {

namespace {

// The speech bubble of the title's heroine and the arrow that points from it.
TCanvas DrawBubble() { return DrawRimmedBox(255, 110, 24, kPlum, 3, kWhite); }
TCanvas DrawBubbleArrow() {
    TCanvas c(40, 30);
    c.Draw(Polygon({{0, 0}, {30, 0}, {38, 29}}), kPlum);
    c.Draw(Polygon({{4, 0}, {27, 0}, {34, 22}}), kWhite);
    return c;
}

// A dress on a hanger, the boutique's sign, centred on (X, Y) at the given size.
void DrawDress(TCanvas& C, double X, double Y, double Size, TRgb Colour, std::uint8_t Opacity = 255) {
    const double s = Size / 100;
    // Every part lies within 60 sizes of the centre.
    const auto put = [&](const content::TShape& Shape, TRgb PartColour) {
        C.Fill(X - 60 * s, Y - 60 * s, X + 60 * s, Y + 60 * s, Shape, PartColour, Opacity);
    };
    put(Stroke({X - 25 * s, Y - 32 * s}, {X + 25 * s, Y - 32 * s}, 4 * s), kPaleGold);
    put(Ring(X, Y - 42 * s, 4 * s, 7 * s), kPaleGold);
    put(Polygon({{X - 14 * s, Y - 30 * s},
                 {X + 14 * s, Y - 30 * s},
                 {X + 10 * s, Y - 5 * s},
                 {X + 38 * s, Y + 50 * s},
                 {X - 38 * s, Y + 50 * s},
                 {X - 10 * s, Y - 5 * s}}),
        Colour);
    put(RoundRect(X - 12 * s, Y - 8 * s, 24 * s, 5 * s, 2 * s), kGold);
}

// The title screen: striped wallpaper under a scalloped awning, a wooden floor, two dresses on
// stands; the clothes strip and the buttons are drawn over it by the game.
TCanvas DrawTitleBackground() {
    TCanvas c(800, 600, kPlum, 255);
    c.Paint([](double x, double y) {
        const TRgb wall = Mix(kBlush, kRose, y / 470);
        return static_cast<int>(x / 40) % 2 == 0 ? wall : Mix(wall, kWhite, 0.18);
    });
    // The floor.
    c.Fill(
        0, 470, 800, 600, [](double, double y) { return y >= 470; },
        [](double x, double y) {
            const TRgb wood = Mix(TRgb{160, 100, 70}, TRgb{110, 64, 44}, (y - 470) / 130);
            return static_cast<int>(x / 100 + (y - 470) / 26) % 2 == 0 ? wood : Mix(wood, kInk, 0.12);
        });
    c.Fill(
        0, 466, 800, 474, [](double, double y) { return y >= 466 && y < 474; }, kGold);
    // The awning with its scalloped edge.
    c.Draw(
        [](double x, double y) {
            const double cx = std::floor(x / 50) * 50 + 25;
            return y < 60 || (y - 60) * (y - 60) + (x - cx) * (x - cx) <= 25 * 25;
        },
        [](double x, double) { return static_cast<int>(x / 50) % 2 == 0 ? kPlum : kCream; });
    // Two stands with dresses.
    for (const double x : {50.0, 750.0}) {
        c.Fill(
            x - 5, 300, x + 5, 470, [&](double px, double py) { return py >= 330 && std::abs(px - x) < 3; },
            kGold);
        c.Fill(x - 40, 455, x + 40, 472, Ellipse(x, 465, 36, 7), kGold);
    }
    DrawDress(c, 50, 280, 100, {190, 40, 100});
    DrawDress(c, 750, 280, 100, {60, 120, 170});
    return c;
}

// The loading background: dark plum with a faint pattern of dresses.
TCanvas DrawLoadingScreen() {
    TCanvas c(800, 600, kDeepPlum, 255);
    c.Paint(VerticalGradient(0, 600, kPlum, kDeepPlum));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            DrawDress(c, 70 + col * 132 + (row % 2) * 66, 90 + row * 140, 60, kRose, 40);
    return c;
}

// The maker's splash: a gold ring and the maker's name on dark plum.
TCanvas DrawSplash(const std::string& FaceDir) {
    TCanvas c(800, 600, kDeepPlum, 255);
    c.Paint(VerticalGradient(0, 600, kDeepPlum, kInk));
    c.Fill(200, 100, 600, 500, Ring(400, 270, 120, 132), kGold);
    DrawDress(c, 400, 270, 120, kRose);
    DrawTextCentred(c, {FaceDir + "/DejaVuSerif-Bold.ttf", 56, kPaleGold}, "Zelmora", 400, 430);
    return c;
}

// The game's name over a ribbon, with a subtitle in the language of the picture.
TCanvas DrawCaption(const std::string& FaceDir, const std::string& Subtitle) {
    TCanvas c(400, 90);
    c.Draw(Polygon({{10, 62}, {390, 62}, {372, 76}, {390, 90}, {10, 90}, {28, 76}}), kPlum);
    c.Draw(RoundRect(30, 62, 340, 28, 4), kGold);
    // A dark edge under the name keeps it readable on any background.
    DrawTextCentred(c, {FaceDir + "/DejaVuSerif-Bold.ttf", 60, kDeepPlum, 200}, "Quenlow", 202, 2);
    DrawTextCentred(c, {FaceDir + "/DejaVuSerif-Bold.ttf", 60, kPaleGold}, "Quenlow", 200, 0);
    DrawTextCentred(c, {FaceDir + "/DejaVuSans-Bold.ttf", 20, kDeepPlum}, Subtitle, 200, 66);
    return c;
}

// A padlock, laid over a locked button.
TCanvas DrawLock() {
    TCanvas c(32, 32);
    c.Draw([](double x, double y) { return Ring(16, 13, 6, 9.5)(x, y) && y < 16; }, kGrey);
    c.Draw(RoundRect(5, 13, 22, 17, 3), kGold);
    c.Draw(Disc(16, 20, 2.5), kInk);
    c.Draw(Stroke({16, 21}, {16, 26}, 2.2), kInk);
    return c;
}

// A chain of rings across a locked button.
TCanvas DrawChain() {
    TCanvas c(160, 16);
    for (int i = 0; i < 8; ++i) {
        const double x = 10 + i * 20;
        if (i % 2 == 0)
            c.Fill(
                x - 12, 0, x + 12, 16,
                [x](double px, double py) {
                    return Ellipse(x, 8, 11, 6)(px, py) && !Ellipse(x, 8, 7, 3)(px, py);
                },
                kGrey);
        else
            c.Fill(x - 12, 0, x + 12, 16, Stroke({x - 9, 8}, {x + 9, 8}, 4), Mix(kGrey, kInk, 0.3));
    }
    return c;
}

// The heroine's idea: a thought bubble naming the strip's piece that carries the day's bonus.
TCanvas DrawIdea(const std::string& FaceDir, int Piece) {
    TCanvas c(90, 76);
    c.Draw(Disc(8, 70, 4), kPlum);
    c.Draw(Disc(18, 58, 6), kPlum);
    c.Draw(Disc(18, 58, 4), kWhite);
    c.Draw(Ellipse(52, 30, 37, 29), kPlum);
    c.Draw(Ellipse(52, 30, 34, 26), kWhite);
    DrawTextCentred(c, {FaceDir + "/DejaVuSans-Bold.ttf", 34, {190, 40, 100}}, std::to_string(Piece), 52, 12);
    return c;
}

// A gold coin, flying from the bonus to the purse.
TCanvas DrawCoin() {
    TCanvas c(32, 32);
    c.Draw(Disc(16, 16, 15), Mix(kGold, kInk, 0.25));
    c.Draw(Disc(16, 16, 12.5), VerticalGradient(3, 29, kPaleGold, kGold));
    c.Draw(Ring(16, 16, 8, 9.5), Mix(kGold, kInk, 0.2));
    return c;
}

// The arrow of the title's hint, pointing down at the clothes strip.
TCanvas DrawHintArrow() {
    TCanvas c(40, 48);
    const std::vector<TPoint> arrow{{12, 0}, {28, 0}, {28, 26}, {38, 26}, {20, 47}, {2, 26}, {12, 26}};
    c.Draw(Polygon(arrow), kPlum);
    c.Draw(Polygon({{15, 3}, {25, 3}, {25, 29}, {32, 29}, {20, 43}, {8, 29}, {15, 29}}), kPaleGold);
    return c;
}

}  // namespace

void AddTitlePictures(std::vector<TGamePicture>& List, const std::string& FaceDir) {
    const std::string ui = "Data/Pictures/Interface/", title = "Data/Pictures/Title/";
    // The effects' pictures sit in the first folder the loose game reads effect pictures from, so
    // that the later folders find them loaded already.
    const std::string effects = "Data/Pictures/Effects/";
    const auto add = [&List](std::string Path, TCanvas Canvas) {
        List.push_back({std::move(Path), std::move(Canvas)});
    };
    add("ZelmoraSplash.jpg", DrawSplash(FaceDir));
    add(ui + "LoadingScreen.jpg", DrawLoadingScreen());
    add(title + "Title.jpg", DrawTitleBackground());
    add(title + "TitleCaption.png", DrawCaption(FaceDir, "FASHION BOUTIQUE"));
    add("lng/TitleCaption_deu.png", DrawCaption(FaceDir, "MODEBOUTIQUE"));
    add(title + "Lock.png", DrawLock());
    add(title + "Chain.png", DrawChain());
    add(title + "Bubble.png", DrawBubble());
    add(title + "BubbleArrow.png", DrawBubbleArrow());
    for (int piece = 1; piece <= 10; ++piece)
        add(effects + "Idia_" + std::to_string(piece) + ".png", DrawIdea(FaceDir, piece));
    // The clothes strip's ten pieces under the title picture, each of one plain colour: piece n is
    // (40 + 4n) x (60 + 3n).
    constexpr TRgb kStrip[10] = {{200, 40, 60},  {230, 120, 40}, {220, 190, 40}, {90, 170, 60},
                                 {40, 150, 140}, {40, 110, 200}, {90, 70, 190},  {160, 60, 170},
                                 {210, 90, 140}, {120, 90, 60}};
    for (int piece = 1; piece <= 10; ++piece)
        add(title + "TitleClothes_" + std::to_string(piece) + ".png",
            TCanvas(40 + 4 * piece, 60 + 3 * piece, kStrip[piece - 1], 255));
    add(effects + "Coin.png", DrawCoin());
    add(effects + "HintArrow.png", DrawHintArrow());
}

}  // namespace zel::contentgen
