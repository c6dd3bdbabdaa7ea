#pragma once
// The open choice window described for the headless runner's dump: the window, the served
// customer and partner with their stations, the variant, every candidate with all its fields, the
// shown, wanted and picked candidates, the score, the opening's path script, and the labels and
// frames the score wrote.
#include <string>
#include <vector>

#include "game/play/GameHost.h"

namespace zel {

class TGame;

void DescribeSelect(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines);

}  // namespace zel
