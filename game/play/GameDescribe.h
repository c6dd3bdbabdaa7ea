#pragma once
// The game described for the headless runner's dump: stable "name value" lines, one topic at a
// time, in a fixed order, so that two runs can be compared line by line. The runner knows no field
// names; each topic's lines are written here, beside the game object.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TGame;

// The topics in the order the runner's usage lists them.
std::span<const std::string_view> DescribeTopics();

// Appends the lines of Topic to Lines; false (nothing appended) for a topic that is not known.
// Now is the frame's tick, for the values that count from it.
bool DescribeGame(const TGame& Game, std::string_view Topic, std::int32_t Now,
                  std::vector<std::string>& Lines);

}  // namespace zel
