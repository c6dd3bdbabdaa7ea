#include "tools/contentgen/DataNames.h"

#include <algorithm>

#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/ZelFiles.h"

namespace zel::contentgen {

namespace {

// The document's first element; none for a file that is missing or holds none.
const TZelXMLTag* RootOf(TZelParser& Doc, const std::string& Path) {
    if (!FileExists(Path)) return nullptr;
    Doc.LoadFromFile(Path);
    return Doc.FirstElement();
}

std::string AttributeOf(const TZelXMLTag& Tag, std::string_view Name) {
    const TZelParserAttribute* a = Tag.FindAttribute(Name);
    return a ? a->Value() : std::string();
}

void AddName(std::vector<std::string>& Names, const std::string& Name) {
    if (!Name.empty() && std::find(Names.begin(), Names.end(), Name) == Names.end()) Names.push_back(Name);
}

// The names of a ";"-separated list, with or without a last ";".
void AddList(std::vector<std::string>& Names, const std::string& List) {
    for (const std::string& name : SplitString(List, ';', false)) AddName(Names, name);
}

std::int32_t FrameCount(const TZelXMLTag& Anime, std::string_view Name, std::int32_t Default) {
    const std::optional<std::int32_t> n = ParseInt32(AttributeOf(Anime, Name));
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
        type.Base = type.ID == "CharladyO" || type.ID == "CharladyOO" ? "Charlady" : type.ID;
        const std::string bpic = AttributeOf(*element, "BPic");
        AddName(type.Pictures, (bpic.empty() ? type.ID : bpic) + ".png");
        AddName(type.Pictures, type.Base + ".png");
        if (const TZelXMLTag* anime = element->FindTagDeep("Anime")) {
            type.FramesUp = FrameCount(*anime, "LengthAnime_U", 7);
            type.FramesRight = FrameCount(*anime, "LengthAnime_R", 8);
            type.FramesDown = FrameCount(*anime, "LengthAnime_D", 8);
        }
        for (const char* tag : {"Emotions", "EmotionsBig", "EmotionsBig_O"})
            if (const TZelXMLTag* emotions = element->FindTagDeep(tag))
                for (const char* e : {"E1", "E2", "E3"})
                    AddName(std::string_view(tag) == "Emotions" ? type.Emotions : type.BigEmotions,
                            AttributeOf(*emotions, e));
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
    for (const auto& [suffix, frames] : walks)
        for (std::int32_t k = 1; k <= frames; ++k) names.push_back(Type.Base + suffix + IntToStr(k) + ".png");
    return names;
}

TCatalogueNames ReadCatalogueNames(const std::string& KostumsPath, const std::string& CupsPath) {
    TCatalogueNames names;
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
        for (const char* a : {"SiluetM", "SiluetW", "SiluetHandM", "SiluetHandW"})
            add(0, AttributeOf(*root, a));
        add(0, "HandG_W.png;HandG_M.png");
        for (const auto& item : root->Tags()) {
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

TSceneNames ReadSceneNames(const std::vector<std::string>& Paths) {
    TSceneNames names;
    for (const std::string& path : Paths) {
        TZelParser doc;
        const TZelXMLTag* root = RootOf(doc, path);
        if (!root) continue;
        if (const TZelXMLTag* zones = root->FindTag("Zones"))
            for (const auto& zone : zones->Tags())
                for (const char* a : {"Picture", "Picture2", "PictureZonaFill", "PictureAfterPers",
                                      "PictureZonaFill2", "PictureFrame", "PictureHlamM"})
                    AddName(names.Stations, AttributeOf(*zone, a));
        if (const TZelXMLTag* pictures = root->FindTag("Pictures"))
            for (const auto& picture : pictures->Tags())
                AddName(names.Decorations, AttributeOf(*picture, "FileName"));
    }
    return names;
}

}  // namespace zel::contentgen
