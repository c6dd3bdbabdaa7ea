// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

void TZelGameEngine::LoadPlayer() {}
void TZelGameEngine::SavePlayer() {}
void TZelGameEngine::ClearGamePlayer() {}
void TZelGameEngine::UpdateTitleButtons() {}
void TZelGameEngine::FillPlayersGrid() {}

void PublishProfileHandlers(TGameHandlerBuilder& /*unused*/) {}

}  // namespace zel
