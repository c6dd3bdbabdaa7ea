#include "tools/contentgen/GamePictures.h"

#include <cmath>
#include <string>
#include <utility>

#include "tools/contentgen/CanvasText.h"

namespace zel::contentgen {

namespace {

using content::Disc;
using content::Ellipse;
using content::Mix;
using content::Polygon;
using content::Ring;
using content::RoundRect;
using content::Stroke;
using content::TCanvas;
using content::TPoint;
using content::TRgb;
using content::VerticalGradient;

// The boutique's colours.
constexpr TRgb kPlum{92, 38, 96};
constexpr TRgb kDeepPlum{48, 18, 54};
constexpr TRgb kRose{229, 143, 176};
constexpr TRgb kBlush{246, 206, 220};
constexpr TRgb kCream{250, 241, 226};
constexpr TRgb kGold{217, 164, 65};
constexpr TRgb kPaleGold{245, 214, 140};
constexpr TRgb kInk{40, 24, 40};
constexpr TRgb kGrey{150, 140, 150};
constexpr TRgb kWhite{255, 255, 255};

const auto kAll = [](double, double) { return true; };

// A rounded panel with a gold frame: the windows and message boxes. Transparent outside.
TCanvas DrawPanel(std::int32_t W, std::int32_t H, TRgb Top, TRgb Bottom, bool HeadBand) {
    TCanvas c(W, H);
    c.Draw(RoundRect(0, 0, W, H, 18), kGold);
    c.Draw(RoundRect(4, 4, W - 8, H - 8, 14), VerticalGradient(4, H - 4, Top, Bottom));
    if (HeadBand) c.Draw(RoundRect(12, 10, W - 24, 44, 10), Mix(kPlum, Top, 0.25));
    // A thin inner line echoes the frame.
    c.Draw(
        [&](double x, double y) {
            return RoundRect(10, 10, W - 20, H - 20, 10)(x, y) &&
                   !RoundRect(11.5, 11.5, W - 23, H - 23, 9)(x, y);
        },
        kGold, 140);
    return c;
}

// A rounded box with a rim of Rim colour, RimWidth pixels wide, around its inside.
TCanvas DrawRimmedBox(std::int32_t W, std::int32_t H, double Radius, TRgb Rim, double RimWidth,
                      const content::TPaint& Inside, std::uint8_t InsideOpacity = 255) {
    TCanvas c(W, H);
    c.Draw(RoundRect(0, 0, W, H, Radius), Rim);
    c.Draw(RoundRect(RimWidth, RimWidth, W - 2 * RimWidth, H - 2 * RimWidth, Radius - RimWidth), Inside,
           InsideOpacity);
    return c;
}
TCanvas DrawRimmedBox(std::int32_t W, std::int32_t H, double Radius, TRgb Rim, double RimWidth, TRgb Inside,
                      std::uint8_t InsideOpacity = 255) {
    return DrawRimmedBox(
        W, H, Radius, Rim, RimWidth, [Inside](double, double) { return Inside; }, InsideOpacity);
}

// Opaque panel for the JPEG strip of the loading window.
TCanvas DrawLoadingLine() {
    TCanvas c(440, 170, kDeepPlum, 255);
    c.Paint(VerticalGradient(0, 170, kPlum, kDeepPlum));
    c.Draw([](double x, double y) { return (y > 4 && y < 7) || (y > 163 && y < 166) || x < 3 || x > 437; },
           kGold);
    return c;
}

enum class TButtonState { Normal, Hover, Down, Disabled };

// A rounded button: gradient body, gold rim; hovering lights it, pressing darkens and lowers it.
TCanvas DrawButton(std::int32_t W, std::int32_t H, TButtonState State) {
    TCanvas c(W, H);
    TRgb top = kRose, bottom = kPlum, rim = kGold;
    double drop = 0;
    switch (State) {
        case TButtonState::Normal:
            break;
        case TButtonState::Hover:
            top = kBlush;
            bottom = Mix(kPlum, kRose, 0.4);
            rim = kPaleGold;
            break;
        case TButtonState::Down:
            top = kPlum;
            bottom = kDeepPlum;
            drop = 2;
            break;
        case TButtonState::Disabled:
            top = {200, 192, 200};
            bottom = kGrey;
            rim = {120, 112, 120};
            break;
    }
    const double r = H / 2.0 - 2;
    c.Draw(RoundRect(1, 1 + drop, W - 2, H - 2 - drop, r), rim);
    c.Draw(RoundRect(4, 4 + drop, W - 8, H - 8 - drop, r - 3),
           VerticalGradient(4 + drop, H - 4, top, bottom));
    // The gloss on the upper half.
    c.Draw(RoundRect(10, 6 + drop, W - 20, (H - 12) / 2.0, r / 2), kWhite, 60);
    return c;
}

enum class TBoxState { Off, On, DisabledOff, DisabledOn };

// The square check box and the round radio button, in their four looks.
TCanvas DrawToggle(bool Round, TBoxState State) {
    TCanvas c(24, 24);
    const bool disabled = State == TBoxState::DisabledOff || State == TBoxState::DisabledOn;
    const bool on = State == TBoxState::On || State == TBoxState::DisabledOn;
    const TRgb rim = disabled ? kGrey : kPlum, body = disabled ? TRgb{225, 220, 225} : kCream;
    const TRgb mark = disabled ? TRgb{120, 112, 120} : TRgb{190, 40, 100};
    if (Round) {
        c.Draw(Disc(12, 12, 11), rim);
        c.Draw(Disc(12, 12, 8.5), body);
        if (on) c.Draw(Disc(12, 12, 5), mark);
    } else {
        c.Draw(RoundRect(1, 1, 22, 22, 4), rim);
        c.Draw(RoundRect(3.5, 3.5, 17, 17, 2.5), body);
        if (on) {
            c.Draw(Stroke({6.5, 12.5}, {10.5, 17}, 3.2), mark);
            c.Draw(Stroke({10.5, 17}, {18.5, 6.5}, 3.2), mark);
        }
    }
    return c;
}

// The slider's groove and its handle.
TCanvas DrawSliderTrack() {
    TCanvas c(220, 24);
    c.Draw(RoundRect(2, 8, 216, 8, 4), kDeepPlum);
    c.Draw(RoundRect(3, 9, 214, 4, 2), kRose, 120);
    return c;
}
TCanvas DrawSliderThumb() {
    return DrawRimmedBox(16, 24, 5, kGold, 2, VerticalGradient(3, 21, kPaleGold, kGold));
}

// The loading bar's frame and one of the fifteen steps laid in it, 26 pixels apart.
TCanvas DrawBarFrame() { return DrawRimmedBox(394, 24, 8, kGold, 2, kInk); }
TCanvas DrawBarStep() {
    TCanvas c(24, 20);
    c.Draw(RoundRect(1, 1, 22, 18, 5), VerticalGradient(1, 19, kBlush, kRose));
    c.Draw(RoundRect(4, 3, 16, 5, 2), kWhite, 90);
    return c;
}

// The speech bubble of the title's heroine and the arrow that points from it.
TCanvas DrawBubble() { return DrawRimmedBox(255, 110, 24, kPlum, 3, kWhite); }
TCanvas DrawBubbleArrow() {
    TCanvas c(40, 30);
    c.Draw(Polygon({{0, 0}, {30, 0}, {38, 29}}), kPlum);
    c.Draw(Polygon({{4, 0}, {27, 0}, {34, 22}}), kWhite);
    return c;
}

// The edit field of the name windows, the player list's ground and its highlight row.
TCanvas DrawEditField() { return DrawRimmedBox(300, 32, 6, kPlum, 2, kWhite); }
TCanvas DrawListBack() { return DrawRimmedBox(300, 208, 8, kRose, 2, kWhite, 230); }
TCanvas DrawGridCursor() {
    TCanvas c(300, 26);
    c.Draw(RoundRect(0, 0, 300, 26, 6), kRose, 170);
    return c;
}
TCanvas DrawEditCaret() {
    TCanvas c(2, 22, kPlum, 255);
    return c;
}

enum class TCursorKind { Arrow, Click, Drag, Move };

// The mouse pointers, 32 x 32 with their hot spot at the top left: a white arrow with a dark rim,
// pressed (with a ring), dragging (with a garment tag) and moving (four arrows).
TCanvas DrawCursor(TCursorKind Kind) {
    TCanvas c(32, 32);
    if (Kind == TCursorKind::Move) {
        const std::vector<std::pair<TPoint, TPoint>> arms{{{16, 2}, {16, 30}}, {{2, 16}, {30, 16}}};
        for (const auto& [a, b] : arms) c.Draw(Stroke(a, b, 5), kInk);
        for (const auto& [a, b] : arms) c.Draw(Stroke(a, b, 2.5), kWhite);
        const std::vector<std::vector<TPoint>> heads{{{16, 0}, {10, 7}, {22, 7}},
                                                     {{16, 32}, {10, 25}, {22, 25}},
                                                     {{0, 16}, {7, 10}, {7, 22}},
                                                     {{32, 16}, {25, 10}, {25, 22}}};
        for (const auto& head : heads) c.Draw(Polygon(head), kInk);
        return c;
    }
    const double scale = Kind == TCursorKind::Click ? 0.85 : 1.0;
    const auto at = [scale](double x, double y) { return TPoint{x * scale, y * scale}; };
    const std::vector<TPoint> outer{at(0, 0),   at(0, 24),  at(6, 18), at(11, 28),
                                    at(15, 26), at(10, 17), at(18, 17)};
    const std::vector<TPoint> inner{at(1.8, 4), at(1.8, 20), at(6.5, 15.5), at(11.8, 25.5),
                                    at(13, 25), at(8, 15.2), at(14, 15.2)};
    c.Draw(Polygon(outer), kInk);
    c.Draw(Polygon(inner), kWhite);
    if (Kind == TCursorKind::Click) c.Draw(Ring(22, 22, 5, 8), kGold);
    if (Kind == TCursorKind::Drag) {
        c.Draw(RoundRect(17, 17, 14, 14, 3), kInk);
        c.Draw(RoundRect(19, 19, 10, 10, 2), kRose);
    }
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

// The corners and edges the game frames boxes with: a gold rim, cream inside.
TCanvas DrawFramePiece(bool Corner, bool Right, bool Bottom) {
    TCanvas c(16, 16);
    if (Corner) {
        const double cx = Right ? 0 : 16, cy = Bottom ? 0 : 16;
        c.Draw(Disc(cx, cy, 16), kGold);
        c.Draw(Disc(cx, cy, 12), kCream);
    } else {
        c.Draw(kAll, kCream);
        // An edge piece: the rim on its outer side, across the whole piece.
        c.Draw(
            [&](double x, double y) {
                const double d = Right ? (Bottom ? 16 - y : 16 - x) : (Bottom ? y : x);
                return d < 4;
            },
            kGold);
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

// The soft shadow under a customer's feet.
TCanvas DrawShadow() {
    TCanvas c(64, 20);
    for (int i = 0; i < 5; ++i) c.Draw(Ellipse(32, 10, 31 - i * 5, 9.5 - i * 1.6), kInk, 40);
    return c;
}

}  // namespace

std::vector<TGamePicture> DrawGamePictures(const std::string& FaceDir) {
    const std::string ui = "Data/Pictures/Interface/", title = "Data/Pictures/Title/";
    // The effects' pictures sit in the first folder the loose game reads effect pictures from, so
    // that the later folders find them loaded already.
    const std::string effects = "Data/Pictures/Effects/";
    std::vector<TGamePicture> list;
    const auto add = [&list](std::string Path, TCanvas Canvas) {
        list.push_back({std::move(Path), std::move(Canvas)});
    };

    add("ZelmoraSplash.jpg", DrawSplash(FaceDir));
    add(ui + "LoadingScreen.jpg", DrawLoadingScreen());
    add(ui + "LoadingLine.jpg", DrawLoadingLine());
    add(ui + "LoadingBar.png", DrawBarFrame());
    add(ui + "ProgresBar.png", DrawBarStep());
    add(title + "Title.jpg", DrawTitleBackground());
    add(title + "TitleCaption.png", DrawCaption(FaceDir, "FASHION BOUTIQUE"));
    add("lng/TitleCaption_deu.png", DrawCaption(FaceDir, "MODEBOUTIQUE"));

    add(ui + "MessageWindow.png", DrawPanel(420, 240, kCream, kBlush, false));
    add(ui + "OptionsWindow.png", DrawPanel(480, 430, kCream, kBlush, true));
    add(ui + "PlayersWindow.png", DrawPanel(520, 440, kCream, kBlush, true));

    const std::pair<const char*, TButtonState> states[]{{"", TButtonState::Normal},
                                                        {"On", TButtonState::Hover},
                                                        {"Down", TButtonState::Down},
                                                        {"Off", TButtonState::Disabled}};
    for (const auto& [suffix, state] : states) {
        add(ui + "Button" + suffix + ".png", DrawButton(160, 40, state));
        add(ui + "LongButton" + suffix + ".png", DrawButton(240, 44, state));
    }
    const std::pair<const char*, TBoxState> boxes[]{{"", TBoxState::Off},
                                                    {"On", TBoxState::On},
                                                    {"Disabled", TBoxState::DisabledOff},
                                                    {"DisabledOn", TBoxState::DisabledOn}};
    for (const auto& [suffix, state] : boxes)
        add(ui + "CheckBox" + suffix + ".png", DrawToggle(false, state));
    add(ui + "RadioButton.png", DrawToggle(true, TBoxState::Off));
    add(ui + "RadioButtonOn.png", DrawToggle(true, TBoxState::On));
    add(ui + "SliderTrack.png", DrawSliderTrack());
    add(ui + "SliderThumb.png", DrawSliderThumb());
    add(ui + "EditField.png", DrawEditField());
    add(ui + "EditCaret.png", DrawEditCaret());
    add(ui + "GridCursor.png", DrawGridCursor());
    add(ui + "PlayersList.png", DrawListBack());

    add(ui + "Cursor.png", DrawCursor(TCursorKind::Arrow));
    add(ui + "CursorClick.png", DrawCursor(TCursorKind::Click));
    add(ui + "CursorDrag.png", DrawCursor(TCursorKind::Drag));
    add(ui + "CursorMove.png", DrawCursor(TCursorKind::Move));

    add(title + "Lock.png", DrawLock());
    add(title + "Chain.png", DrawChain());
    add(title + "Bubble.png", DrawBubble());
    add(title + "BubbleArrow.png", DrawBubbleArrow());
    // Corners: left or right, top or bottom ("D" is down); edges: the side the rim is on.
    add(ui + "W_LT.png", DrawFramePiece(true, false, false));
    add(ui + "W_RT.png", DrawFramePiece(true, true, false));
    add(ui + "W_LD.png", DrawFramePiece(true, false, true));
    add(ui + "W_RD.png", DrawFramePiece(true, true, true));
    add(ui + "W_TL.png", DrawFramePiece(false, false, false));
    add(ui + "W_TR.png", DrawFramePiece(false, true, false));
    add(ui + "W_DL.png", DrawFramePiece(false, false, true));
    add(ui + "W_DR.png", DrawFramePiece(false, true, true));
    add("Data/Pictures/Persons/Pers_shadow.png", DrawShadow());
    for (int piece = 1; piece <= 10; ++piece)
        add(effects + "Idia_" + std::to_string(piece) + ".png", DrawIdea(FaceDir, piece));
    add(effects + "Coin.png", DrawCoin());
    add(effects + "HintArrow.png", DrawHintArrow());
    return list;
}

}  // namespace zel::contentgen
