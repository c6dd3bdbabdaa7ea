// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"

namespace zel {

void TZelGameEngine::MouseDown(TMouseButton /*unused*/, TShiftState /*unused*/, int /*unused*/,
                               int /*unused*/) {}
void TZelGameEngine::MouseMove(TShiftState /*unused*/, int /*unused*/, int /*unused*/) {}
void TZelGameEngine::MouseUp(TMouseButton /*unused*/, TShiftState /*unused*/, int /*unused*/,
                             int /*unused*/) {}
void TZelGameEngine::DblClick() {}
void TZelGameEngine::MouseWheel(TShiftState /*unused*/, int /*unused*/, int /*unused*/, int /*unused*/) {}
void TZelGameEngine::KeyDown(std::uint16_t /*unused*/, TShiftState /*unused*/) {}
void TZelGameEngine::KeyUp(std::uint16_t /*unused*/, TShiftState /*unused*/) {}
void TZelGameEngine::KeyPress(char16_t /*unused*/) {}
void TZelGameEngine::Activate() {}
void TZelGameEngine::Deactivate() {}
void TZelGameEngine::Close() {}
void TZelGameEngine::Paint() {}
void TZelGameEngine::Moved() {}
void TZelGameEngine::Message(int /*unused*/) {}
void TZelGameEngine::Idle() {}

}  // namespace zel
