// What the online client reads of the game (IZelGameServices), over the game window's members.
#include "game/shell/ZelOnlineGameServices.h"

#include "core/ZelPropertyHolder.h"
#include "game/shell/ZelGameEngine.h"

namespace zel {

namespace {

class TGameServices final : public IZelGameServices {
public:
    explicit TGameServices(TZelGameEngine& Engine) : engine_(Engine) {}

    // The current profile of the players holder: its state's name and its keys.
    TOnlinePlayer CurrentPlayer() override {
        TOnlinePlayer player;
        TZelPropertyHolder* holder = engine_.Players.get();
        if (!holder || holder->CurrentState < 0) return player;
        player.Name = holder->FindStateByIndex(holder->CurrentState);
        player.OnlineName = holder->GetString("OnlineName", -1);
        player.Comment = holder->GetString("Comment", -1);
        player.Player_id = holder->GetInteger("Player_id", -1);
        return player;
    }

    const std::vector<THighScore>& HighScores() override {
        static const std::vector<THighScore> kNone;
        return engine_.Game ? engine_.Game->Shell.HighScores : kNone;
    }

private:
    TZelGameEngine& engine_;
};

}  // namespace

std::unique_ptr<IZelGameServices> CreateGameServices(TZelGameEngine& Engine) {
    return std::make_unique<TGameServices>(Engine);
}

}  // namespace zel
