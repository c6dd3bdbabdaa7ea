#pragma once
// The audio layer for tests and machines without sound: streams are decoded for real, so lengths
// are real, nothing is mixed anywhere, and a playing stream's position follows the clock, so that a
// test that moves a fake clock sees a sound come to its end or wrap.
#include <memory>

#include "platform/ZelAudio.h"
#include "platform/ZelClock.h"

namespace zel {

class TZelAudioSilent final : public TZelAudioLayer {
public:
    // The clock must outlive the layer.
    explicit TZelAudioSilent(IClock& clock) : clock_(clock) {}

protected:
    bool OpenDevice() override { return true; }
    void PauseDevice(bool) override {}
    void Advance(TAudioStream& stream) override;

private:
    IClock& clock_;
};

std::unique_ptr<IZelAudio> CreateSilentAudio(IClock& clock);

}  // namespace zel
