#pragma once
// The sound system run frame by frame: a fake clock stepped 16 ms a frame, the silent audio layer,
// and every channel volume the sound system asks for written down, so that tests can follow fades.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/SoundTestFixture.h"

namespace zel::soundtest {

// The audio layer it wraps, with the volumes asked for kept as they were asked (before the
// layer's own clamping).
class VolumeLog final : public IZelAudio {
public:
    explicit VolumeLog(IZelAudio& inner) : inner_(inner) {}
    bool Init() override { return inner_.Init(); }
    bool Start() override { return inner_.Start(); }
    bool Pause() override { return inner_.Pause(); }
    TAudioHandle StreamCreateFile(const std::string& path) override { return inner_.StreamCreateFile(path); }
    TAudioHandle StreamCreateMemory(const void* data, std::size_t size) override {
        return inner_.StreamCreateMemory(data, size);
    }
    bool StreamFree(TAudioHandle handle) override { return inner_.StreamFree(handle); }
    bool ChannelPlay(TAudioHandle handle, bool restart) override {
        return inner_.ChannelPlay(handle, restart);
    }
    bool ChannelStop(TAudioHandle handle) override { return inner_.ChannelStop(handle); }
    bool ChannelRewind(TAudioHandle handle) override { return inner_.ChannelRewind(handle); }
    bool ChannelSetLoop(TAudioHandle handle, bool loop) override {
        return inner_.ChannelSetLoop(handle, loop);
    }
    bool ChannelSetVolume(TAudioHandle handle, int volume) override {
        Sets.emplace_back(handle, volume);
        return inner_.ChannelSetVolume(handle, volume);
    }
    std::int64_t ChannelGetLength(TAudioHandle handle) override { return inner_.ChannelGetLength(handle); }
    std::int64_t ChannelGetPosition(TAudioHandle handle) override {
        return inner_.ChannelGetPosition(handle);
    }

    std::vector<std::pair<TAudioHandle, int>> Sets;  // in the order asked

private:
    IZelAudio& inner_;
};

class SoundFrames : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        volumes = std::make_unique<VolumeLog>(*audio);
        sound = std::make_unique<TZelSound>(*volumes, &owner);
        sound->Init(0, "test");
        sound->SoundDir = SoundsDir();
    }

    void TearDown() override {
        sound.reset();
        volumes.reset();
        SoundFixture::TearDown();
    }

    // One frame: the clock moves on and the housekeeping runs with the new tick.
    void Frame(std::uint32_t ms = 16) {
        clock.Advance(ms);
        sound->TickMusicTimer(clock.TickCount());
    }

    // Writes and loads a sound of that length and plays it as the current music, looped.
    void StartMusic(const std::string& name, int ms = 3000) {
        Sound(name, ms);
        sound->LoadSoundsOrMusicFromDir(name, SoundsDir());
        sound->PlayMusic(name, GlobalMusicVolume, GlobalSoundVolume, 1, true);
    }

    // Loads a "Sounds.xml" with these event elements.
    void Events(const std::string& elements) {
        WriteWholeFile(SoundsDir() + "Sounds.xml", "<Sounds>\r\n" + elements + "</Sounds>\r\n");
        sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    }

    // Queues an event as the game does: volume 100, no loop, zeros and -1 last.
    void Request(const std::string& event, std::int32_t startTick = -1) {
        sound->AddSoundEffect(event, 100, startTick, false, 0, 0, 0, 0, 0, 0, false, -1);
    }

    // The volumes asked for the channel of the first entry named name, from the mark'th set on.
    std::vector<int> VolumesOf(const std::string& name, std::size_t mark = 0) const {
        const TAudioHandle handle = sound->GetMusicByName(name);
        std::vector<int> out;
        for (std::size_t i = mark; i < volumes->Sets.size(); ++i)
            if (volumes->Sets[i].first == handle) out.push_back(volumes->Sets[i].second);
        return out;
    }

    // The last volume asked for that channel; -1 when none was.
    int LastVolume(const std::string& name) const {
        const std::vector<int> all = VolumesOf(name);
        return all.empty() ? -1 : all.back();
    }

    std::size_t Mark() const { return volumes->Sets.size(); }

    std::int64_t PositionOf(const std::string& name) const {
        return audio->ChannelGetPosition(sound->GetMusicByName(name));
    }

    std::unique_ptr<VolumeLog> volumes;
};

}  // namespace zel::soundtest
