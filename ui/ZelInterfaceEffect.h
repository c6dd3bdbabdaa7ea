#pragma once
// Effect widgets. An interface effect runs one effect of the effect registry at its position,
// once (Run) or over and over (AutoRun: started again on the tick after it finishes), while it is
// visible; widgets that name the same effect share its one registry entry. An effect script is a
// timeline that starts and stops interface effects of the same engine at given milliseconds
// after its run began, and with Replay begins again once all of them have finished.
//
// The script text is a sequence of entries Time:Action="EffectName", each followed by exactly one
// separator character (the character after an entry's closing quote is skipped), for example
// 0:RunEff="E1" 1500:RunEff="E2" 4000:StopEff="E1" . Actions are "RunEff" and "StopEff".
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ZelInterfaceObject.h"

namespace zel {

class TZelInterfaceEffect : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The widget copy, ZelEffectName, AutoRun and Run.
    void Assign(const TZelObject* Source) override;
    // Only while started: the picture, then the effect at the widget's screen position (the
    // effect lands on the drawing interface's default target, whatever Target is).
    void Draw(const std::string& Target) override;
    void TickFirstPass(std::uint32_t Time) override;
    void ResetForShowing() override;

    // Restarts the registry entry at Time.
    void Start(std::uint32_t Time);
    // Stores; False also ends the run (not started).
    void SetRun(bool Value);
    // Nothing while hidden or neither running nor auto-running; otherwise starts when not started,
    // then updates the effect, and when it has finished, Run := False.
    void Tick(std::uint32_t Time);

    std::string ZelEffectName;
    bool AutoRun = true;
    bool Run = false;
    // The effect has been restarted for this run.
    bool Started = false;
    // The last update reported the effect finished.
    bool Finished = false;
};

struct TZelInterfaceEffectsAction {
    // None when the entry named no interface effect of the engine: such an action never runs and
    // counts as done.
    TZelInterfaceEffect* Effect = nullptr;
    std::string Action;
    // Milliseconds after the run's start.
    std::int32_t Time = 0;
    bool Done = false;
    // The effect's Run and AutoRun when the script was written.
    bool SavedRun = false;
    bool SavedAutoRun = false;
};
using TZelInterfaceEffectsActionList = std::vector<TZelInterfaceEffectsAction>;

class TZelInterfaceEffectScript : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Only while started: the picture.
    void Draw(const std::string& Target) override;
    void TickFirstPass(std::uint32_t Time) override;
    // Not started, and every named effect gets back its saved Run and AutoRun (stored directly).
    void ResetForShowing() override;
    // An action whose effect leaves the engine is dropped.
    void ForgetObject(const TZelObject* Dying) override;

    // Stores the text and reads it into Actions (see the unit's comment). An entry without its
    // "=" or without its two quotes ends the reading there; a time that is not a number throws
    // EZelError after the actions before it were read. An effect name that is no interface effect
    // of the engine gets its error line and an action without an effect.
    void SetScript(const std::string& Value);
    // Stores; False also ends the run (not started).
    void SetRun(bool Value);
    // Nothing while hidden or neither running nor auto-running. Otherwise begins a run when not
    // started, applies every action whose effect has not finished and whose time has come, and
    // with Replay ends the run once every action is done, giving the effects back their saved
    // Run and AutoRun.
    void Tick(std::uint32_t Time);

    std::string Script;
    bool AutoRun = true;
    bool Run = false;
    bool Replay = false;
    TZelInterfaceEffectsActionList Actions;
    // The frame time at which the current run began.
    std::uint32_t StartTime = 0;
    bool Started = false;
};

// Registers TZelInterfaceEffect and TZelInterfaceEffectScript, in this order.
void RegisterInterfaceEffectClasses(TZelClassReg& Registry);

}  // namespace zel
