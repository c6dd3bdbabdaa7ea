/*
 * Turns XML data files into lists of picture names for the generator's painters. Each reader loads
 * its file into a local parser, walks the elements below the root and passes the attribute texts
 * it finds to helpers that drop empty and repeated names. An absent attribute therefore needs no
 * test at the place where it is read. The first mention of a name wins, so the order in which a
 * reader visits attributes decides which kind or part a shared name keeps.
 */
#include "tools/contentgen/DataNames.h"

#include <algorithm>

#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel::contentgen {

namespace {

// The document's first element; none for a file that is missing or holds none.
const TZelXMLTag* RootOf(TZelParser& Doc, const std::string& Path) {
    // Null here lets the readers treat a missing file and one without a root alike.
    if (!FileExists(Path)) return nullptr;
    Doc.LoadFromFile(Path);
    // The element belongs to Doc, so the caller must keep its parser alive for as long as it walks
    // the tags.
    return Doc.FirstElement();
}

std::string AttributeOf(const TZelXMLTag& Tag, std::string_view Name) {
    const TZelParserAttribute* a = Tag.FindAttribute(Name);
    return a ? a->Value() : std::string();
}

// The linear search keeps the names in the order first met, which a sorted set would lose.
void AddName(std::vector<std::string>& Names, const std::string& Name) {
    if (!Name.empty() && std::find(Names.begin(), Names.end(), Name) == Names.end()) Names.push_back(Name);
}

// The names of a ";"-separated list, with or without a last ";".
void AddList(std::vector<std::string>& Names, const std::string& List) {
    // AddName drops empty pieces, so "a.png;;b.png;" adds two names.
    for (const std::string& name : SplitString(List, ';', false)) AddName(Names, name);
}

std::int32_t FrameCount(const TZelXMLTag& Anime, std::string_view Name, std::int32_t Default) {
    const std::optional<std::int32_t> n = ParseInt32(AttributeOf(Anime, Name));
    // Zero is a valid count and gives a direction without frames; a negative number or unreadable
    // text falls back to Default.
    return n && *n >= 0 ? *n : Default;
}

}  // namespace

std::vector<TPersonTypeNames> ReadPersonTypes(const std::string& Path) {
    TZelParser doc;
    const TZelXMLTag* root = RootOf(doc, Path);
    std::vector<TPersonTypeNames> types;
    if (!root) return types;
    for (const auto& element : root->Tags()) {
        TPersonTypeNames type;
        type.ID = AttributeOf(*element, "ID");
        // The upgrades keep their own ID but share the frames of one base: "CharladyOO" walks with
        // "Charlady_R1.png" and so on.
        type.Base = type.ID == "CharladyO" || type.ID == "CharladyOO" ? "Charlady" : type.ID;
        const std::string bpic = AttributeOf(*element, "BPic");
        // "BPic" is written without its extension. With no "BPic", "CharladyO" gets
        // "CharladyO.png" and then "Charlady.png"; where ID and Base agree, the two names fall
        // together and one is kept.
        AddName(type.Pictures, (bpic.empty() ? type.ID : bpic) + ".png");
        AddName(type.Pictures, type.Base + ".png");
        // Without an "Anime" tag the struct's initial counts stand. They equal the defaults passed
        // here, so change both together.
        if (const TZelXMLTag* anime = element->FindTagDeep("Anime")) {
            type.FramesUp = FrameCount(*anime, "LengthAnime_U", 7);
            type.FramesRight = FrameCount(*anime, "LengthAnime_R", 8);
            type.FramesDown = FrameCount(*anime, "LengthAnime_D", 8);
        }
        // The tag is compared as a string_view, because comparing two char pointers would compare
        // addresses and not text.
        for (const char* tag : {"Emotions", "EmotionsBig", "EmotionsBig_O"})
            if (const TZelXMLTag* emotions = element->FindTagDeep(tag))
                for (const char* e : {"E1", "E2", "E3"})
                    AddName(std::string_view(tag) == "Emotions" ? type.Emotions : type.BigEmotions,
                            AttributeOf(*emotions, e));
        // A pose's "Pictures" attribute is a list to be split, while "Face" is taken as one name.
        if (const TZelXMLTag* pictures = element->FindTagDeep("Pictures")) {
            AddName(type.Faces, AttributeOf(*pictures, "Face"));
            for (const auto& pose : pictures->Tags()) AddList(type.Pictures, AttributeOf(*pose, "Pictures"));
        }
        if (const TZelXMLTag* actions = element->FindTagDeep("Actions"))
            for (const auto& action : actions->Tags())
                AddName(type.Pictures, AttributeOf(*action, "FileName"));
        types.push_back(std::move(type));
    }
    return types;
}

