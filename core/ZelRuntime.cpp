/*
 * Builds the engine's global objects as a list of steps, each kept with its undo, and takes them
 * down in reverse order. A file-level pointer marks the one live scope and gives access to it. The
 * log is made before the class registry and the sound state, so it still exists while those two
 * are undone.
 */
#include "core/ZelRuntime.h"

#include <stdexcept>
#include <utility>

#include "core/ZelBaseClasses.h"
#include "core/ZelSound.h"

namespace zel {

namespace {
TZelCoreRuntime* g_runtime = nullptr;
}  // namespace

TZelCoreRuntime::TZelCoreRuntime(const TZelRuntimeSetup& Setup) {
    if (g_runtime) throw std::logic_error("a runtime scope is live already");
    g_runtime = this;
    // The first undo step kept, so the pointer is cleared last, and also when a later step raises
    // in this constructor.
    AddStep({}, [] { g_runtime = nullptr; });
    IClock& clock = Setup.Clock ? *Setup.Clock : zel::Clock();
    if (Setup.InstallClock && Setup.Clock) AddStep([&] { SetClock(Setup.Clock); }, [] { SetClock(nullptr); });
    AddStep(
        [&] {
            TZelLogEngine& log = CreateGlobalLogEngine(Setup.Facts, clock, Setup.LogDir);
            if (Setup.Log != TRuntimeLog::File) {
                lines_ = std::make_shared<TLogLines>();
                lines_->Keep = Setup.Log == TRuntimeLog::Memory;
                log.MainLog->Memory = lines_;
            }
        },
        [] { DestroyGlobalLogEngine(); });
    AddStep([] { CreateGlobalClassReg(); }, [] { FreeGlobalClassReg(); });
    AddStep([] { ResetSoundState(); }, [] { ResetSoundState(); });
}

TZelCoreRuntime::~TZelCoreRuntime() = default;

TZelCoreRuntime::TUndoSteps::~TUndoSteps() {
    while (!Steps.empty()) {
        // Taken off the list before it runs, so a step is not undone twice.
        const std::function<void()> undo = std::move(Steps.back());
        Steps.pop_back();
        if (undo) undo();
    }
}

void TZelCoreRuntime::AddStep(const std::function<void()>& Do, std::function<void()> Undo) {
    undo_.Steps.reserve(undo_.Steps.size() + 1);  // so that keeping Undo cannot fail after Do ran
    if (Do) Do();
    undo_.Steps.push_back(std::move(Undo));
}

TZelLogEngine& TZelCoreRuntime::Log() const { return *GlobalLogEngine(); }

TZelClassReg& TZelCoreRuntime::Classes() const { return *GlobalClassReg(); }

const std::vector<std::string>& TZelCoreRuntime::LogLines() const {
    static const std::vector<std::string> kNone;
    return lines_ ? lines_->Lines : kNone;
}

TZelCoreRuntime* TZelCoreRuntime::Current() { return g_runtime; }

}  // namespace zel
