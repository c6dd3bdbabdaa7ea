#pragma once
// Test support: the second boutique's floor with the game's own costume catalogue, its pictures
// measured as the loose installation holds them, and the choice windows' widgets on the recording
// host. A customer waits at a station for the heroine's service; Open opens the window as the
// game tick does.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/play/GameCatalogueLoad.h"
#include "game/play/choice/ChoiceOpen.h"
#include "tests/game/CarryFixture.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel::testing {

// The size a PNG file's header gives; 0 x 0 for a file that is not one.
inline TSize PngSize(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    unsigned char header[24]{};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    const auto be = [&](int At) {
        return static_cast<std::int32_t>((header[At] << 24) | (header[At + 1] << 16) | (header[At + 2] << 8) |
                                         header[At + 3]);
    };
    return {be(16), be(20)};
}

// The choice windows, their labels, frames and buttons, as the interface file names them.
inline const std::vector<std::string>& ChoiceWidgets() {
    static const std::vector<std::string> kWidgets = [] {
        std::vector<std::string> names{std::string(kBlackBar)};
        for (const char* w : {"WSelectOutfits", "WSelectHat"}) {
            const std::string window = w;
            for (const char* s :
                 {"", "_BOk", "_BChangeGame", "_LLeft1", "_LRight1", "_LDialog1", "_LPictureKostum1",
                  "_LPictureKostum2", "_LPictureKostum3", "_LPictureEmotion", "_LPictureEmotionBig",
                  "_TFBaks1", "_TFBaks2", "_TFBaks3", "_TFBaks4"})
                names.push_back(window + s);
        }
        for (const char* s : {"", "_BOk", "_BChangeGame", "_LDialog1"})
            names.push_back(std::string("WSelectOutfits2") + s);
        for (const char* s : {"", "_BOK", "_BChangeGame", "_BSelect1", "_BSelect2", "_BSelect3", "_BSelect4",
                              "_BSelect5", "_Label2", "_LDialog1"})
            names.push_back(std::string("WSelectFootWears") + s);
        names.push_back("WSelectFoot");
        names.push_back("WSelectFoot_BOk");
        return names;
    }();
    return kWidgets;
}

struct TChoiceFloor : TCarryFloor {
    // Edit, when given, changes the catalogue's text before it is read.
    explicit TChoiceFloor(const std::function<void(std::string&)>& Edit = {}) {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data";
        for (const auto& entry : fs::recursive_directory_iterator(data / "Pictures"))
            if (entry.path().extension() == ".png")
                Host.PictureFiles[entry.path().filename().string()] = PngSize(entry.path());
        std::string kostums = ReadWholeFileText((data / "XMLS" / "Kostums.xml").string());
        if (Edit) Edit(kostums);
        Host.DataFiles["Kostums.xml"] = kostums;
        LoadKostums(Play(), "Kostums.xml", "..\\GameFolder\\Data\\XMLS\\");
        for (const std::string& widget : ChoiceWidgets()) Host.WidgetProperties[widget];
        for (const char* window : {"WSelectOutfits", "WSelectOutfits2", "WSelectHat", "WSelectFootWears"})
            Host.WidgetProperties[window]["OpeningEffectName"] = "efOpenChoice.xml";
        Host.Modal = {"WGame"};
        Game.Progress.Player.MiniGames = {0, 0, 0};
    }

    // A customer of TypeID waiting at station ZoneID for the heroine, as her arrival leaves it.
    std::int32_t Waiting(const std::string& TypeID, std::int32_t ZoneID, tZoneTypes Wish) {
        const std::int32_t c = AddCustomer(TypeID);
        tPerson& p = P(c);
        p.Graph = 1;
        p.Wish = Wish;
        p.TargetZone = ZoneID;
        p.CurrentNode = Zone(ZoneID).PosPers;
        p.WaitsRell = 1;
        p.X = 300;
        p.Y = 400;
        p.Picture = Game.Catalogue.PersonTypes[static_cast<std::size_t>(p.TypeIndex)].PictureName;
        p.EffectList = "PersEffectList_" + IntToStr(c);
        Host.Effects().AddList(p.EffectList);
        return c;
    }
    // Two customers of a pair waiting at the stations, the first the leader; the first's index.
    std::int32_t WaitingPair(const std::string& Leader, std::int32_t LeaderZone, const std::string& Second,
                             std::int32_t SecondZone, tZoneTypes Wish) {
        const std::int32_t a = Waiting(Leader, LeaderZone, Wish), b = Waiting(Second, SecondZone, Wish);
        P(a).Pair = P(b).Pair = 1;
        P(a).PairLeader = 1;
        P(a).Partner = b;
        P(b).Partner = a;
        return a;
    }
    // Opens the window for the customer at station ZoneID, as the game tick does.
    void Open(std::int32_t Customer, std::int32_t ZoneID) {
        Game.Floor.SelectPerson = Customer;
        Game.Floor.SelectZone = ZoneIndex(ZoneID);
        ShowSelect(Play(), Persons(), Zones(), Customer, ZoneIndex(ZoneID));
    }
    const std::string& Property(const std::string& Widget, const std::string& Name) {
        return Host.WidgetProperties[Widget][Name];
    }
    TSelectKostumsList& Candidates() { return Game.Choice.SelectKostums; }
};

}  // namespace zel::testing

#endif
