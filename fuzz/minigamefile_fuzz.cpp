// A mini-game file: the input as "F.xml" of the loose levels folder, read by the loader on the
// recording host with the pictures of our scene. Nothing may crash, hang or leak, and the model
// must hold together:
//   every stored index -1 or in range, a GetItem picture's accepted item one read before it;
//   two loads of the same bytes describe the same model;
//   after the editor's writer has saved the model, loading the file again gives each picture the
//   place, angle, scale and layer that were saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzGameShell.h"
#include "game/play/Game.h"
#include "game/play/GameDescribe.h"
#include "game/play/GameEpisode.h"
#include "game/play/progress/MiniGameFile.h"
#include "tests/game/FakeGameHost.h"

namespace {

using zel::fuzzing::Check;

constexpr char kFile[] = "F.xml";

void SetUpWorld(zel::testing::TFakeGameHost& Host, zel::TGame& Game) {
    Host.PictureFiles = {{"MG01_Back.jpg", {800, 635}},  {"MG01_Hat1.png", {60, 40}},
                         {"MG01_Hat3.png", {90, 40}},    {"MG01_Key.png", {40, 20}},
                         {"MG01_IconKey.png", {48, 48}}, {"Wide.png", {3000, 1}}};
    Host.WidgetProperties["WResource_LMG01_Flower"];
    Game.Catalogue.PersonTypes.resize(2);
    Game.Catalogue.PersonTypes[0].ID = "Girl";
    Game.Catalogue.PersonTypes[1].ID = "Rosa";
}

bool InRange(std::int32_t Index, std::size_t Count) {
    return Index == -1 || (Index >= 0 && static_cast<std::size_t>(Index) < Count);
}

void CheckIndexes(const zel::TGame& Game, const zel::testing::TFakeGameHost& Host) {
    const zel::TMiniGame& m = Game.Progress.MiniGame;
    for (std::size_t i = 0; i < m.Pictures.size(); ++i) {
        const zel::TMiniGamePicture& p = m.Pictures[i];
        Check(InRange(p.GoalIndex, m.Goals.size()), "a picture's goal out of range");
        Check(InRange(p.GetItemIndex, i), "an accepted item not read before its target");
        Check(p.Size.Width >= 0 && p.Size.Height >= 0, "a picture of negative size");
    }
    for (const zel::TMiniGameGoal& g : m.Goals) {
        Check(InRange(g.MoveItemIndex, m.Pictures.size()), "a goal's item out of range");
        Check(InRange(g.CaptionIndex, Host.WidgetProperties.size()), "a goal's caption out of range");
    }
    for (const zel::tPerson& p : m.Pers) {
        Check(InRange(p.TypeIndex, Game.Catalogue.PersonTypes.size()), "a person's type out of range");
        Check(p.IconIndex == -1, "a person's icon where there are none");
    }
    for (const auto& [name, size] : Host.Surfaces)
        if (name.rfind("MG_", 0) == 0)
            Check(size.Width <= 2048 && size.Height <= 2048, "a turned picture too large");
}

std::vector<std::string> Described(const zel::TGame& Game) {
    std::vector<std::string> lines;
    zel::DescribeGame(Game, "minigame", 0, lines);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    zel::fuzzing::PrepareShellInput();
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    zel::testing::TFakeGameHost host;
    zel::TGame game;
    SetUpWorld(host, game);
    host.DiskFiles[kFile] = text;
    const zel::TPlay play{game, host};
    zel::LoadMiniGame(play, kFile, zel::kLevelsFolder);
    CheckIndexes(game, host);

    zel::testing::TFakeGameHost again;
    zel::TGame second;
    SetUpWorld(again, second);
    again.DiskFiles[kFile] = text;
    zel::LoadMiniGame(zel::TPlay{second, again}, kFile, zel::kLevelsFolder);
    Check(Described(game) == Described(second), "two loads describe different models");

    const std::size_t calls = host.Calls.size();
    zel::SaveMiniGame(play, kFile, zel::kLevelsFolder);
    const bool written =
        std::any_of(host.Calls.begin() + static_cast<std::ptrdiff_t>(calls), host.Calls.end(),
                    [](const std::string& Call) { return Call.rfind("Data write ", 0) == 0; });
    if (!written) return 0;
    const std::vector<zel::TMiniGamePicture> saved = game.Progress.MiniGame.Pictures;
    zel::LoadMiniGame(play, kFile, zel::kLevelsFolder);
    CheckIndexes(game, host);
    const std::vector<zel::TMiniGamePicture>& read = game.Progress.MiniGame.Pictures;
    for (std::size_t i = 0; i < std::min(saved.size(), read.size()); ++i)
        Check(read[i].Pos == saved[i].Pos && read[i].Angle == saved[i].Angle &&
                  read[i].Scale == saved[i].Scale && read[i].A == saved[i].A,
              "a saved picture read back otherwise");
    return 0;
}
