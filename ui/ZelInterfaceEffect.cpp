/*
 * Plays registry effects through the graphic and sequences them by a text timeline. The first tick
 * pass drives both widgets: Tick sets Started, and Draw shows nothing until it is set. A script
 * does not touch the graphic itself. It switches Run on the effects it names and reads back their
 * Finished flag, which the effects write in their own ticks.
 */
#include "ui/ZelInterfaceEffect.h"

#include <algorithm>

#include "core/ZelLogEngine.h"
#include "core/ZelText.h"

namespace zel {

const TZelClassInfo& TZelInterfaceEffect::StaticClass() {
    using T = TZelInterfaceEffect;
    // Run is written through SetRun, so a False from a property also ends the run, while AutoRun
    // is stored directly.
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelInterfaceObject>("TZelInterfaceEffect")
                                           .Property("ZelEffectName", &T::ZelEffectName)
                                           .Property("AutoRun", &T::AutoRun)
                                           .Property("Run", &T::Run, &T::SetRun)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

const TZelClassInfo& TZelInterfaceEffectScript::StaticClass() {
    using T = TZelInterfaceEffectScript;
    // Writing Script parses it at once and looks the effects up by name, so they must already be
    // in the engine by then.
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelInterfaceObject>("TZelInterfaceEffectScript")
                                           .Property("Script", &T::Script, &T::SetScript)
                                           .Property("AutoRun", &T::AutoRun)
                                           .Property("Run", &T::Run, &T::SetRun)
                                           .Property("Replay", &T::Replay)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterInterfaceEffectClasses(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelInterfaceEffect::StaticClass());
    Registry.RegisterClass(TZelInterfaceEffectScript::StaticClass());
}

// ---------------------------------------------------------------------------------------------
// TZelInterfaceEffect

void TZelInterfaceEffect::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    // A source of another class still gives its widget part. Started and Finished are not copied,
    // so a run under way on the source is not taken over.
    const auto* s = dynamic_cast<const TZelInterfaceEffect*>(Source);
    if (!s) return;
    ZelEffectName = s->ZelEffectName;
    AutoRun = s->AutoRun;
    Run = s->Run;
}

void TZelInterfaceEffect::Draw(const std::string& Target) {
    if (!Started) return;
    TZelInterfaceObject::Draw(Target);
    if (IZelGraphic* graphic = Graphic()) graphic->DrawEffect(ZelEffectName, ScreenX, ScreenY);
}

void TZelInterfaceEffect::TickFirstPass(std::uint32_t Time) { Tick(Time); }

// Run and AutoRun stay, so the next visible tick restarts the effect from its beginning.
void TZelInterfaceEffect::ResetForShowing() { Started = false; }

void TZelInterfaceEffect::Start(std::uint32_t Time) {
    if (IZelGraphic* graphic = Graphic()) graphic->ReStartEffect(ZelEffectName, Time);
    // Set even without a graphic; Tick then reports not finished, and the run stays on until it is
    // stopped.
    Started = true;
}

void TZelInterfaceEffect::SetRun(bool Value) {
    Run = Value;
    // True leaves Started alone, so repeating SetRun(true) on a running effect does not restart
    // it.
    if (!Value) Started = false;
}

void TZelInterfaceEffect::Tick(std::uint32_t Time) {
    if (!Visible || !(AutoRun || Run)) return;
    if (!Started) Start(Time);
    IZelGraphic* graphic = Graphic();
    Finished = graphic && graphic->UpdateEffect(ZelEffectName, Time);
    // Clearing Started here is what makes AutoRun restart on the next tick. With Run alone the
    // next tick returns early, and Finished stays true for a script to read.
    if (Finished) SetRun(false);
}

// ---------------------------------------------------------------------------------------------
// TZelInterfaceEffectScript

void TZelInterfaceEffectScript::Draw(const std::string& Target) {
    if (Started) TZelInterfaceObject::Draw(Target);
}

void TZelInterfaceEffectScript::TickFirstPass(std::uint32_t Time) { Tick(Time); }

void TZelInterfaceEffectScript::ResetForShowing() {
    Started = false;
    for (const TZelInterfaceEffectsAction& action : Actions)
        if (action.Effect) {
            // Stored without SetRun, so the effect's own Started is left as it is.
            action.Effect->Run = action.SavedRun;
            action.Effect->AutoRun = action.SavedAutoRun;
        }
}

void TZelInterfaceEffectScript::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    // The actions hold plain pointers that Tick follows, so they must go before the effect does.
    // Actions without an effect stay.
    std::erase_if(Actions, [&](const TZelInterfaceEffectsAction& Action) { return Action.Effect == Dying; });
}

