// Quenlow's entry point. The game shell is not built yet: the program starts the engine core
// (log engine with its system header), reports what it is and ends.
#include <cstdio>

#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

int main() {
    const std::string programDir = zel::ProgramDir();
    auto& log = zel::CreateGlobalLogEngine(zel::ReadSystemFacts(programDir), zel::Clock(), programDir);
    log.AddMessage("Quenlow - Start");
    std::printf("Quenlow (Zelmora): the engine core starts; the game itself is not built yet.\n");
    std::printf("Processor: %s\nMemory: %s\nOS: %s\nLog: %sLog.txt\n", log.Processor.c_str(),
                log.TotalMemory.c_str(), log.OS.c_str(), programDir.c_str());
    log.AddMessage("Quenlow - Done");
    zel::DestroyGlobalLogEngine();
    return 0;
}
