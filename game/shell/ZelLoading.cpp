// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

void TZelGameEngine::RunGameAfterSplash() {}
void TZelGameEngine::LoadSceneTimerProc(std::int32_t /*unused*/) {}
void TZelGameEngine::LoadSplash(const std::string& /*unused*/) {}
void TZelGameEngine::ShowTitle(bool /*unused*/, bool /*unused*/, bool /*unused*/) {}

void PublishLoadingHandlers(TGameHandlerBuilder& /*unused*/) {}

}  // namespace zel
