#include "platform/ZelAudioSDL.h"

#include <SDL.h>

#include <algorithm>

namespace zel {

namespace {

// One frame of a stream as a left and right sample: mono sounds on both sides, further channels
// beyond the first two are left out.
void FrameAt(const TAudioStream& S, std::uint64_t Frame, std::int32_t& Left, std::int32_t& Right) {
    const std::size_t at = static_cast<std::size_t>(Frame) * static_cast<std::size_t>(S.Channels);
    Left = S.Samples[at];
    Right = S.Channels > 1 ? S.Samples[at + 1] : Left;
}

// Linear between two samples; exact when the fraction is 0.
std::int32_t Between(std::int32_t A, std::int32_t B, std::uint32_t Fraction) {
    const std::int64_t f = Fraction;
    return static_cast<std::int32_t>(
        (static_cast<std::int64_t>(A) * ((std::int64_t{1} << 32) - f) + static_cast<std::int64_t>(B) * f) >>
        32);
}

// Wraps a looping stream or ends one that does not loop, once its position has reached the end.
void AtEnd(TAudioStream& S) {
    if (S.Frame < S.Frames) return;
    if (S.Loop && S.Frames > 0) {
        S.Frame %= S.Frames;
    } else {
        S.Frame = S.Frames;
        S.Fraction = 0;
        S.Playing = false;
    }
}

void MixOne(TAudioStream& S, std::int32_t* Sum, int Frames) {
    const std::uint64_t step = (static_cast<std::uint64_t>(S.Rate) << 32) / TZelAudioSDL::kRate;
    for (int i = 0; i < Frames && S.Playing; ++i) {
        std::int32_t l0, r0, l1, r1;
        FrameAt(S, S.Frame, l0, r0);
        const std::uint64_t next = S.Frame + 1 < S.Frames ? S.Frame + 1 : (S.Loop ? 0 : S.Frame);
        FrameAt(S, next, l1, r1);
        Sum[2 * i] += Between(l0, l1, S.Fraction) * S.Volume / 100;
        Sum[2 * i + 1] += Between(r0, r1, S.Fraction) * S.Volume / 100;
        const std::uint64_t pos = S.Fraction + step;
        S.Frame += pos >> 32;
        S.Fraction = static_cast<std::uint32_t>(pos);
        AtEnd(S);
    }
}

}  // namespace

TZelAudioSDL::~TZelAudioSDL() {
    // The output thread ends before the streams go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TZelAudioSDL::OpenDevice() {
    if (output_ == TAudioOutput::Manual) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &TZelAudioSDL::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void TZelAudioSDL::PauseDevice(bool Paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, Paused ? 1 : 0);
}

void TZelAudioSDL::Callback(void* User, std::uint8_t* Buffer, int Bytes) {
    static_cast<TZelAudioSDL*>(User)->Mix(reinterpret_cast<std::int16_t*>(Buffer), Bytes / 4);
}

void TZelAudioSDL::Mix(std::int16_t* Out, int Frames) {
    std::lock_guard guard(lock_);
    sum_.assign(static_cast<std::size_t>(Frames) * 2, 0);
    if (!outputPaused_)
        for (auto& [handle, stream] : streams_)
            if (stream->Playing) MixOne(*stream, sum_.data(), Frames);
    for (std::size_t i = 0; i < sum_.size(); ++i)
        Out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], std::int32_t{-32768}, std::int32_t{32767}));
}

std::unique_ptr<IZelAudio> CreateSDLAudio() { return std::make_unique<TZelAudioSDL>(); }

}  // namespace zel
