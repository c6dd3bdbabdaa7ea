#pragma once
// The parts of the game window that its operations need, reached with the check that C++ does
// not make by itself: a missing part raises the engine error that the operation's guard logs.
#include <string>

#include "core/ZelGuard.h"
#include "game/shell/ZelGameEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

inline TGame& GameOf(TZelGameEngine& Engine) {
    if (!Engine.Game) throw EZelError("no game object");
    return *Engine.Game;
}

inline TZelInterfaceEngine& InterfaceOf(TZelGameEngine& Engine) {
    if (!Engine.InterfaceEngine) throw EZelError("no interface engine");
    return *Engine.InterfaceEngine;
}

// The name of the top form of the modal stack; empty when the stack is empty.
inline std::string TopModalName(const TZelGameEngine& Engine) {
    if (!Engine.InterfaceEngine) return {};
    const TZelForm* top = Engine.InterfaceEngine->TopModal();
    return top ? top->Name() : std::string();
}

}  // namespace zel
