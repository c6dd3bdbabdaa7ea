// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"

namespace zel {

bool TZelGameEngine::DeveloperMode() { return false; }
TIntegers TZelGameEngine::NewsIds() { return {}; }
void TZelGameEngine::FromParserToNewsArray(TZelParser& /*unused*/) {}

}  // namespace zel
