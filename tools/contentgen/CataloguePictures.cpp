// The costume catalogue's pictures and the trophy cups, by the names "Kostums.xml" and "Cups.xml"
// give: each item kind has its size and its shape, the colour chosen by the name; and the floor
// marks of a level's start.
#include <cstdint>
#include <string>

#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

struct TItemShape {
    std::int32_t Width;
    std::int32_t Height;
};

// The size of an item kind's pictures: outfit parts, hats, footwear, glasses, gloves, bags,
// jewellery; 0, the silhouettes and hands, by name.
TItemShape ShapeOf(std::int32_t Kind, const std::string& Name) {
    switch (Kind) {
        case 1:
            return {121, 91};
        case 2:
            return {80, 60};
        case 3:
            return {70, 40};
        case 5:
            return {60, 24};
        case 6:
            return {44, 40};
        case 7:
            return {70, 64};
        case 8:
            return {50, 30};
        default:
            break;
    }
    return Name.find("Hand") != std::string::npos ? TItemShape{60, 80} : TItemShape{150, 400};
}

TCanvas DrawItem(std::int32_t Kind, const std::string& Name) {
    static constexpr TRgb kRange[]{kPlum, kRose, {64, 112, 170}, {60, 140, 110}, {200, 110, 50}};
    const TItemShape shape = ShapeOf(Kind, Name);
    TCanvas c(shape.Width, shape.Height);
    const double w = shape.Width, h = shape.Height;
    const TRgb colour = Kind == 0 ? Mix(kInk, kWhite, 0.7) : kRange[TextNumber(Name) % std::size(kRange)];
    if (Kind == 0) {
        c.Draw(Ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2), colour, 160);
    } else {
        c.Draw(Polygon({{w * 0.2, 2}, {w * 0.8, 2}, {w - 2, h - 2}, {2, h - 2}}),
               VerticalGradient(0, h, Mix(colour, kWhite, 0.3), colour));
    }
    return c;
}

// A cup of 120 x 160: a gold bowl on a stem and a base, its shine by the name.
TCanvas DrawCup(const std::string& Name) {
    TCanvas c(120, 160);
    const TRgb gold = Mix(kPaleGold, kRose, 0.05 * (TextNumber(Name) % 5));
    c.Draw(Polygon({{20, 20}, {100, 20}, {80, 90}, {40, 90}}),
           VerticalGradient(20, 90, Mix(gold, kWhite, 0.4), gold));
    c.Draw(Stroke({60, 90}, {60, 130}, 10), gold);
    c.Draw(Polygon({{30, 130}, {90, 130}, {96, 150}, {24, 150}}), Mix(gold, kInk, 0.2));
    return c;
}

// The marks on the shop floor where the staff stand.
TCanvas DrawFloorMarks() {
    TCanvas c(200, 40);
    for (int i = 0; i < 4; ++i) c.Draw(Ellipse(25 + i * 50, 20, 20, 8), kWhite, 90);
    return c;
}

}  // namespace

void AddCataloguePictures(std::vector<TGamePicture>& List, const TCatalogueNames& Names) {
    const std::string kostums = "Data/Pictures/Kostums/";
    for (const auto& [kind, name] : Names.Items) List.push_back({kostums + name, DrawItem(kind, name)});
    for (const std::string& cup : Names.Cups) List.push_back({"Data/Pictures/Awards/" + cup, DrawCup(cup)});
    List.push_back({"Data/Pictures/Floor/PreRazmetka.png", DrawFloorMarks()});
}

}  // namespace zel::contentgen
