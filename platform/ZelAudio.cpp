/*
 * Decodes whole sounds to 16-bit PCM through libsndfile and keeps the table of streams whose play
 * state the backends share. A path and a memory image both end in ReadAll, and a stream reaches
 * Add, which gives it a handle, after its decoding has succeeded. Later calls on a handle take
 * lock_ and go through Find, which brings the position up to date with Advance before the stream
 * is read or changed. Decoding and device calls run outside the lock, so they don't hold up a
 * mixer thread. Init has to succeed before a stream can be created.
 */
#include "platform/ZelAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zel {

namespace {

// The decoded PCM of one stream must fit the 32-bit lengths that callers keep.
constexpr std::uint64_t kMaxPcmBytes = 0x7FFFFFFFull;
constexpr int kMaxChannels = 8;
constexpr sf_count_t kChunkFrames = 4096;

// A file image in memory, read by the decoder through its virtual I/O.
struct MemorySource {
    const unsigned char* Data;
    sf_count_t Size;
    sf_count_t Pos;
};

sf_count_t MemLength(void* User) { return static_cast<MemorySource*>(User)->Size; }

// A target outside 0 .. Size fails with -1 and leaves Pos alone; Size itself is allowed, as the
// end of the data. MemRead relies on that range when it adds Pos to Data.
sf_count_t MemSeek(sf_count_t Offset, int Whence, void* User) {
    auto* src = static_cast<MemorySource*>(User);
    sf_count_t base = 0;
    if (Whence == SEEK_CUR)
        base = src->Pos;
    else if (Whence == SEEK_END)
        base = src->Size;
    const sf_count_t pos = base + Offset;
    if (pos < 0 || pos > src->Size) return -1;
    src->Pos = pos;
    return pos;
}

sf_count_t MemRead(void* Ptr, sf_count_t Count, void* User) {
    auto* src = static_cast<MemorySource*>(User);
    // Clipped to what is left: with Size 100, Pos 90 and Count 4096, n is 10. At the end it is 0,
    // which the decoder takes as the end of the file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(Count, src->Size - src->Pos));
    if (n > 0) std::memcpy(Ptr, src->Data + src->Pos, static_cast<std::size_t>(n));
    src->Pos += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* User) { return static_cast<MemorySource*>(User)->Pos; }

// Back to position 0, the fraction and the carried part of a frame included.
void Rewind(TAudioStream& S) {
    // The three go together: a Fraction or Carry left over would put the stream part of a frame
    // past 0. Playing is left alone, so a playing stream goes on from the start.
    S.Frame = 0;
    S.Fraction = 0;
    S.Carry = 0;
}

struct TSndFileCloser {
    void operator()(SNDFILE* File) const { sf_close(File); }
};
using TSndFile = std::unique_ptr<SNDFILE, TSndFileCloser>;

// Reads every frame the decoder gives; the frame count it reports is not trusted.
bool ReadAll(const TSndFile& File, const SF_INFO& Info, TAudioStream& Out) {
    // A failed open arrives here as a null pointer, so neither caller has to test for it.
    if (File == nullptr) return false;
    bool ok = Info.channels > 0 && Info.channels <= kMaxChannels && Info.samplerate > 0;
    if (ok) {
        const auto channels = static_cast<std::size_t>(Info.channels);
        std::vector<std::int16_t> samples;
        std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
        for (;;) {
            const sf_count_t got = sf_readf_short(File.get(), chunk.data(), kChunkFrames);
            if (got <= 0) break;
            // The decoder counts frames, the vector counts samples: 1000 stereo frames append 2000
            // samples.
            samples.insert(samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got) * Info.channels);
            // Tested after each chunk, so the samples pass the limit by one chunk at most before
            // decoding is given up.
            if (samples.size() * 2 > kMaxPcmBytes) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // Out is written only once everything has been read, so a failed decode leaves it as
            // it was. A sound with no frames still succeeds, with Frames 0, and ChannelPlay then
            // never sets it playing.
            Out.Channels = Info.channels;
            Out.Rate = Info.samplerate;
            Out.Frames = samples.size() / channels;
            Out.Samples = std::move(samples);
        }
    }
    return ok;
}

}  // namespace

bool DecodeAudioFile(const std::string& Path, TAudioStream& Out) {
    SF_INFO info{};
    const TSndFile file(sf_open(Path.c_str(), SFM_READ, &info));
    return ReadAll(file, info, Out);
}

