// The pictures a working day loads at its start: the panel's clock, star bar and hearts, the
// money digits, the queue marks, the wish pictograms and the before-level window's group
// pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/contentgen/CanvasText.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

constexpr TRgb kHeartRed{214, 40, 64};
constexpr TRgb kVipGold{236, 190, 60};

// A heart of 24 x 24: full red, empty grey, half red on the left.
TCanvas DrawHeart(TRgb Left, TRgb Right) {
    TCanvas c(24, 24);
    const auto heart = [](double px, double py) {
        return Disc(7, 8, 6)(px, py) || Disc(17, 8, 6)(px, py) ||
               Polygon({{1.5, 10}, {22.5, 10}, {12, 22}})(px, py);
    };
    c.Draw([&](double px, double py) { return px < 12 && heart(px, py); }, Left);
    c.Draw([&](double px, double py) { return px >= 12 && heart(px, py); }, Right);
    return c;
}

TCanvas DrawBigPlus() {
    TCanvas c(24, 24);
    c.Draw(RoundRect(9, 2, 6, 20, 2), kHeartRed);
    c.Draw(RoundRect(2, 9, 20, 6, 2), kHeartRed);
    return c;
}

// The clock of the panel at hour N of twelve: a face with one hand.
TCanvas DrawClock(std::int32_t N) {
    TCanvas c(48, 48);
    c.Draw(Disc(24, 24, 22), kGold);
    c.Draw(Disc(24, 24, 19), kCream);
    const double angle = N * 3.14159265358979 / 6;
    c.Draw(Stroke({24, 24}, {24 + 15 * std::sin(angle), 24 - 15 * std::cos(angle)}, 3), kPlum);
    c.Draw(Disc(24, 24, 2.5), kDeepPlum);
    return c;
}

// The full star bar, 158 x 31, gold (the ultimate mode's rose).
TCanvas DrawStarBar(TRgb Colour) {
    TCanvas c(158, 31);
    c.Draw(RoundRect(0, 4, 158, 23, 10), VerticalGradient(4, 27, Mix(Colour, kWhite, 0.5), Colour));
    return c;
}

TCanvas DrawStar(std::int32_t Size, TRgb Colour) {
    TCanvas c(Size, Size);
    c.Draw(Star(Size / 2.0, Size / 2.0, 0.48 * Size, 0.2 / 0.48), Colour);
    return c;
}

// A round pictogram with a letter, for the wishes and the marks over the customers.
TCanvas DrawPictogram(const std::string& FaceDir, const std::string& Letter, TRgb Colour, std::int32_t Size) {
    TCanvas c(Size, Size);
    c.Draw(Disc(Size / 2.0, Size / 2.0, Size / 2.0 - 1), kWhite);
    c.Draw(Ring(Size / 2.0, Size / 2.0, Size / 2.0 - 3, Size / 2.0 - 1), Colour);
    DrawTextCentred(c, {FaceDir + "/DejaVuSans-Bold.ttf", Size * 5 / 8, Colour}, Letter, Size / 2.0,
                    Size / 6);
    return c;
}

// The group pictures of the before-level window: a framed card with the station kind's letter.
TCanvas DrawGroupCard(const std::string& FaceDir, const std::string& Letter, TRgb Colour) {
    TCanvas c(80, 80);
    c.Draw(RoundRect(0, 0, 80, 80, 12), kGold);
    c.Draw(RoundRect(4, 4, 72, 72, 10), Mix(Colour, kWhite, 0.55));
    DrawTextCentred(c, {FaceDir + "/DejaVuSerif-Bold.ttf", 44, kDeepPlum}, Letter, 40, 16);
    return c;
}

}  // namespace

