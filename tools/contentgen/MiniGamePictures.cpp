// The mini-games' pictures: every name a mini-game file of the levels folder lists (its background,
// its pictures' files and its goals' icons), drawn at the size its scene lays it out for.
#include <map>
#include <string>
#include <string_view>

#include "core/ZelParser.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "tools/contentgen/GamePalette.h"
#include "tools/contentgen/GamePictures.h"

namespace zel::contentgen {

namespace {

// Width and Height are in pixels. Colour is the base tone: the wallpaper's ground in a room, the
// main colour of an object, whose darker and lighter parts are mixed from it.
struct TMiniGamePicture {
    std::int32_t Width, Height;
    TRgb Colour;
};

// The sizes of the scenes' pictures; a name the table lacks is drawn 40 × 40.
const std::map<std::string, TMiniGamePicture, std::less<>>& Sizes() {
    // Built on the first call and never changed after, so the reference and the iterators found
    // through it stay valid.
    static const std::map<std::string, TMiniGamePicture, std::less<>> kSizes{
        {"MG01_Back.jpg", {800, 635, kCream}},        {"MG01_Shelf.png", {300, 40, {150, 100, 60}}},
        {"MG01_Hat1.png", {60, 40, kRose}},           {"MG01_Hat2.png", {60, 40, kPlum}},
        {"MG01_Hat3.png", {90, 40, kGold}},           {"MG01_Flower.png", {40, 60, {220, 60, 90}}},
        {"MG01_Vase.png", {60, 80, {90, 140, 170}}},  {"MG01_Key.png", {40, 20, kGold}},
        {"MG01_Chest.png", {100, 70, {130, 80, 50}}}, {"MG01_ChestOpen.png", {100, 90, {130, 80, 50}}},
        {"MG01_Lamp.png", {50, 90, kPaleGold}},       {"MG01_Curtain.png", {800, 40, kPlum}},
        {"MG01_IconHat.png", {24, 24, kRose}},        {"MG01_IconFlower.png", {24, 36, {220, 60, 90}}},
        {"MG01_IconKey.png", {48, 48, kGold}},
    };
    return kSizes;
}

// The case counts: "hat" does not match "Hat".
bool Has(std::string_view Name, std::string_view Part) { return Name.find(Part) != std::string_view::npos; }

// The room: striped wallpaper over a wooden floor.
TCanvas DrawRoom(const TMiniGamePicture& P) {
    // Opaque from the start, unlike the objects' canvases, so the wallpaper's ground shows between
    // the stripes.
    TCanvas c(P.Width, P.Height, P.Colour, 255);
    for (int x = 0; x < P.Width; x += 50)
        c.Draw(RoundRect(x, 0, 24, P.Height * 0.7, 0), Mix(P.Colour, kBlush, 0.6));
    // For a height of 635 the floor begins at 444.5; the row it shares with the wallpaper blends
    // both and stays opaque.
    c.Draw(RoundRect(0, P.Height * 0.7, P.Width, P.Height * 0.3, 0),
           VerticalGradient(P.Height * 0.7, P.Height, {170, 120, 80}, {110, 70, 45}));
    return c;
}

// An object of the scene, its outline by its name.
TCanvas DrawObject(const std::string& Name, const TMiniGamePicture& P) {
    const double w = P.Width, h = P.Height;
    TCanvas c(P.Width, P.Height);
    const TRgb dark = Mix(P.Colour, kInk, 0.45);
    // The first part that matches decides, so an icon such as "MG01_IconHat.png" gets the outline
    // of its object at its own size. Within a branch later shapes cover earlier ones: here the
    // brim, then the crown, then the band.
    if (Has(Name, "Hat")) {
        c.Draw(Ellipse(w / 2, h * 0.78, w / 2 - 1, h * 0.2), dark);
        c.Draw(Ellipse(w / 2, h * 0.5, w * 0.28, h * 0.42), P.Colour);
        c.Draw(RoundRect(w * 0.22, h * 0.58, w * 0.56, h * 0.1, 1), kCream);
    } else if (Has(Name, "Flower")) {
        c.Draw(Stroke({w / 2, h * 0.35}, {w / 2, h - 1}, 3), {60, 140, 60});
        // Five petals 72 degrees apart. Both offsets are taken from the width, so the ring stays
        // round in a tall picture: at 40 x 60 its radius is 8.8 and a petal's is 6.4.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * std::numbers::pi / 5;
            c.Draw(Disc(w / 2 + std::cos(a) * w * 0.22, h * 0.3 + std::sin(a) * w * 0.22, w * 0.16),
                   P.Colour);
        }
        c.Draw(Disc(w / 2, h * 0.3, w * 0.12), kPaleGold);
    } else if (Has(Name, "Key")) {
        // The bow is measured by the height alone, which keeps it round: at 40 x 20 it is centred
        // on (10, 10) with radii 4 and 9.
        c.Draw(Ring(h * 0.5, h * 0.5, h * 0.2, h * 0.45), P.Colour);
        c.Draw(RoundRect(h * 0.9, h * 0.4, w - h, h * 0.2, 1), P.Colour);
        c.Draw(RoundRect(w * 0.8, h * 0.5, w * 0.08, h * 0.35, 0), P.Colour);
    } else if (Has(Name, "Vase")) {
        c.Draw(Ellipse(w / 2, h * 0.6, w / 2 - 1, h * 0.38), P.Colour);
        c.Draw(RoundRect(w * 0.3, 1, w * 0.4, h * 0.3, 3), Mix(P.Colour, kWhite, 0.2));
    } else if (Has(Name, "Lamp")) {
        c.Draw(Polygon({{w * 0.15, h * 0.35}, {w * 0.85, h * 0.35}, {w * 0.65, 1}, {w * 0.35, 1}}), P.Colour);
        c.Draw(RoundRect(w * 0.45, h * 0.35, w * 0.1, h * 0.55, 1), dark);
        c.Draw(RoundRect(w * 0.2, h * 0.88, w * 0.6, h * 0.12, 2), dark);
    } else if (Has(Name, "Curtain")) {
        // Centred on the top edge, so just the lower halves show, as scallops. A half-width of 22
        // at a step of 40 makes neighbours overlap by 4 pixels; x = 0, 80, 160 are dark, those
        // between take the base colour.
        for (int x = 0; x < P.Width; x += 40) c.Draw(Ellipse(x + 20, 0, 22, h), x % 80 ? P.Colour : dark);
    } else if (Has(Name, "ChestOpen")) {
        // This branch must come before the last one, whose test for "Chest" would match
        // "ChestOpen" too and draw it shut.
        c.Draw(RoundRect(0, h * 0.22, w, h * 0.78, 4), P.Colour);
        c.Draw(RoundRect(2, 0, w - 4, h * 0.22, 3), dark);
        c.Draw(RoundRect(w * 0.1, h * 0.3, w * 0.8, h * 0.15, 2), kPaleGold);
    } else {
        // The plain box serves the shelf, the closed chest and names that match nothing above; the
        // chest alone gets a lock.
        c.Draw(RoundRect(0, 0, w, h, std::min(w, h) * 0.15), P.Colour);
        c.Draw(RoundRect(2, 2, w - 4, h * 0.2, 2), Mix(P.Colour, kWhite, 0.25));
        if (Has(Name, "Chest")) c.Draw(RoundRect(w * 0.44, h * 0.35, w * 0.12, h * 0.2, 1), kGold);
    }
    return c;
}

// Tag may be null, so callers can pass the result of FindTag unchecked. A missing or empty
// attribute adds nothing; a repeated name is kept each time.
void AddName(std::vector<std::string>& Names, const TZelXMLTag* Tag, std::string_view Attribute) {
    const TZelParserAttribute* a = Tag ? Tag->FindAttribute(Attribute) : nullptr;
    if (a && !a->Value().empty()) Names.push_back(a->Value());
}

// The picture names of one mini-game file: a file of the levels folder whose root has "Start".
std::vector<std::string> MiniGameNames(const std::string& Path) {
    std::vector<std::string> names;
    TZelParser doc;
    doc.LoadFromFile(Path);
    const TZelXMLTag* root = doc.FirstElement();
    const TZelXMLTag* start = root ? root->FindTag("Start") : nullptr;
    // A document without a root or a "Start" tag gives an empty list, which is how other XML files
    // in the folder drop out.
    if (!start) return names;
    AddName(names, start->FindTag("Params"), "BackGround");
    for (const char* list : {"Pictures", "Goals"})
        if (const TZelXMLTag* tag = start->FindTag(list))
            for (int i = 0; i < tag->TagCount(); ++i)
                for (const char* attribute : {"FileName", "Picture", "FlyPicture", "DrawOnPanelPicture"})
                    AddName(names, tag->GetTag(i), attribute);
    return names;
}

}  // namespace