bool DecodeAudioMemory(const void* Data, std::size_t Size, TAudioStream& Out) {
    if (Data == nullptr || Size == 0) return false;
    // Declared before file and so destroyed after it: the decoder holds a pointer to src until
    // sf_close.
    MemorySource src{static_cast<const unsigned char*>(Data), static_cast<sf_count_t>(Size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    const TSndFile file(sf_open_virtual(&io, SFM_READ, &info, &src));
    return ReadAll(file, info, Out);
}

bool TZelAudioLayer::Initialised() {
    std::lock_guard guard(lock_);
    return initialised_;
}

// The device calls are made without the lock: a mixer thread may be waiting for it inside the
// device's own lock.
bool TZelAudioLayer::Init() {
    if (Initialised()) return true;
    if (!OpenDevice()) return false;
    std::lock_guard guard(lock_);
    // Set only after the device has opened, so a failed Init leaves the layer silent and may be
    // tried again. Until then Add refuses streams, and a mixer that is already running finds an
    // empty table.
    initialised_ = true;
    outputPaused_ = false;
    return true;
}

bool TZelAudioLayer::SetOutputPaused(bool Paused) {
    {
        std::lock_guard guard(lock_);
        if (!initialised_) return false;
        // Positions are settled under the old pause state before it changes. In the clock backend,
        // a pause at tick 5000 counts the time up to 5000 as played; a resume at 8000 drops the
        // 3000 ms between, because outputPaused_ is still true during this pass.
        for (auto& [handle, stream] : streams_) Advance(*stream);
        outputPaused_ = Paused;
    }
    PauseDevice(Paused);
    return true;
}

bool TZelAudioLayer::Start() { return SetOutputPaused(false); }

bool TZelAudioLayer::Pause() { return SetOutputPaused(true); }

TAudioHandle TZelAudioLayer::StreamCreateFile(const std::string& Path) {
    if (!Initialised()) return 0;
    auto stream = std::make_unique<TAudioStream>();
    if (!DecodeAudioFile(Path, *stream)) return 0;
    return Add(std::move(stream));
}

TAudioHandle TZelAudioLayer::StreamCreateMemory(const void* Data, std::size_t Size) {
    if (!Initialised()) return 0;
    auto stream = std::make_unique<TAudioStream>();
    if (!DecodeAudioMemory(Data, Size, *stream)) return 0;
    return Add(std::move(stream));
}

// Takes ownership of the stream and gives it the next free handle. nextHandle_ can wrap, so the
// search skips 0, which means failure to callers, and handles still in the table.
TAudioHandle TZelAudioLayer::Add(std::unique_ptr<TAudioStream> Stream) {
    std::lock_guard guard(lock_);
    // Asked again because the caller's check released the lock before decoding.
    if (!initialised_) return 0;
    while (nextHandle_ == 0 || streams_.count(nextHandle_) != 0) ++nextHandle_;
    const TAudioHandle handle = nextHandle_++;
    Advance(*Stream);
    streams_.emplace(handle, std::move(Stream));
    return handle;
}

TAudioStream* TZelAudioLayer::Find(TAudioHandle Handle) {
    if (!initialised_) return nullptr;
    const auto it = streams_.find(Handle);
    if (it == streams_.end()) return nullptr;
    // This may also end the stream, so callers see Playing and Frame as they are now, not as the
    // last call left them.
    Advance(*it->second);
    return it->second.get();
}

bool TZelAudioLayer::StreamFree(TAudioHandle Handle) {
    std::lock_guard guard(lock_);
    if (Find(Handle) == nullptr) return false;
    // Destroys the samples too. The mixer holds the same lock while it reads them, so it can't be
    // in the middle of this stream.
    streams_.erase(Handle);
    return true;
}

bool TZelAudioLayer::ChannelPlay(TAudioHandle Handle, bool Restart) {
    std::lock_guard guard(lock_);
    TAudioStream* s = Find(Handle);
    if (s == nullptr) return false;
    // Comes before the test on Frame below; otherwise a finished stream could not be restarted.
    if (Restart) Rewind(*s);
    // A stream at its end has nothing left to play; it stays at its end.
    s->Playing = s->Frame < s->Frames;
    return true;
}

bool TZelAudioLayer::ChannelStop(TAudioHandle Handle) {
    std::lock_guard guard(lock_);
    TAudioStream* s = Find(Handle);
    if (s == nullptr) return false;
    s->Playing = false;
    return true;
}

bool TZelAudioLayer::ChannelRewind(TAudioHandle Handle) {
    std::lock_guard guard(lock_);
    TAudioStream* s = Find(Handle);
    if (s == nullptr) return false;
    Rewind(*s);
    return true;
}

bool TZelAudioLayer::ChannelSetLoop(TAudioHandle Handle, bool Loop) {
    std::lock_guard guard(lock_);
    TAudioStream* s = Find(Handle);
    if (s == nullptr) return false;
    // Looked at when the end is next reached; a stream that has already ended is not set playing
    // again.
    s->Loop = Loop;
    return true;
}

bool TZelAudioLayer::ChannelSetVolume(TAudioHandle Handle, int Volume) {
    std::lock_guard guard(lock_);
    TAudioStream* s = Find(Handle);
    if (s == nullptr) return false;
    s->Volume = std::clamp(Volume, 0, 100);
    return true;
}

std::int64_t TZelAudioLayer::ChannelGetLength(TAudioHandle Handle) {
    std::lock_guard guard(lock_);
    const TAudioStream* s = Find(Handle);
    if (s == nullptr) return -1;
    // Widened before multiplying: 44,100 stereo frames of 4 bytes give 176,400.
    return static_cast<std::int64_t>(s->Frames) * s->BlockAlign();
}

std::int64_t TZelAudioLayer::ChannelGetPosition(TAudioHandle Handle) {
    std::lock_guard guard(lock_);
    const TAudioStream* s = Find(Handle);
    if (s == nullptr) return -1;
    return static_cast<std::int64_t>(s->Frame) * s->BlockAlign();
}

}  // namespace zel
