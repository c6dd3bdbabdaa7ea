#pragma once
// The greedy player of --autoplay greedy and the script's presses on a customer or a station.
// Every press is window input only, as a player's hand gives it: the move onto the point, the
// press in the next pass, the release one pass later. The points are chosen by asking the game's
// own predicates what a press there would do.
//
// The bot is a table of actions (GreedyActions), tried in order every kGreedyStepMs of game time
// while the day runs with "WGame" on top; the first that finds a press gives it. A new action is a
// finder and one row.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/SFunctions.h"
#include "platform/ZelWindow.h"

namespace zel {
class TZelGameEngine;
}  // namespace zel

namespace zel::headless {

inline constexpr std::uint32_t kGreedyStepMs = 250;

// One press of the runner's hand.
struct TBotPress {
    TPoint At{};
    TMouseButton Button = TMouseButton::mbLeft;
};

using TSendEvent = std::function<void(const TWindowEvent&)>;

// Presses given over three passes each, one after the other.
class TPressSequence {
public:
    void Add(const TBotPress& Press) { waiting_.push_back(Press); }
    // After a pass: the next event of the press under way (the first press's move in the pass
    // that adds it), through Send.
    void AfterPass(const TSendEvent& Send);
    bool Busy() const { return stage_ < kDone || !waiting_.empty(); }

private:
    static constexpr int kDone = 3;  // stages: 0 move, 1 press, 2 release
    std::deque<TBotPress> waiting_;
    TBotPress press_;
    int stage_ = kDone;
};

// Where a press picks customer Index up (the middle of its body); none when a press there would
// not pick it.
std::optional<TPoint> PersonPressPoint(TZelGameEngine& Engine, std::int32_t Index);
// Where a press goes to the station of zone ID ZoneID: with customers carried the point that puts
// the carried picture over it, else a point of its click rectangle off every customer; none for
// an unknown zone.
std::optional<TPoint> ZonePressPoint(TZelGameEngine& Engine, std::int32_t ZoneID);

// One action of the greedy bot: its name and the finder of its press, none when it does not apply.
struct TGreedyAction {
    std::string_view Name;
    std::optional<TBotPress> (*Find)(TZelGameEngine& Engine);
};
// The actions in the order they are tried.
std::span<const TGreedyAction> GreedyActions();

class TGreedyBot {
public:
    explicit TGreedyBot(TZelGameEngine& Engine) : engine_(Engine) {}
    // After each pass at RunTime (ms since the run's start): when the day runs, no press is under
    // way and the step's time has come, the first action that applies is added to Presses.
    void AfterPass(std::uint32_t RunTime, TPressSequence& Presses);

private:
    TZelGameEngine& engine_;
    std::uint32_t nextAt_ = 0;
};

}  // namespace zel::headless