void AddMiniGamePictures(std::vector<TGamePicture>& List, const std::string& DataDir) {
    const std::string folder = DataDir + "/XMLS_Levels/";
    // With an empty DataDir the path would become "/XMLS_Levels/", at the root of the file system.
    if (DataDir.empty() || !DirectoryExists(folder)) return;
    for (const TFolderEntry& entry : ListFolder(folder)) {
        const std::string lower = AsciiLowerCase(entry.Name);
        // Compared in lower case, so "Scene1.XML" is skipped as well; the file is still opened by
        // the spelling the folder gives.
        if (entry.Kind != TEntryKind::File || lower.starts_with("scene") || !lower.ends_with(".xml"))
            continue;
        for (const std::string& name : MiniGameNames(folder + entry.Name)) {
            // The lookup is exact, case included: a name spelt otherwise than in the table becomes
            // a grey 40 x 40 picture.
            const auto size = Sizes().find(name);
            const TMiniGamePicture picture =
                size == Sizes().end() ? TMiniGamePicture{40, 40, kGrey} : size->second;
            // The extension picks the painter: any .jpg becomes an opaque room, even one the table
            // lacks, and everything else an object on a transparent ground.
            const bool backdrop = AsciiLowerCase(name).ends_with(".jpg");
            List.push_back({"Data/Pictures/MiniGames/" + name,
                            backdrop ? DrawRoom(picture) : DrawObject(name, picture)});
        }
    }
}

}  // namespace zel::contentgen
