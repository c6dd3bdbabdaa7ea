#pragma once
// The headless run's trace sink: the game's event lines, one a line, to standard output or to a
// file of their own.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/play/GameTrace.h"

namespace zel::headless {

class THeadlessTrace final : public IGameTrace {
public:
    // Lines go to Out, which the sink does not own (standard output).
    explicit THeadlessTrace(std::FILE* Out) : out_(Out) {}
    ~THeadlessTrace() override;
    THeadlessTrace(const THeadlessTrace&) = delete;
    THeadlessTrace& operator=(const THeadlessTrace&) = delete;

    // Lines go to a new file at Path, which the sink owns from now on; false when it cannot be made.
    bool OpenFile(const std::string& Path);

    // Events are counted even when no line is written (the run's result reads the counts).
    void CountEvents() { counting_ = true; }
    bool TraceOn() const override { return out_ != nullptr || counting_; }
    void TraceLine(std::string_view Line) override;
    // The "spawn" events so far: one per person sent from the street.
    std::int64_t Spawned() const { return Count("spawn"); }
    // The events so far named Event ("combo", "discount", ...); "pay" also by its mood
    // ("pay:happy", "pay:pleased", "pay:sullen") and "combo" by its size ("combo:2", "combo:3").
    std::int64_t Count(std::string_view Event) const;

private:
    bool counting_ = false;
    std::map<std::string, std::int64_t, std::less<>> counts_;
    std::FILE* out_;
    bool owned_ = false;
};

}  // namespace zel::headless
