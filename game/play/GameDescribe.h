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

// The topics that take arguments after their name, as the usage writes them:
// "path:<graph>:<from>:<to>[:<required>...]", a path search on a walk graph of the loaded episode
// (out, in, rell or sofit), printed as "path <graph> <from> <to> found=<0|1> length=<n>
// nodes=<n0>,<n1>,..." ("-" for no node).
std::span<const std::string_view> DescribeTopicForms();

// Topic is one of the topics or a well-formed topic with arguments.
bool IsDescribeTopic(std::string_view Topic);

// Appends the lines of Topic to Lines; false (nothing appended) for a topic that is not known.
// Now is the frame's tick, for the values that count from it.
bool DescribeGame(const TGame& Game, std::string_view Topic, std::int32_t Now,
                  std::vector<std::string>& Lines);

}  // namespace zel
