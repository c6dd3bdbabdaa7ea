#include "tools/contentgen/GamePictures.h"

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/contentgen/GamePalette.h"

namespace zel::contentgen {

namespace {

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

// The hint bubble's fill and rim; its pointers share them, so that a pointer and its bubble read
// as one shape.
constexpr TRgb kBubbleFill = kCream;
constexpr TRgb kBubbleRim = kPlum;

// The shop floor's hint bubble: a rounded box a little wider than the 250 its text is wrapped to,
// so that the text keeps clear of the rim and a pointer placed 263 to the right of the bubble's
// left edge lies on its right side.
TCanvas DrawHintBubble() { return DrawRimmedBox(276, 130, 16, kBubbleRim, 3, kBubbleFill); }

// The bubble's pointer, 40 x 40: a tail in the bubble's colour whose base lies along the edge of
// the picture that touches the bubble and whose tip leans to one end. Side is the bubble's side
// the tail leaves (T top, D bottom, L left, R right), End the end of that side it leaves at. The
// base spans the whole side but its corners, with no rim, so it runs on into the bubble.
TCanvas DrawPointer(char Side, char End) {
    TCanvas c(40, 40);
    // u runs along the base, v away from the bubble.
    const bool farEnd = End == 'R' || End == 'D';
    const double tipU = farEnd ? 37 : 3;
    const auto at = [Side](double u, double v) {
        switch (Side) {
            case 'T':
                return TPoint{u, 40 - v};
            case 'D':
                return TPoint{u, v};
            case 'L':
                return TPoint{40 - v, u};
            default:  // 'R'
                return TPoint{v, u};
        }
    };
    c.Draw(Polygon({at(4, -1), at(tipU, 39), at(36, -1)}), kBubbleRim);
    const double inner = farEnd ? tipU - 2.5 : tipU + 2.5;
    c.Draw(Polygon({at(7.5, -1), at(inner, 34), at(32.5, -1)}), kBubbleFill);
    return c;
}

// The bubble of the choice windows, 250 wide.
TCanvas DrawWindowBubble() { return DrawRimmedBox(250, 120, 14, kBubbleRim, 3, kBubbleFill); }

// The advice window's arrow: a thick plum arrow pointing down, with a gold rim.
TCanvas DrawAdviceArrow() {
    TCanvas c(48, 64);
    const std::vector<TPoint> outline{{14, 0}, {34, 0}, {34, 34}, {46, 34}, {24, 62}, {2, 34}, {14, 34}};
    c.Draw(Polygon(outline), kGold);
    const std::vector<TPoint> inside{{17, 3}, {31, 3}, {31, 37}, {40, 37}, {24, 57}, {8, 37}, {17, 37}};
    c.Draw(Polygon(inside), kPlum);
    return c;
}

// The high-score window: a cream sheet with a plum band over the title and a gold line around
// the page, the grid's ground and the stripe that every other row lies on.
TCanvas DrawScreenWindow() {
    TCanvas c(800, 600, kCream, 255);
    c.Paint([](double, double y) { return Mix(kCream, kBlush, y / 600); });
    c.Draw(RoundRect(20, 18, 760, 60, 14), Mix(kPlum, kBlush, 0.75));
    c.Draw(
        [](double x, double y) {
            return RoundRect(8, 8, 784, 584, 16)(x, y) && !RoundRect(11, 11, 778, 578, 13)(x, y);
        },
        kGold);
    return c;
}
TCanvas DrawScoresGround() { return DrawRimmedBox(520, 338, 8, kRose, 2, kWhite, 200); }
TCanvas DrawScoresStripe() {
    TCanvas c(520, 26);
    c.Draw(RoundRect(3, 1, 514, 24, 6), kBlush, 190);
    return c;
}

// The choice windows' arrow: a plum triangle with a gold rim pointing left or right, lit when
// hovered.
TCanvas DrawChoiceArrow(bool Right, bool Lit) {
    TCanvas c(48, 60);
    const auto at = [Right](double X, double Y) { return TPoint{Right ? 48 - X : X, Y}; };
    c.Draw(Polygon({at(2, 30), at(44, 2), at(44, 58)}), Lit ? kPaleGold : kGold);
    c.Draw(Polygon({at(9, 30), at(40, 9), at(40, 51)}), Lit ? kRose : kPlum);
    return c;
}

// A payment frame: a band with Coins coins (none for the bill's own frame).
TCanvas DrawPaymentFrame(int Coins) {
    TCanvas c(160, 60);
    c.Draw(RoundRect(0, 0, 160, 60, 12), Mix(kCream, kGold, 0.3), 230);
    for (int k = 0; k < Coins; ++k) c.Draw(Ellipse(50 + 30 * k, 30, 12, 12), kPaleGold);
    return c;
}

// The cloud behind a pair partner's thumbnails.
TCanvas DrawChoiceCloud() {
    TCanvas c(206, 160);
    for (const auto& [x, y, r] : {std::tuple{70.0, 90.0, 60.0}, {130.0, 80.0, 64.0}, {100.0, 55.0, 50.0}})
        c.Draw(Ellipse(x, y, r, r * 0.75), kWhite, 220);
    return c;
}

}  // namespace

void AddInterfacePictures(std::vector<TGamePicture>& List) {
    const std::string ui = "Data/Pictures/Interface/";
    const auto add = [&List](std::string Path, TCanvas Canvas) {
        List.push_back({std::move(Path), std::move(Canvas)});
    };
    add(ui + "LoadingLine.jpg", DrawLoadingLine());
    add(ui + "LoadingBar.png", DrawBarFrame());
    add(ui + "ProgresBar.png", DrawBarStep());

    add(ui + "MessageWindow.png", DrawPanel(420, 240, kCream, kBlush, false));
    add(ui + "OptionsWindow.png", DrawPanel(480, 430, kCream, kBlush, true));
    add(ui + "PlayersWindow.png", DrawPanel(520, 440, kCream, kBlush, true));
    add(ui + "BeforeLevelWindow.png", DrawPanel(540, 440, kCream, kBlush, true));
    add(ui + "AboutCustomerWindow.png", DrawPanel(400, 380, kCream, kBlush, true));
    add(ui + "NewFeatureWindow.png", DrawPanel(400, 340, kCream, kBlush, true));
    // The shop-upgrade screen: its bottom panel, the price panels, the description and the bubble.
    add(ui + "ShopUpgrade.png", DrawPanel(800, 110, kBlush, kRose, false));
    add(ui + "PricePanelGreen.png", DrawPanel(100, 40, TRgb{190, 235, 190}, TRgb{90, 170, 100}, false));
    add(ui + "PricePanelRed.png", DrawPanel(100, 40, TRgb{245, 190, 190}, TRgb{190, 80, 80}, false));
    add(ui + "ShopDescription.png", DrawPanel(150, 90, kCream, kBlush, false));
    add(ui + "ShopBubble.png", DrawPanel(300, 120, kWhite, kCream, false));
    add(ui + "ShopBubbleArrow.png", DrawPanel(40, 40, kWhite, kCream, false));
    add(ui + "Shop_Place_In_Shop.png", DrawPanel(32, 100, kCream, kBlush, false));
    add(ui + "VitrineWindow.png", DrawPanel(600, 420, kCream, kBlush, true));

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

    // The hint bubble, its eight pointers (the side of the bubble, then its end; "D" is down), the
    // choice windows' bubble and the advice arrow.
    add(ui + "HintBubble.png", DrawHintBubble());
    for (const char* pointer : {"LT", "LD", "RT", "RD", "TL", "DL", "TR", "DR"})
        add(ui + "W_" + pointer + ".png", DrawPointer(pointer[0], pointer[1]));
    add(ui + "Window.png", DrawWindowBubble());
    add(ui + "AdviceWindow.png", DrawPanel(500, 150, kCream, kBlush, false));
    add(ui + "AdviceArrow.png", DrawAdviceArrow());
    add(ui + "ScreenWindow.jpg", DrawScreenWindow());
    add(ui + "GridTextPad.png", DrawScoresGround());
    add(ui + "GridTextPadLong.png", DrawScoresStripe());

    // The choice windows: their backs (the carousel's by the station), arrows, payment frames, the
    // partner's cloud and the bar that darkens the floor under them.
    add(ui + "WindowSelectOutfits.png", DrawPanel(500, 420, kCream, kBlush, true));
    add(ui + "WindowSelectHat.png", DrawPanel(500, 420, kCream, kBlush, true));
    add(ui + "WindowSelectOutfits2.png", DrawPanel(560, 440, kCream, kBlush, true));
    add(ui + "WindowSelectFoot_Wear.png", DrawPanel(520, 400, kCream, kBlush, true));
    add(ui + "WindowSelectFoot_Foot.png", DrawPanel(520, 400, kBlush, kCream, true));
    add(ui + "WindowSelectFoot_Hat.png", DrawPanel(520, 400, kCream, kCream, true));
    add(ui + "WindowSelectFoot.png", DrawPanel(400, 300, kCream, kBlush, true));
    for (const bool right : {false, true})
        for (const bool lit : {false, true})
            add(ui + (right ? "ArrowRight" : "ArrowLeft") + (lit ? "On" : "") + ".png",
                DrawChoiceArrow(right, lit));
    for (int k = 1; k <= 4; ++k) add(ui + "Baks" + std::to_string(k) + ".png", DrawPaymentFrame(k - 1));
    add(ui + "Select_Oblako.png", DrawChoiceCloud());
    add(ui + "BlackBar.png", TCanvas(800, 540, kInk, 110));
}

}  // namespace zel::contentgen
