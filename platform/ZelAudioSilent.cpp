/*
 * Moves a playing stream by the clock ticks since its last update instead of mixing it, wrapping
 * or ending it at its last frame.
 */
#include "platform/ZelAudioSilent.h"

namespace zel {

void TZelAudioSilent::Advance(TAudioStream& s) {
    const std::uint32_t now = clock_.TickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const std::uint32_t elapsed = now - s.AnchorTick;
    // Moved even for a stopped or paused stream, so that idle time is not played later.
    s.AnchorTick = now;
    if (!s.Playing || outputPaused_) return;
    // Thousandths of a frame are carried over, so that many small steps add up exactly.
    const std::uint64_t milliFrames =
        static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(s.Rate) + s.Carry;
    s.Carry = static_cast<std::uint32_t>(milliFrames % 1000);
    const std::uint64_t frame = s.Frame + milliFrames / 1000;
    if (frame < s.Frames) {
        s.Frame = frame;
    } else if (s.Loop && s.Frames > 0) {
        s.Frame = frame % s.Frames;
    } else {
        s.Frame = s.Frames;
        s.Carry = 0;
        s.Playing = false;
    }
}

std::unique_ptr<IZelAudio> CreateSilentAudio(IClock& clock) {
    return std::make_unique<TZelAudioSilent>(clock);
}

}  // namespace zel