std::vector<std::string> WalkFrameNames(const TPersonTypeNames& Type) {
    std::vector<std::string> names;
    const std::pair<const char*, std::int32_t> walks[]{
        {"_R", Type.FramesRight}, {"_D", Type.FramesDown}, {"_U", Type.FramesUp}};
    // Frames count from 1, so the default counts 8, 8 and 7 give 23 names, from "_R1" to "_U7".
    for (const auto& [suffix, frames] : walks)
        for (std::int32_t k = 1; k <= frames; ++k) names.push_back(Type.Base + suffix + IntToStr(k) + ".png");
    return names;
}

TCatalogueNames ReadCatalogueNames(const std::string& KostumsPath, const std::string& CupsPath) {
    TCatalogueNames names;
    // Names are unique across all kinds, not within one: a picture shared by two items keeps the
    // kind of the first.
    const auto add = [&](std::int32_t Kind, const std::string& List) {
        std::vector<std::string> parts;
        AddList(parts, List);
        for (const std::string& name : parts)
            if (std::find_if(names.Items.begin(), names.Items.end(),
                             [&](const auto& Item) { return Item.second == name; }) == names.Items.end())
                names.Items.emplace_back(Kind, name);
    };
    TZelParser kostums;
    if (const TZelXMLTag* root = RootOf(kostums, KostumsPath)) {
        // The root's names go in before the items', so one that an item repeats stays kind 0.
        for (const char* a : {"SiluetM", "SiluetW", "SiluetHandM", "SiluetHandW"})
            add(0, AttributeOf(*root, a));
        add(0, "HandG_W.png;HandG_M.png");
        for (const auto& item : root->Tags()) {
            // An item whose "Type" is no number falls into kind 0, together with the root's
            // pictures.
            const std::int32_t kind = ParseInt32(AttributeOf(*item, "Type")).value_or(0);
            for (const char* tag : {"Pictures", "PicturesSmall"})
                if (const TZelXMLTag* pictures = item->FindTagDeep(tag))
                    for (const auto& part : pictures->Tags()) {
                        add(kind, AttributeOf(*part, "Pict"));
                        add(kind, AttributeOf(*part, "Pict2"));
                    }
        }
    }
    TZelParser cups;
    if (const TZelXMLTag* root = RootOf(cups, CupsPath))
        for (const auto& cup : root->Tags()) AddName(names.Cups, AttributeOf(*cup, "Picture"));
    return names;
}

namespace {

// The frames of the door by episode: the episodes whose door opens as a row of frames.
constexpr std::pair<std::int32_t, std::int32_t> kDoorFrames[]{{1, 4}, {2, 4}, {3, 5}, {6, 3}};

// The episode number of a path ending in "Scene<N>.xml"; 0 for another name.
std::int32_t EpisodeOf(const std::string& Path) {
    const std::size_t slash = Path.find_last_of("/\\");
    const std::string name = AsciiLowerCase(slash == std::string::npos ? Path : Path.substr(slash + 1));
    if (!name.starts_with("scene") || !name.ends_with(".xml")) return 0;
    // Cuts off the 5 letters of "scene" and the 4 of ".xml": "scene12.xml" has 11 characters,
    // which leaves 2 from position 5, "12". The two tests above guarantee at least 9 characters,
    // so the subtraction can't wrap.
    return ParseInt32(name.substr(5, name.size() - 9)).value_or(0);
}

// A repeated name keeps the part, zone type and frame numbers it first came with, and so its
// painter and size.
void AddScenePicture(TSceneNames& Names, TScenePicture Picture) {
    if (Picture.Name.empty()) return;
    for (const TScenePicture& picture : Names.Pictures)
        if (picture.Name == Picture.Name) return;
    Names.Pictures.push_back(std::move(Picture));
}
void AddScenePicture(TSceneNames& Names, const std::string& Name, TScenePart Part,
                     const std::string& ZoneType = {}) {
    AddScenePicture(Names, {Name, Part, ZoneType});
}

}  // namespace

