// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

void TZelGameEngine::LoadOptions(const std::string& /*unused*/) {}
void TZelGameEngine::SaveOptions() {}
void TZelGameEngine::LoadGameParams(const std::string& /*unused*/) {}
void TZelGameEngine::LoadMusicPattern(const std::string& /*unused*/) {}

void PublishOptionsHandlers(TGameHandlerBuilder& /*unused*/) {}

}  // namespace zel
