#include "game/play/GameState.h"

#include <array>

namespace zel {

namespace {

// The names in the order of the state values; the unused values 23 and 24 have none.
constexpr std::array<std::string_view, kGameStateCount> kStateNames{
    "Title",   "GamePlay",    "Menu",     "Lose",          "Complete",     "Map",
    "Dialog",  "AfterDialog", "PlayDemo", "gsInstruction", "gsBeforeGame", "gsBeforeLevel",
    "Upgrade", "Edit",        "Episode",  "Grot",          "Bonus",        "ChangeState",
    "Shop",    "Select",      "Vip",      "MenuBonus",     "Splash",       "",
    "",        "MiniGame",    "Prizes",   "Vitrine",
};

}  // namespace

std::string_view GameStateName(TGameState State) {
    const auto index = static_cast<std::size_t>(StateByte(State));
    return index < kStateNames.size() ? kStateNames[index] : std::string_view();
}

}  // namespace zel
