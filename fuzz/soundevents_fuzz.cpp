// Reads arbitrary bytes as the sound-events document, then asks it for the events it names, queues
// them and lets the timer run, on the silent audio layer with a clock the target moves. Nothing may
// crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ZelParser.h"
#include "core/ZelSound.h"
#include "fuzz/FuzzSetUp.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareInput();
    const std::string path = zel::fuzzing::ScratchPath("soundevents_fuzz.xml");
    zel::WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    zel::TFakeClock clock;
    zel::SetClock(&clock);
    {
        zel::TZelAudioSilent audio(clock);
        zel::TZelSound sound(audio);
        sound.Init(0, "Quenlow");
        const std::size_t slash = path.rfind('/');
        sound.LoadSoundsEventsFromFile(path.substr(slash + 1), path.substr(0, slash + 1), false);
        // Every event the document holds, by the names it gives them, at most a few dozen.
        std::vector<std::string> names;
        if (sound.Events && sound.Events->GetTag(0)) {
            for (const auto& tag : sound.Events->GetTag(0)->Tags()) {
                if (names.size() >= 32) break;
                names.push_back(tag->Name());
                if (const zel::TZelParserAttribute* name = tag->FindAttribute("Name"))
                    names.push_back(name->Value());
            }
        }
        names.push_back("");
        for (const std::string& name : names) {
            sound.GetEventSoundName(name);
            sound.GetEventSoundName(name, true, 2);
            sound.GetEventSoundVolume(name, "Volume");
            sound.Methods->PlayMusic(name);
        }
        for (int frame = 0; frame < 8; ++frame) {
            clock.Advance(250);
            sound.TickMusicTimer(clock.TickCount());
        }
        sound.Free();
    }
    zel::SetClock(nullptr);
    return 0;
}
