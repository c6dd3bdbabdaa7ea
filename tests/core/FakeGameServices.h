#pragma once
// A test double of the game object's services.
#include <vector>

#include "core/ZelGameServices.h"

namespace zel::testing {

// The game as tests see it: a player and a list that the test fills.
class TFakeGameServices final : public IZelGameServices {
public:
    TOnlinePlayer CurrentPlayer() override { return Player; }
    const std::vector<THighScore>& HighScores() override { return Scores; }

    TOnlinePlayer Player;
    std::vector<THighScore> Scores;
};

}  // namespace zel::testing
