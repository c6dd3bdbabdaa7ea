// The marks the shop floor's drawing puts over customers and stations: the couple heart, the
// camera's ghost, the burger order's icon, and the prizes room's background and overlay.
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

constexpr TRgb kHeartRed{214, 48, 72};

TCanvas DrawSmallHeart() {
    TCanvas c(18, 16);
    c.Draw(Disc(5, 5, 4.5), kHeartRed);
    c.Draw(Disc(13, 5, 4.5), kHeartRed);
    c.Draw(Polygon({{0.8, 6.5}, {17.2, 6.5}, {9, 15.5}}), kHeartRed);
    c.Draw(Disc(5, 4, 1.5), Mix(kHeartRed, kWhite, 0.6));
    return c;
}

TCanvas DrawCamera() {
    TCanvas c(48, 36);
    c.Draw(RoundRect(2, 8, 44, 26, 5), kInk);
    c.Draw(RoundRect(14, 2, 16, 8, 2), kInk);
    c.Draw(Disc(24, 21, 9), kGrey);
    c.Draw(Disc(24, 21, 5), kDeepPlum);
    return c;
}

TCanvas DrawBurgerIcon() {
    TCanvas c(32, 28);
    c.Draw(Ellipse(16, 9, 14, 8), Mix(kGold, kInk, 0.1));
    c.Draw(RoundRect(2, 13, 28, 4, 2), {90, 160, 70});
    c.Draw(RoundRect(3, 17, 26, 4, 2), {120, 60, 40});
    c.Draw(RoundRect(2, 21, 28, 5, 2), Mix(kGold, kInk, 0.2));
    return c;
}

// The prizes room's background: soft stripes, tiled as it scrolls.
TCanvas DrawDecorationsBack() {
    TCanvas c(800, 600, kBlush, 255);
    for (int y = 0; y < 600; y += 40) c.Draw(RoundRect(0, y, 800, 20, 0), Mix(kBlush, kRose, 0.35));
    return c;
}

// Its overlay: a frame around the edge, open in the middle.
TCanvas DrawDecorationsTop() {
    TCanvas c(800, 600);
    const auto frame = [](double X, double Y) { return X < 24 || Y < 24 || X > 776 || Y > 576; };
    c.Draw(frame, kPlum);
    return c;
}

}  // namespace

void AddFloorMarkPictures(std::vector<TGamePicture>& List) {
    const std::string effects = "Data/Pictures/Effects/";
    const std::string ui = "Data/Pictures/Interface/";
    List.push_back({effects + "ParaHeart.png", DrawSmallHeart()});
    List.push_back({ui + "St_1_kamera1.png", DrawCamera()});
    List.push_back({ui + "m_burder_ikonka.png", DrawBurgerIcon()});
    List.push_back({ui + "DecorationsBack.jpg", DrawDecorationsBack()});
    List.push_back({ui + "DecorationsTop.png", DrawDecorationsTop()});
}

}  // namespace zel::contentgen
