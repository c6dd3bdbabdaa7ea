#pragma once
// The game parameters of "GameParams.xml", with their defaults: read once by the shell, read by the
// rules through their host.
#include <cstdint>
#include <string>

namespace zel {

struct TGameParams {
    std::string MusicInTitle;
    std::string MusicInTitleStartPattern;  // stored, not used
    double PersTimeProcInUltimateMode = 0.04;
    std::int32_t DetalizationMode = 2;
    std::int32_t PersDelay = 7000;
    std::int32_t HintRestorationTime = 10000;
    std::int32_t AutomaticHintRestorationTime = 20000;
};

}  // namespace zel
