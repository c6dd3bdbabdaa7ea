#include "platform/ZelAudioSDL.h"

#include <SDL.h>

#include <algorithm>

namespace zel {

namespace {

// One frame of a stream as a left and right sample: mono sounds on both sides, further channels
// beyond the first two are left out.
void FrameAt(const TAudioStream& s, std::uint64_t frame, std::int32_t& left, std::int32_t& right) {
    const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(s.Channels);
    left = s.Samples[at];
    right = s.Channels > 1 ? s.Samples[at + 1] : left;
}

// Linear between two samples; exact when the fraction is 0.
std::int32_t Between(std::int32_t a, std::int32_t b, std::uint32_t fraction) {
    const std::int64_t f = fraction;
    return static_cast<std::int32_t>(
        (static_cast<std::int64_t>(a) * ((std::int64_t{1} << 32) - f) + static_cast<std::int64_t>(b) * f) >>
        32);
}

// Wraps a looping stream or ends one that does not loop, once its position has reached the end.
void AtEnd(TAudioStream& s) {
    if (s.Frame < s.Frames) return;
    if (s.Loop && s.Frames > 0) {
        s.Frame %= s.Frames;
    } else {
        s.Frame = s.Frames;
        s.Fraction = 0;
        s.Playing = false;
    }
}

void MixOne(TAudioStream& s, std::int32_t* sum, int frames) {
    const std::uint64_t step = (static_cast<std::uint64_t>(s.Rate) << 32) / TZelAudioSDL::kRate;
    for (int i = 0; i < frames && s.Playing; ++i) {
        std::int32_t l0, r0, l1, r1;
        FrameAt(s, s.Frame, l0, r0);
        const std::uint64_t next = s.Frame + 1 < s.Frames ? s.Frame + 1 : (s.Loop ? 0 : s.Frame);
        FrameAt(s, next, l1, r1);
        sum[2 * i] += Between(l0, l1, s.Fraction) * s.Volume / 100;
        sum[2 * i + 1] += Between(r0, r1, s.Fraction) * s.Volume / 100;
        const std::uint64_t pos = s.Fraction + step;
        s.Frame += pos >> 32;
        s.Fraction = static_cast<std::uint32_t>(pos);
        AtEnd(s);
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

void TZelAudioSDL::PauseDevice(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void TZelAudioSDL::Callback(void* user, std::uint8_t* buffer, int bytes) {
    static_cast<TZelAudioSDL*>(user)->Mix(reinterpret_cast<std::int16_t*>(buffer), bytes / 4);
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