void AddDayPictures(std::vector<TGamePicture>& List, const std::string& FaceDir) {
    const std::string ui = "Data/Pictures/Interface/";
    const auto add = [&List](std::string Path, TCanvas Canvas) {
        List.push_back({std::move(Path), std::move(Canvas)});
    };
    // The panel.
    for (std::int32_t n = 1; n <= 12; ++n) add(ui + "Clock" + std::to_string(n) + ".png", DrawClock(n));
    add(ui + "Panel_Top_Full.png", DrawStarBar(kGold));
    add(ui + "Panel2_Top_Full.png", DrawStarBar(kRose));
    add(ui + "Panel_star5.png", DrawStar(28, kPaleGold));
    add(ui + "HeartFull.png", DrawHeart(kHeartRed, kHeartRed));
    add(ui + "HeartEmpty.png", DrawHeart(kGrey, kGrey));
    add(ui + "HeartHalf.png", DrawHeart(kHeartRed, kGrey));
    add(ui + "HeartBigPlus.png", DrawBigPlus());
    // The money pop-ups' pieces are the revenue's pictures (RevenuePictures.cpp).
    // The queue's marks (the numbered checks over the stations are the workers' pictures).
    add(ui + "PodstilTop.png", DrawStarBar(kBlush));
    add(ui + "PodstilAll.png", DrawPictogram(FaceDir, ".", kRose, 24));
    add(ui + "PodstilBottom.png", DrawStarBar(kRose));
    add(ui + "VIPCheck.png", DrawStar(28, kVipGold));
    add(ui + "SmallVIPCheck.png", DrawStar(18, kVipGold));
    add(ui + "ManM.png", DrawPictogram(FaceDir, "M", kPlum, 30));
    add(ui + "ManW.png", DrawPictogram(FaceDir, "W", kRose, 30));
    add(ui + "Select_Oblako.png", DrawPictogram(FaceDir, "?", kPlum, 64));
    for (const char* tab : {"Wear", "Hat", "Foot"})
        add(ui + "WindowSelectFoot_" + tab + ".png",
            DrawPictogram(FaceDir, std::string(1, tab[0]), kGold, 40));
    // The wish pictograms over the customers.
    struct TWish {
        const char* Name;
        const char* Letter;
    };
    constexpr std::array<TWish, 21> kWishes{{
        {"Pic_cleaning", "C"},
        {"Pic_boots_man", "B"},
        {"Pic_boots_woman", "B"},
        {"Pic_clothes_man", "D"},
        {"Pic_clothes_woman", "D"},
        {"Pic_hat_man", "H"},
        {"Pic_hat_woman", "H"},
        {"Pic_glasses", "G"},
        {"Pic_glove", "L"},
        {"Pic_baks", "$"},
        {"Pic_time", "T"},
        {"Shop_Discount5%", "%"},
        {"Shop_Discount5%Stock", "%"},
        {"Pic_anyplace", "*"},
        {"Pic_access_man", "A"},
        {"Pic_access_woman", "A"},
        {"Pic_bag_man", "S"},
        {"Pic_bag_woman", "S"},
        {"Pic_hand_man", "J"},
        {"Pic_hand_woman", "J"},
        {"i_icon", "i"},
    }};
    // The pictograms that effect files name lie in the effects' folder, where effects look.
    const std::string effects = "Data/Pictures/Effects/";
    const auto folderOf = [&](std::string_view Name) {
        return Name == "Pic_cleaning" || Name == "i_icon" || Name == "Pic_baks" ? effects : ui;
    };
    for (const TWish& wish : kWishes)
        add(folderOf(wish.Name) + wish.Name + ".png",
            DrawPictogram(FaceDir, wish.Letter,
                          std::string(wish.Name).find("woman") != std::string::npos ? kRose : kPlum, 32));
    // The before-level window's group pictures.
    struct TGroup {
        const char* Name;
        const char* Letter;
        TRgb Colour;
    };
    const std::array<TGroup, 7> groups{{{"clothes", "D", kRose},
                                        {"biju", "J", kGold},
                                        {"hat", "H", kPlum},
                                        {"glasses", "G", kBlush},
                                        {"bag", "S", kGold},
                                        {"boots", "B", kPlum},
                                        {"glove", "L", kRose}}};
    for (const TGroup& group : groups)
        add(ui + "Instr_Zona_" + group.Name + ".png", DrawGroupCard(FaceDir, group.Letter, group.Colour));
}

}  // namespace zel::contentgen
