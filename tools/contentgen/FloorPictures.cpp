// The shop floor: the stations (the zones' pictures) and the decorations that the episode files
// name, each drawn by a painter parameterised by its kind and its name.
#include <cstdint>
#include <string>

#include "platform/AsciiCase.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

enum class TFloorKind : std::uint8_t { Station, Decoration };

// A station is a counter with a top and a front panel; a decoration a pot with a round shrub. The
// name chooses the shade, so that two pictures of a shop differ. An opaque piece (a JPEG) stands
// on the shop's floor colour.
TCanvas DrawFloorPiece(TFloorKind Kind, const std::string& Name, bool Opaque) {
    const TRgb ground = Mix(kCream, kInk, 0.15);
    const std::uint8_t alpha = Opaque ? 255 : 0;
    const std::uint32_t n = TextNumber(Name);
    const TRgb wood = Mix({150, 96, 60}, kRose, (n % 5) * 0.12);
    if (Kind == TFloorKind::Station) {
        TCanvas c(120, 100, ground, alpha);
        c.Draw(RoundRect(4, 30, 112, 66, 6), VerticalGradient(30, 96, wood, Mix(wood, kInk, 0.4)));
        c.Draw(RoundRect(0, 22, 120, 14, 4), Mix(wood, kCream, 0.5));
        c.Draw(RoundRect(20, 46, 80, 34, 4), Mix(wood, kGold, 0.35), 160);
        return c;
    }
    TCanvas c(80, 100, ground, alpha);
    const TRgb leaves = Mix({60, 130, 70}, {120, 160, 60}, (n % 7) / 7.0);
    c.Draw(Disc(40, 38, 30), leaves);
    c.Draw(Disc(30, 30, 12), Mix(leaves, kWhite, 0.2), 150);
    c.Draw(Polygon({{22, 64}, {58, 64}, {52, 98}, {28, 98}}), Mix(kPlum, kRose, (n % 3) * 0.3));
    return c;
}

}  // namespace

void AddFloorPictures(std::vector<TGamePicture>& List, const TSceneNames& Scenes) {
    const std::string shop = "Data/Pictures/Shop/";
    const std::pair<const std::vector<std::string>*, TFloorKind> groups[]{
        {&Scenes.Stations, TFloorKind::Station}, {&Scenes.Decorations, TFloorKind::Decoration}};
    for (const auto& [names, kind] : groups)
        for (const std::string& name : *names) {
            const bool opaque = AsciiLowerCase(name).ends_with(".jpg");
            List.push_back({shop + name, DrawFloorPiece(kind, name, opaque)});
        }
}

}  // namespace zel::contentgen
