// The heroine's and the cleaner's floor pieces: the numbered marks of the heroine's queue, the
// burger tray, and the pictures of the cleaning, make-up and heart effects.
#include <cstdint>
#include <string>
#include <utility>

#include "tools/contentgen/CanvasText.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

// The marks are numbered 1 to this.
constexpr std::int32_t kMarks = 15;
constexpr std::int32_t kMarkSide = 24;

// A round badge with its number: the heroine's queued job.
TCanvas DrawCheck(const std::string& FaceDir, std::int32_t Number) {
    TCanvas c(kMarkSide, kMarkSide);
    c.Draw(Disc(12, 12, 11.5), kPlum);
    c.Draw(Disc(12, 12, 9.5), kCream);
    const std::int32_t height = Number < 10 ? 16 : 13;
    DrawTextCentred(c, {FaceDir + "/DejaVuSans-Bold.ttf", height, kPlum}, std::to_string(Number), 12,
                    (kMarkSide - height) / 2);
    return c;
}

// A round tray seen from the side.
TCanvas DrawTray() {
    TCanvas c(48, 14);
    c.Draw(Ellipse(24, 7, 23, 6), Mix(kGrey, kInk, 0.3));
    c.Draw(Ellipse(24, 6, 21, 4.5), Mix(kGrey, kWhite, 0.4));
    return c;
}

// Foam bubbles over a station being cleaned, in the colour of the station's kind and the shade of
// the worker's speed.
TCanvas DrawCleaning(TRgb Colour) {
    TCanvas c(60, 60);
    const std::pair<TPoint, double> bubbles[]{
        {{20, 34}, 11}, {{38, 26}, 9}, {{34, 44}, 7}, {{14, 16}, 5}, {{46, 46}, 5}};
    for (const auto& [at, r] : bubbles) {
        c.Draw(Disc(at.X, at.Y, r), Mix(Colour, kWhite, 0.5), 170);
        c.Draw(Ring(at.X, at.Y, r - 1.5, r), Colour, 220);
        c.Draw(Disc(at.X - r * 0.35, at.Y - r * 0.35, r * 0.25), kWhite, 230);
    }
    return c;
}

// Powder sparkles of a make-up service.
TCanvas DrawMakeupSparkle() {
    TCanvas c(40, 40);
    c.Draw(Disc(20, 20, 16), kBlush, 90);
    c.Draw(Stroke({20, 4}, {20, 36}, 2.5), kWhite, 220);
    c.Draw(Stroke({4, 20}, {36, 20}, 2.5), kWhite, 220);
    c.Draw(Disc(20, 20, 5), kRose);
    return c;
}

// A red heart with a plus: a heart gained.
TCanvas DrawHeartPlus() {
    TCanvas c(32, 30);
    const TRgb red{220, 40, 60};
    c.Draw(Disc(10, 11, 8), red);
    c.Draw(Disc(22, 11, 8), red);
    c.Draw(Polygon({{2.5, 14}, {29.5, 14}, {16, 29}}), red);
    c.Draw(Stroke({16, 7}, {16, 19}, 2.5), kWhite);
    c.Draw(Stroke({10, 13}, {22, 13}, 2.5), kWhite);
    return c;
}

}  // namespace

void AddWorkerPictures(std::vector<TGamePicture>& List, const std::string& FaceDir) {
    const std::string floor = "Data/Pictures/Floor/";
    for (std::int32_t n = 1; n <= kMarks; ++n)
        List.push_back({floor + "Check" + std::to_string(n) + ".png", DrawCheck(FaceDir, n)});
    List.push_back({floor + "b_podnos.png", DrawTray()});
    // The nine cleaning effects' pictures: outfits rose, boots brown, hats blue; the faster the
    // worker, the lighter the foam.
    const std::string effects = "Data/Pictures/Effects/";
    const std::pair<const char*, TRgb> kinds[]{
        {"Outfits", kRose}, {"Boots", {150, 100, 60}}, {"Hat", {80, 130, 210}}};
    const std::pair<const char*, double> speeds[]{{"Fast", 0.45}, {"Med", 0.2}, {"Low", 0.0}};
    for (const auto& [kind, colour] : kinds)
        for (const auto& [speed, light] : speeds)
            List.push_back(
                {effects + "Cleaning" + kind + speed + ".png", DrawCleaning(Mix(colour, kWhite, light))});
    List.push_back({effects + "Makeup2.png", DrawMakeupSparkle()});
    List.push_back({effects + "CustomerHeartPlus.png", DrawHeartPlus()});
}

}  // namespace zel::contentgen
