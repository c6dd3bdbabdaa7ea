#include "game/play/GameDescribe.h"

#include <array>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameState.h"
#include "game/play/GameTrace.h"

namespace zel {

namespace {

constexpr std::array<std::string_view, 3> kTopics{"game-object", "clock", "profile"};

class TLines {
public:
    explicit TLines(std::vector<std::string>& Lines) : lines_(Lines) {}
    void Add(std::string_view Name, std::string Value) {
        std::string line(Name);
        line += ' ';
        // A value never leaves the line empty-ended: "-" stands for nothing.
        line += Value.empty() ? std::string("-") : Value;
        lines_.push_back(std::move(line));
    }
    void Int(std::string_view Name, std::int64_t Value) { Add(Name, IntToStr(Value)); }

private:
    std::vector<std::string>& lines_;
};

std::string StateText(TGameState State) {
    const std::string_view name = GameStateName(State);
    return name.empty() ? IntToStr(StateByte(State)) : std::string(name);
}

std::string Joined(const std::vector<std::int32_t>& Values) {
    std::string text;
    for (const std::int32_t v : Values) text += (text.empty() ? "" : ",") + IntToStr(v);
    return text;
}

void DescribeGameObject(const TGame& Game, TLines& Out) {
    Out.Add("state", StateText(Game.Shell.GameState));
    Out.Add("prev-state", StateText(Game.Shell.PrevGameState));
    Out.Int("return-mode", Game.Shell.ReturnMode);
    // The global generator's seed as it stands: it moves with every draw.
    Out.Add("rand-seed", UIntToStr(RandSeed()));
    Out.Int("level-count", Game.Scene.LevelCount);
    Out.Int("zones", static_cast<std::int64_t>(Game.Scene.Zones.size()));
    Out.Int("persons", static_cast<std::int64_t>(Game.People.Persons.size()));
    Out.Int("person-types", static_cast<std::int64_t>(Game.Catalogue.PersonTypes.size()));
    Out.Int("kostums", static_cast<std::int64_t>(Game.Catalogue.Kostums.size()));
    Out.Int("select-person", Game.Floor.SelectPerson);
    Out.Int("drag-pers", Game.Carrying.DragPers1);
    Out.Int("tutorial-step", Game.Tutorial.TutorialStep);
    Out.Int("player-rows", static_cast<std::int64_t>(Game.Shell.PlayerRows.size()));
    Out.Int("title-bonus-ready", Game.Shell.TitleBonusReady);
    Out.Int("title-bonus-item", Game.Shell.TitleBonusItem);
}

void DescribeClock(const TGame& Game, std::int32_t Now, TLines& Out) {
    const TGameTimers& t = Game.Timers;
    Out.Int("now", Now);
    Out.Int("level-start", t.LevelStartTime);
    Out.Add("day-ms", DayMsText(Now, Game));
    Out.Int("time-left", t.TimeLeft);
    Out.Int("shop-closed", t.ShopClosed);
    Out.Int("paused", t.Paused);
    Out.Int("pause-start", t.PauseStart);
    Out.Int("fade-in-pending", t.FadeInPending);
    Out.Int("fade-in-start", t.FadeInStart);
    Out.Int("fade-in-end", t.FadeInEnd);
    Out.Int("fade-out-start", t.FadeOutStart);
    Out.Int("fade-out-end", t.FadeOutEnd);
}

void DescribeProfile(const TGame& Game, TLines& Out) {
    const TPlayer& p = Game.Progress.Player;
    Out.Add("name", p.Name);
    Out.Int("player-id", p.Player_id);
    Out.Int("episode", p.CurrentEpisod);
    Out.Int("level", p.CurrentLevel);
    Out.Int("total-coins", p.TotalCoins);
    Out.Int("level-money", p.LevelMoney);
    Out.Int("current-coins", p.CurrentCoins);
    Out.Int("ultimate-stage", p.UltimateStage);
    Out.Int("ultimate-boutique", p.UltimateBoutique);
    Out.Add("upgrades", Joined(p.Upgrades));
    Out.Add("vitrine-upgrades", Joined(p.VitrineUpgrades));
    Out.Add("mini-games", Joined(p.MiniGames));
    Out.Int("loss", p.Loss);
    Out.Int("entered", p.EnteredCount);
    Out.Int("happy", p.HappyCount);
    Out.Int("pleased", p.PleasedCount);
    Out.Int("sullen", p.SullenCount);
    Out.Int("gone", p.GoneCount);
}

}  // namespace

std::span<const std::string_view> DescribeTopics() { return kTopics; }

bool DescribeGame(const TGame& Game, std::string_view Topic, std::int32_t Now,
                  std::vector<std::string>& Lines) {
    TLines out(Lines);
    if (Topic == "game-object") {
        DescribeGameObject(Game, out);
    } else if (Topic == "clock") {
        DescribeClock(Game, Now, out);
    } else if (Topic == "profile") {
        DescribeProfile(Game, out);
    } else {
        return false;
    }
    return true;
}

}  // namespace zel
