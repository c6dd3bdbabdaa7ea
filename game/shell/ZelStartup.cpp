// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameProgram.h"

namespace zel {

void TZelGameEngine::FormCreate() {}
bool TZelGameEngine::AlredyRun() { return false; }
void TZelGameEngine::CreateResources() {}
void TZelGameEngine::CreateMainSurfaces() {}
void TZelGameEngine::RunGame() {}
void TZelGameEngine::CreateEffects() {}
void TZelGameEngine::InitStructures() {}
void TZelGameEngine::CreateAdditionSurfaces() {}
void TZelGameEngine::DestroyResources() {}
void TZelGameEngine::FormDestroy() {}
void TZelGameEngine::FormClose() {}

int RunGameProgram(const TGamePlatform& /*unused*/, const TGameFolders& /*unused*/,
                   const TGameRunOptions& /*unused*/) {
    return 0;
}

}  // namespace zel
