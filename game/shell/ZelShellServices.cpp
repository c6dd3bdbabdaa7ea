// What the engine core reads and calls in the game window (IZelShellServices), and what the
// online client reads of the game (IZelGameServices).
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameServices.h"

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

// The developer-mode code is the options' concern: until it is there no copy counts as a
// developer's.
bool TZelGameEngine::DeveloperMode() { return DebugMode == settings::DeveloperModeCode; }

TIntegers TZelGameEngine::NewsIds() {
    TIntegers ids;
    ids.reserve(News.size());
    for (const TNewsItem& item : News) ids.push_back(item.Id);
    return ids;
}

// News answers are taken by the news screen; until it is built an answer changes nothing.
void TZelGameEngine::FromParserToNewsArray(TZelParser& /*Parser*/) {}

}  // namespace zel
