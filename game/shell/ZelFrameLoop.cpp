// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"

namespace zel {

void TZelGameEngine::AppIdle(bool& /*unused*/) {}
void TZelGameEngine::DrawToMemorySurface(bool /*unused*/) {}
void TZelGameEngine::FormPaint() {}
void TZelGameEngine::FormActivate() {}
void TZelGameEngine::AppActivate() {}
void TZelGameEngine::AppDeactivate() {}
void TZelGameEngine::AppMessage(int /*unused*/) {}
void TZelGameEngine::WM_DIRECTX_ACTIVATEProc() {}
void TZelGameEngine::WM_DIRECTX_DE_ACTIVATEProc() {}
void TZelGameEngine::WMMove() {}
void TZelGameEngine::ChangeWindowAccordingDirectDrawMode() {}
void TZelGameEngine::ChangeWindowMode() {}
void TZelGameEngine::PostChangeWindowMode() {}
void TZelGameEngine::DrawChangeState(const std::string& /*unused*/, const std::string& /*unused*/,
                                     const std::string& /*unused*/, std::int32_t /*unused*/,
                                     bool /*unused*/) {}
void TZelGameEngine::ShowMrak() {}
void TZelGameEngine::PumpEvents() {}

}  // namespace zel
