#pragma once
// The counting labels of the result windows: a label's number counts up from one value to
// another over a time, with a tick sound and a shaking label while it changes. The frame loop
// advances them once a pass with the frame's tick.
#include <cstdint>
#include <string>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// Starts a counter on the label Name (it must exist: else "AddTickElement not found <Name>" and
// nothing). A counter from a value to the same shows it at once, without sounds.
void AddTickElement(const TPlay& Play, const std::string& Name, std::int32_t FromValue, std::int32_t ToValue,
                    std::int32_t Duration, TTick StartTick, std::int32_t Interval, const std::string& Prefix,
                    const std::string& TickSound, const std::string& EndSound);
// Advances every running counter whose start lies before Now and writes its caption.
void TickInterfaceElement(const TPlay& Play, TTick Now);

}  // namespace zel
