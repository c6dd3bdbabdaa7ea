// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

void TZelGameEngine::FillArrayOfAdressMetods() {}
void TZelGameEngine::FreeArrayOfAdressMetods() {}
void TZelGameEngine::ExecMethod(TStateHandlerKind /*unused*/) {}
void TZelGameEngine::FormMouseDown(TZelObject* /*unused*/, TMouseButton /*unused*/, TShiftState /*unused*/,
                                   std::int32_t /*unused*/, std::int32_t /*unused*/) {}
void TZelGameEngine::FormMouseMove(TZelObject* /*unused*/, TShiftState /*unused*/, std::int32_t /*unused*/,
                                   std::int32_t /*unused*/) {}
void TZelGameEngine::FormMouseUp(TZelObject* /*unused*/, TMouseButton /*unused*/, TShiftState /*unused*/,
                                 std::int32_t /*unused*/, std::int32_t /*unused*/) {}
void TZelGameEngine::FormMouseWheel(TZelObject* /*unused*/, TShiftState /*unused*/, std::int32_t /*unused*/,
                                    TPoint /*unused*/, bool& /*unused*/) {}
void TZelGameEngine::FormKeyDown(TZelObject* /*unused*/, std::uint16_t& /*unused*/, TShiftState /*unused*/) {}
void TZelGameEngine::FormKeyPress(TZelObject* /*unused*/, char16_t& /*unused*/) {}
void TZelGameEngine::FormKeyUp(TZelObject* /*unused*/, std::uint16_t& /*unused*/, TShiftState /*unused*/) {}
void TZelGameEngine::FormDblClick(TZelObject* /*unused*/) {}
void TZelGameEngine::PauseToMenu() {}
bool TZelGameEngine::InputGateOpen() const { return false; }

void PublishStateHandlers(TGameHandlerBuilder& /*unused*/) {}

}  // namespace zel
