// Reads arbitrary bytes as a property template file (plain or enciphered), then sets the defaults,
// adds and selects a state, saves the states file and loads it back and saves it again. Nothing may
// crash, hang or leak. (The states file's own round trip is the states target's oracle.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "fuzz/FuzzSetUp.h"
#include "platform/ZelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareInput();
    const std::string templatePath = zel::fuzzing::ScratchPath("template_fuzz.xml");
    const std::string statesPath = zel::fuzzing::ScratchPath("template_fuzz_states.dat");
    zel::WriteWholeFile(templatePath, std::string(reinterpret_cast<const char*>(data), size));
    {
        zel::TZelPropertyHolder holder;
        // The first byte's lowest bit: states enciphered with the game's key or plain.
        if (size > 0 && (data[0] & 1)) holder.Key = std::string(zel::settings::DataFileCipherKey);
        if (holder.SetByTemplateFromFile(templatePath)) {
            holder.SetDefault();
            holder.AddState("Fuzz");
            holder.SelectStateByName("Fuzz");
            holder.SaveToFile(statesPath);
            holder.LoadFromFile(statesPath);
            holder.SaveToFile(statesPath);
        }
    }
    std::remove(statesPath.c_str());
    return 0;
}
