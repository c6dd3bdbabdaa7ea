#pragma once
// The screen states of the game object's state byte. The name of each is the state's column in
// the shell's table of handlers ("_TickTimer_GamePlay"); some are never entered.
#include <cstdint>
#include <string_view>

namespace zel {

enum class TGameState : std::uint8_t {
    Title = 0,
    GamePlay = 1,
    Menu = 2,
    Lose = 3,
    Complete = 4,
    Map = 5,
    Dialog = 6,
    AfterDialog = 7,
    PlayDemo = 8,
    gsInstruction = 9,
    gsBeforeGame = 10,
    gsBeforeLevel = 11,
    Upgrade = 12,
    Edit = 13,
    Episode = 14,
    Grot = 15,
    Bonus = 16,
    ChangeState = 17,
    Shop = 18,
    Select = 19,
    Vip = 20,
    MenuBonus = 21,
    Splash = 22,
    // 23 and 24 are not used.
    MiniGame = 25,
    Prizes = 26,
    Vitrine = 27,
};

static_assert(sizeof(TGameState) == 1, "the state is one byte");

// The number of columns of the handler table: every state value from 0 to Vitrine.
inline constexpr int kGameStateCount = 28;

constexpr std::uint8_t StateByte(TGameState State) { return static_cast<std::uint8_t>(State); }

// The state's name ("GamePlay"); empty for the unused values 23 and 24 and for any byte past the
// last state.
std::string_view GameStateName(TGameState State);

}  // namespace zel
