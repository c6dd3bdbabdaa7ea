// The pictures of the revenue: the money pop-up's digits (plain and gold), the goal banners, the
// panel's star, the coupon's flight and hint, the sparkle of a station opened in ultimate mode and
// the shop window's glint.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/contentgen/CanvasText.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

// The money digits' widths: "1" narrower, the dollar and the plus their own; all 20 high.
constexpr std::int32_t kDigitHeight = 20;
constexpr std::int32_t kDigitWidth = 14;
constexpr std::int32_t kOneWidth = 10;
constexpr std::int32_t kDollarWidth = 16;
constexpr std::int32_t kPlusWidth = 12;

constexpr TRgb kMoneyGreen{46, 150, 70};
constexpr TRgb kMoneyShade{20, 70, 30};
constexpr TRgb kVipShade{120, 70, 10};

// One sign of the pop-up: the text in bold on a transparent picture of the sign's width, with a
// dark shade one pixel below and right so that it reads on any floor.
TCanvas DrawDigit(const std::string& FaceDir, const std::string& Text, std::int32_t Width, bool Vip) {
    TCanvas c(Width, kDigitHeight);
    const std::string face = FaceDir + "/DejaVuSans-Bold.ttf";
    DrawTextCentred(c, {face, kDigitHeight, Vip ? kVipShade : kMoneyShade, 200}, Text, Width / 2.0 + 1, 1);
    DrawTextCentred(c, {face, kDigitHeight, Vip ? kGold : kMoneyGreen}, Text, Width / 2.0, 0);
    return c;
}

// A banner of the floor's middle: a rounded ribbon with its words and a star at each end.
TCanvas DrawBanner(const std::string& FaceDir, const std::string& Words, TRgb Ribbon) {
    TCanvas c(300, 90);
    c.Draw(RoundRect(4, 14, 292, 62, 18), kDeepPlum, 120);
    c.Draw(RoundRect(0, 10, 292, 62, 18), Ribbon);
    c.Draw(RoundRect(6, 16, 280, 50, 14), Mix(Ribbon, kWhite, 0.25));
    DrawTextCentred(c, {FaceDir + "/DejaVuSerif-Bold.ttf", 34, kDeepPlum}, Words, 146, 22);
    c.Draw(Star(22, 40, 16), kPaleGold);
    c.Draw(Star(270, 40, 16), kPaleGold);
    return c;
}

TCanvas DrawPanelStar() {
    TCanvas c(24, 24);
    c.Draw(Disc(12, 12, 11), kPaleGold, 70);
    c.Draw(Star(12, 12, 11), kGold);
    c.Draw(Star(12, 12, 5), kWhite, 200);
    return c;
}

// A coupon: a small ticket with a notched edge and a percent sign.
TCanvas DrawCoupon(const std::string& FaceDir) {
    TCanvas c(30, 20);
    c.Draw(RoundRect(0, 0, 30, 20, 4), kRose);
    c.Draw(RoundRect(2, 2, 26, 16, 3), kBlush);
    for (int i = 0; i < 3; ++i) c.Draw(Disc(0, 4 + i * 6, 2), kWhite);
    DrawTextCentred(c, {FaceDir + "/DejaVuSans-Bold.ttf", 14, kPlum}, "%", 16, 3);
    return c;
}

TCanvas DrawCouponHint() {
    TCanvas c(60, 40);
    for (int i = 0; i < 4; ++i) c.Draw(Ellipse(30, 20, 29 - i * 6, 19 - i * 4), kPaleGold, 50);
    return c;
}

TCanvas DrawSparkle() {
    TCanvas c(64, 64);
    c.Draw(Star(32, 32, 30), kPaleGold, 180);
    c.Draw(Star(32, 32, 14), kWhite);
    c.Draw(Disc(10, 12, 3), kWhite);
    c.Draw(Disc(54, 50, 3), kWhite);
    return c;
}

TCanvas DrawGlint() {
    TCanvas c(40, 90);
    c.Draw(Polygon({{14, 0}, {26, 0}, {40, 90}, {28, 90}}), kWhite, 110);
    c.Draw(Polygon({{4, 0}, {8, 0}, {22, 90}, {18, 90}}), kWhite, 70);
    return c;
}

}  // namespace

void AddRevenuePictures(std::vector<TGamePicture>& List, const std::string& FaceDir) {
    const std::string digits = "Data/Pictures/Digits/";
    for (const bool vip : {false, true}) {
        const std::string gold = vip ? "Vip" : "";
        for (int d = 0; d <= 9; ++d)
            List.push_back({digits + "CashDigit" + std::to_string(d) + gold + ".png",
                            DrawDigit(FaceDir, std::to_string(d), d == 1 ? kOneWidth : kDigitWidth, vip)});
        List.push_back(
            {digits + "CashDigitDollar" + gold + ".png", DrawDigit(FaceDir, "$", kDollarWidth, vip)});
        List.push_back({digits + "CashDigitEuro" + gold + ".png", DrawDigit(FaceDir, "E", kDigitWidth, vip)});
        List.push_back({digits + "CashDigitPlus" + gold + ".png", DrawDigit(FaceDir, "+", kPlusWidth, vip)});
    }
    const std::string effects = "Data/Pictures/Effects/";
    List.push_back({effects + "GoalBanner.png", DrawBanner(FaceDir, "Goal!", kPaleGold)});
    List.push_back({effects + "ExGoalBanner.png", DrawBanner(FaceDir, "Extra goal!", kRose)});
    List.push_back({effects + "UltimateGoalBanner.png", DrawBanner(FaceDir, "Stage!", kBlush)});
    // The combos' banners ("efCombo2.xml", "efCombo3.xml").
    List.push_back({effects + "Combo2Banner.png", DrawBanner(FaceDir, "Double!", kBlush)});
    List.push_back({effects + "Combo3Banner.png", DrawBanner(FaceDir, "Triple!", kPaleGold)});
    // The day's end: the closed sign ("efClosed.xml"), the expert's diploma and its flash.
    List.push_back({effects + "ClosedBanner.png", DrawBanner(FaceDir, "Closed", kRose)});
    List.push_back({effects + "DiplomaBanner.png", DrawBanner(FaceDir, "Expert!", kPaleGold)});
    List.push_back({effects + "VipFlash.png", DrawSparkle()});
    List.push_back({effects + "PanelStar.png", DrawPanelStar()});
    List.push_back({effects + "MoneyDot.png", TCanvas(1, 1)});
    List.push_back({effects + "CouponNew.png", DrawCoupon(FaceDir)});
    List.push_back({effects + "CouponHint.png", DrawCouponHint()});
    const TCanvas sparkle = DrawSparkle();
    List.push_back({effects + "NewStation.png", sparkle});
    List.push_back({effects + "NewStationSparkle.png", sparkle});
    List.push_back({effects + "WindowGlint.png", DrawGlint()});
}

}  // namespace zel::contentgen
