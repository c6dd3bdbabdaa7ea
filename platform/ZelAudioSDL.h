#pragma once
// The real audio layer: SDL2 output at 44,100 Hz stereo, 16-bit, fed by our own mixer. The mixer
// runs on the output's thread, takes the layer's lock and touches nothing but the streams.
// Without a usable output device Init fails and the layer stays silent.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ZelAudio.h"

namespace zel {

// Where the mixed sound goes: the SDL output device, or nowhere, the mixer then run only by
// direct calls of Mix (tests hear exactly what the device would have been given).
enum class TAudioOutput : unsigned char { Device, Manual };

class TZelAudioSDL final : public TZelAudioLayer {
public:
    static constexpr int kRate = 44100;

    explicit TZelAudioSDL(TAudioOutput Output = TAudioOutput::Device) : output_(Output) {}
    ~TZelAudioSDL() override;

    // The output callback's work: adds the streams that play into Frames frames of interleaved
    // stereo and advances them. Takes the layer's lock.
    void Mix(std::int16_t* Out, int Frames);

protected:
    bool OpenDevice() override;
    void PauseDevice(bool Paused) override;

private:
    static void Callback(void* User, std::uint8_t* Buffer, int Bytes);

    TAudioOutput output_;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    std::vector<std::int32_t> sum_;
};

std::unique_ptr<IZelAudio> CreateSDLAudio();

}  // namespace zel
