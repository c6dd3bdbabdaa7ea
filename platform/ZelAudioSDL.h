#pragma once
// The real audio layer: SDL2 output at 44,100 Hz stereo, 16-bit, fed by our own mixer. The mixer
// runs on the output's thread, takes the layer's lock and touches nothing but the streams.
// Without a usable output device Init fails and the layer stays silent.
#include <cstdint>
#include <memory>

#include "platform/ZelAudio.h"

namespace zel {

class TZelAudioSDL final : public TZelAudioLayer {
public:
    static constexpr int kRate = 44100;

    TZelAudioSDL() = default;
    ~TZelAudioSDL() override;

protected:
    bool OpenDevice() override;
    void PauseDevice(bool paused) override;

private:
    static void Callback(void* user, std::uint8_t* buffer, int bytes);
    // Adds the streams that play into frames of interleaved stereo output and advances them.
    void Mix(std::int16_t* out, int frames);

    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    std::vector<std::int32_t> sum_;
};

std::unique_ptr<IZelAudio> CreateSDLAudio();

}  // namespace zel
