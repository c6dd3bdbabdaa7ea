/*
 * Keeps the log lines written before the product's log opens and hands them over to it. A scope
 * with a file log points its first main log at a list in memory; OpenProductLog finds that list
 * through the current runtime, replays it into the new main log and drops it, so a second call
 * replays nothing. The same scope owns the single engine.
 */
#include "game/shell/ZelGameRuntime.h"

#include <stdexcept>

#include "core/ZelLogEngine.h"

namespace zel {

TZelGameRuntime::TZelGameRuntime(const TZelRuntimeSetup& Setup) : TZelUIRuntime(Setup) {
    if (Setup.Log == TRuntimeLog::File) {
        AddStep(
            [this] {
                TLogFile& first = *Log().MainLog;
                early_ = std::make_shared<TLogLines>();
                first.Memory = early_;
                first.Header.clear();
                first.Footer.clear();
                first.LinePrefix = "%MessageType; ";
            },
            {});
    }
}

// The window goes first, before the steps below it are undone.
TZelGameRuntime::~TZelGameRuntime() { engine_.reset(); }

// A second engine is refused until FreeEngine has released the first.
TZelGameEngine& TZelGameRuntime::CreateEngine(const TGamePlatform& Platform, const TGameFolders& Folders) {
    if (engine_) throw std::logic_error("the game window exists already");
    engine_ = std::make_unique<TZelGameEngine>(Platform, Folders);
    return *engine_;
}

void TZelGameRuntime::FreeEngine() { engine_.reset(); }

TLogFile* OpenProductLog(const std::string& Path, std::uint8_t DetalizationMode) {
    TZelLogEngine* log = GlobalLogEngine();
    if (!log) return nullptr;
    auto* game = dynamic_cast<TZelGameRuntime*>(TZelCoreRuntime::Current());
    const std::shared_ptr<TLogLines> early = game ? game->EarlyLines() : nullptr;
    TLogFile* before = log->MainLog;
    TLogFile* file = log->AddLogFile(Path);
    // A memory log set up by the scope passes its lines and format on. The early list is excluded,
    // or the product's log would stay in memory too.
    if (before && before != file && before->Memory && before->Memory != early) {
        file->Memory = before->Memory;
        file->Header = before->Header;
        file->Footer = before->Footer;
        file->LinePrefix = before->LinePrefix;
    }
    file->DetalizationMode = DetalizationMode;
    log->MainLog = file;
    if (early) {
        // Lines carry their kind's label; hints and plain messages begin with the blank alone.
        for (const std::string& line : early->Lines) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (text.empty()) continue;
            if (text.front() != ' ' || DetalizationMode >= 3) file->AddMessage(text, 0);
        }
        // The first log shares this list, so dropping the runtime's pointer alone would not
        // release the lines.
        early->Lines.clear();
        early->Keep = false;
        game->DropEarlyLines();
    }
    return file;
}

}  // namespace zel
