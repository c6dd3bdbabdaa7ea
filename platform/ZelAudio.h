#pragma once
// The audio seam: what the sound system needs of an audio device, and nothing more.
// A stream is a sound decoded to 16-bit PCM in its own format (its own rate and channel count);
// its length and play position are bytes of that PCM. A stream that does not loop and has played
// to its end keeps its position equal to its length until it is rewound.
// A layer that was never initialised, or whose Init failed, is silent: every call fails quietly
// (handle 0, length and position -1, false) and the program goes on without sound.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zel {

using TAudioHandle = std::uint32_t;

class IZelAudio {
public:
    virtual ~IZelAudio() = default;

    // Opens the default output (44,100 Hz stereo) and starts it; false leaves the layer silent.
    virtual bool Init() = 0;
    // Resumes or pauses all output; the streams keep their state.
    virtual bool Start() = 0;
    virtual bool Pause() = 0;

    // A native file path, or a file image in memory (read at once, not kept). 0 on failure.
    virtual TAudioHandle StreamCreateFile(const std::string& Path) = 0;
    virtual TAudioHandle StreamCreateMemory(const void* Data, std::size_t Size) = 0;
    virtual bool StreamFree(TAudioHandle Handle) = 0;

    // With restart from position 0; without, from where the stream is (at its end it stays silent).
    virtual bool ChannelPlay(TAudioHandle Handle, bool Restart) = 0;
    // Stops; the position is kept.
    virtual bool ChannelStop(TAudioHandle Handle) = 0;
    // Position 0; a playing stream goes on playing from there.
    virtual bool ChannelRewind(TAudioHandle Handle) = 0;
    // A looping stream wraps to position 0 at its end.
    virtual bool ChannelSetLoop(TAudioHandle Handle, bool Loop) = 0;
    // 0 (silent) to 100 (as decoded), linear; values outside are clamped.
    virtual bool ChannelSetVolume(TAudioHandle Handle, int Volume) = 0;
    // Bytes of decoded PCM; -1 on failure.
    virtual std::int64_t ChannelGetLength(TAudioHandle Handle) = 0;
    virtual std::int64_t ChannelGetPosition(TAudioHandle Handle) = 0;
};

// One decoded stream and its play state.
struct TAudioStream {
    std::vector<std::int16_t> Samples;  // interleaved frames
    int Channels = 0;
    int Rate = 0;
    std::uint64_t Frames = 0;
    std::uint64_t Frame = 0;       // play position in whole frames, 0 .. Frames
    std::uint32_t Fraction = 0;    // position between Frame and Frame + 1, in 1/2^32
    std::uint32_t Carry = 0;       // clock backend: thousandths of a frame not yet played
    std::uint32_t AnchorTick = 0;  // clock backend: the tick at which Frame was reached
    bool Playing = false;
    bool Loop = false;
    int Volume = 100;

    std::int64_t BlockAlign() const { return static_cast<std::int64_t>(Channels) * 2; }
};

// Decodes a whole sound (Ogg Vorbis, WAV, MP3 and whatever else the decoder knows) to 16-bit PCM,
// reading until the decoder gives no more frames. False when the data is not a sound it can read.
bool DecodeAudioFile(const std::string& Path, TAudioStream& Out);
bool DecodeAudioMemory(const void* Data, std::size_t Size, TAudioStream& Out);

// The stream table and the play state that every backend shares. All calls lock the table; a
// backend's mixer thread takes the same lock and touches nothing but the streams.
class TZelAudioLayer : public IZelAudio {
public:
    TZelAudioLayer() = default;
    ~TZelAudioLayer() override = default;
    TZelAudioLayer(const TZelAudioLayer&) = delete;
    TZelAudioLayer& operator=(const TZelAudioLayer&) = delete;

    bool Init() override;
    bool Start() override;
    bool Pause() override;
    TAudioHandle StreamCreateFile(const std::string& Path) override;
    TAudioHandle StreamCreateMemory(const void* Data, std::size_t Size) override;
    bool StreamFree(TAudioHandle Handle) override;
    bool ChannelPlay(TAudioHandle Handle, bool Restart) override;
    bool ChannelStop(TAudioHandle Handle) override;
    bool ChannelRewind(TAudioHandle Handle) override;
    bool ChannelSetLoop(TAudioHandle Handle, bool Loop) override;
    bool ChannelSetVolume(TAudioHandle Handle, int Volume) override;
    std::int64_t ChannelGetLength(TAudioHandle Handle) override;
    std::int64_t ChannelGetPosition(TAudioHandle Handle) override;

protected:
    // The device: opened once by Init (unpaused), paused and resumed by Pause and Start. Called
    // without the lock.
    virtual bool OpenDevice() = 0;
    virtual void PauseDevice(bool Paused) = 0;
    // Brings a stream's position up to date before it is read or changed; the mixer backend
    // advances positions itself and does nothing here. Called with the lock held.
    virtual void Advance(TAudioStream& Stream) { (void)Stream; }

    std::mutex lock_;
    std::map<TAudioHandle, std::unique_ptr<TAudioStream>> streams_;
    bool initialised_ = false;
    bool outputPaused_ = false;

private:
    // Whether Init has opened the device; takes the lock.
    bool Initialised();
    bool SetOutputPaused(bool Paused);
    TAudioHandle Add(std::unique_ptr<TAudioStream> Stream);
    // The stream of a handle, brought up to date; nullptr when the layer is silent or the handle
    // unknown. Called with the lock held.
    TAudioStream* Find(TAudioHandle Handle);

    TAudioHandle nextHandle_ = 1;
};

}  // namespace zel