void TZelInterfaceEffectScript::SetScript(const std::string& Value) {
    Script = Value;
    Actions.clear();
    constexpr auto kNpos = std::string::npos;
    std::size_t at = 0;
    while (at < Value.size()) {
        // For 0:RunEff="E1" 1500:... the colon is at 1, the equals sign at 8 and the closing quote
        // at 12. That gives time 0, action RunEff and name E1, and the next entry starts at 14.
        const std::size_t colon = Value.find(':', at);
        if (colon == kNpos) break;
        const std::int32_t time = StrToInt(std::string_view(Value).substr(at, colon - at));
        const std::size_t equals = Value.find('=', colon + 1);
        // An entry without its "=" or its quotes ends the reading: nothing after it can be read.
        if (equals == kNpos || equals + 1 >= Value.size() || Value[equals + 1] != '"') break;
        const std::size_t close = Value.find('"', equals + 2);
        if (close == kNpos) break;
        TZelInterfaceEffectsAction action;
        action.Time = time;
        action.Action = Value.substr(colon + 1, equals - colon - 1);
        const std::string name = Value.substr(equals + 2, close - equals - 2);
        TZelEngine* engine = GetEngine();
        // An unknown name, an object of another class and a widget without an engine all end as
        // null and get the same error line.
        action.Effect = engine ? dynamic_cast<TZelInterfaceEffect*>(engine->GetObjectByName(name)) : nullptr;
        if (action.Effect) {
            action.SavedRun = action.Effect->Run;
            action.SavedAutoRun = action.Effect->AutoRun;
        } else {
            LogError("[TZelInterfaceEffectScript.SetScript] - Effect: \"" + name + "\" not found!");
        }
        Actions.push_back(std::move(action));
        // The character right after the entry is its separator.
        at = close + 2;
    }
}

void TZelInterfaceEffectScript::SetRun(bool Value) {
    Run = Value;
    if (!Value) Started = false;
}

void TZelInterfaceEffectScript::Tick(std::uint32_t Time) {
    if (!Visible || !(AutoRun || Run)) return;
    if (!Started) {
        // A Finished left from an earlier run would make its action count as done before it was
        // applied.
        for (TZelInterfaceEffectsAction& action : Actions) {
            action.Done = false;
            if (action.Effect) action.Effect->Finished = false;
        }
        StartTime = Time;
        Started = true;
    }
    // Unsigned subtraction stays right when the counter wraps: start 4294967290 and time 10 give
    // 16.
    const std::uint32_t elapsed = Time - StartTime;
    bool allDone = true;
    for (TZelInterfaceEffectsAction& action : Actions) {
        action.Done = !action.Effect || action.Effect->Finished;
        allDone = allDone && action.Done;
        // A time of zero or less is due at once; testing the sign first keeps a negative time from
        // turning into a huge unsigned one. A due action is applied again on each tick until its
        // effect finishes, in list order, so with RunEff at 0 and StopEff at 4000 on one
        // unfinished effect, the later entry wins from 4000 on.
        if (action.Done || (action.Time > 0 && elapsed < static_cast<std::uint32_t>(action.Time))) continue;
        if (action.Action == "RunEff")
            action.Effect->SetRun(true);
        else if (action.Action == "StopEff")
            action.Effect->SetRun(false);
    }
    if (!Replay || !allDone) return;
    // The next tick then takes a new StartTime and clears the Finished flags.
    Started = false;
    for (const TZelInterfaceEffectsAction& action : Actions)
        if (action.Effect) {
            action.Effect->SetRun(action.SavedRun);
            action.Effect->AutoRun = action.SavedAutoRun;
        }
}

}  // namespace zel