TSceneNames ReadSceneNames(const std::vector<std::string>& Paths) {
    // Shared by all the paths, so a picture used by several episodes is listed once.
    TSceneNames names;
    for (const std::string& path : Paths) {
        TZelParser doc;
        const TZelXMLTag* root = RootOf(doc, path);
        if (!root) continue;
        AddScenePicture(names, AttributeOf(*root, "BackPicture"), TScenePart::Backdrop);
        for (const char* a : {"DoorL", "DoorLClose"})
            AddScenePicture(names, AttributeOf(*root, a), TScenePart::DoorLeft);
        for (const char* a : {"DoorR", "DoorRClose"})
            AddScenePicture(names, AttributeOf(*root, a), TScenePart::DoorRight);
        // Episode 0 matches no row of kDoorFrames. "Scene3.xml" gives "Shop3_D1.png" to
        // "Shop3_D5.png"; each carries its number and the count 5, from which DrawDoorFrame works
        // out how far the wings stand apart.
        const std::int32_t episode = EpisodeOf(path);
        for (const auto& [number, frames] : kDoorFrames)
            if (number == episode)
                for (std::int32_t k = 1; k <= frames; ++k)
                    AddScenePicture(names, {"Shop" + IntToStr(episode) + "_D" + IntToStr(k) + ".png",
                                            TScenePart::DoorFrame,
                                            {},
                                            k,
                                            frames});
        if (const TZelXMLTag* zones = root->FindTag("Zones"))
            for (const auto& zone : zones->Tags()) {
                // StationSize picks the size from this text, so a picture shared by zones of
                // different types takes the first zone's size.
                const std::string type = AttributeOf(*zone, "Type");
                for (const char* a : {"Picture", "Picture2", "PictureZonaFill", "PictureAfterPers",
                                      "PictureZonaFill2", "PictureKassa", "PictureKassaFrame"})
                    AddScenePicture(names, AttributeOf(*zone, a), TScenePart::Station, type);
                // Carries the type too, so that the outline gets the same size as its station.
                AddScenePicture(names, AttributeOf(*zone, "PictureFrame"), TScenePart::StationFrame, type);
                for (const char* a : {"PictureHlamM", "PictureHlamW"})
                    AddScenePicture(names, AttributeOf(*zone, a), TScenePart::Dirt);
            }
        if (const TZelXMLTag* pictures = root->FindTag("Pictures"))
            for (const auto& picture : pictures->Tags())
                AddScenePicture(names, AttributeOf(*picture, "FileName"), TScenePart::Decoration);
        // Read after "Pictures", so a file named in both places stays a Decoration of 80 x 100
        // instead of a VitrineItem of 100 x 120.
        if (const TZelXMLTag* vitrine = root->FindTag("Vitrine")) {
            AddScenePicture(names, AttributeOf(*vitrine, "Picture"), TScenePart::Backdrop);
            if (const TZelXMLTag* items = vitrine->FindTag("Upgrades"))
                for (const auto& item : items->Tags())
                    for (const char* a : {"Picture", "InShop"})
                        AddScenePicture(names, AttributeOf(*item, a), TScenePart::VitrineItem);
        }
    }
    return names;
}

}  // namespace zel::contentgen
