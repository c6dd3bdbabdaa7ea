// What the engine core reads and calls in the game window (IZelShellServices).
#include "core/ZelSettings.h"
#include "game/shell/ZelGameEngine.h"

namespace zel {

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
