#pragma once
// The headless run's trace sink: the game's event lines, one a line, to standard output or to a
// file of their own.
#include <cstdio>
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
    std::int64_t Spawned() const { return spawned_; }
    // The "select-ok" events so far, all and by their row (10, 5, 3, 0).
    std::int64_t Choices() const { return choices_; }
    std::int64_t ChoicesOfRow(int Row) const;

private:
    bool counting_ = false;
    std::int64_t spawned_ = 0;
    std::int64_t choices_ = 0;
    std::int64_t rows_[4]{};
    std::FILE* out_;
    bool owned_ = false;
};

}  // namespace zel::headless
