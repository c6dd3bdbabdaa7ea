#pragma once
// The runtime scope: the one owner of the engine's global objects. It creates them in their fixed
// order and removes them in reverse when it ends; nothing else sets them up.
//
// Layers, each a class that extends the one below and adds its steps in its constructor:
//   TZelCoreRuntime (core/ZelRuntime.h)     the program's clock (optional), the global log engine,
//                                           the class registry with TZelObject, the sound state
//   TZelRenderRuntime (render/ZelRenderRuntime.h)   + the font class, the global morph libraries
// A higher layer (the interface toolkit's classes, the game's objects) derives from the layer below
// and adds its own steps with AddStep in its constructor, so they run after the steps below and are
// undone before them:
//
//   class TZelUIRuntime : public TZelRenderRuntime {
//   public:
//       explicit TZelUIRuntime(const TZelRuntimeSetup& Setup) : TZelRenderRuntime(Setup) {
//           AddStep([this] { RegisterWidgetClasses(Classes()); }, {});
//       }
//   };
//
// Steps may also be added to a live scope from outside (a test's own classes). One scope lives at
// a time: a second one raises std::logic_error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

namespace zel {

class TZelClassReg;

// Where the main log writes: the file "Log.txt" in LogDir, lines in memory (tests read them), or
// nowhere (fuzz targets, tools).
enum class TRuntimeLog : unsigned char { File, Memory, Discard };

struct TZelRuntimeSetup {
    SystemFacts Facts{};        // the machine described by the log header
    IClock* Clock = nullptr;    // the log's clock; the program's clock when null
    bool InstallClock = false;  // Clock becomes the program's clock while the scope lives
    TRuntimeLog Log = TRuntimeLog::File;
    std::string LogDir{};  // the folder of "Log.txt" (File)
};

class TZelCoreRuntime {
public:
    explicit TZelCoreRuntime(const TZelRuntimeSetup& Setup);
    // Undoes every step, the last added first.
    virtual ~TZelCoreRuntime();
    TZelCoreRuntime(const TZelCoreRuntime&) = delete;
    TZelCoreRuntime& operator=(const TZelCoreRuntime&) = delete;

    // Runs Do now and keeps Undo (may be empty) for the end of the scope. When Do raises, the step
    // is not kept and the failure goes to the caller.
    void AddStep(const std::function<void()>& Do, std::function<void()> Undo);

    TZelLogEngine& Log() const;
    TZelClassReg& Classes() const;
    // The main log's lines with TRuntimeLog::Memory, each as written (a header is one entry); empty
    // otherwise.
    const std::vector<std::string>& LogLines() const;

    // The live scope; none outside one.
    static TZelCoreRuntime* Current();

private:
    // Runs the undo steps, the last first, when it goes: also when a constructor fails half-way.
    struct TUndoSteps {
        std::vector<std::function<void()>> Steps;
        TUndoSteps() = default;
        TUndoSteps(const TUndoSteps&) = delete;
        TUndoSteps& operator=(const TUndoSteps&) = delete;
        ~TUndoSteps();
    };

    std::shared_ptr<TLogLines> lines_;
    TUndoSteps undo_;
};

}  // namespace zel
