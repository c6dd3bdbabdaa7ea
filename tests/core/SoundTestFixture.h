#pragma once
// The sound system over the silent audio layer and a fake clock, with its own folder of sounds
// and a log whose lines the tests read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "core/ZelRuntime.h"
#include "core/ZelSound.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/AudioTestFiles.h"

namespace zel::soundtest {

namespace fs = std::filesystem;

// The game shell as the sound system sees it.
class FakeOwner final : public IZelSoundOwner {
public:
    bool DeveloperMode() const override { return Developer; }
    std::string Caption() const override { return Text; }
    void SetCaption(const std::string& Caption) override { Text = Caption; }

    bool Developer = false;
    std::string Text = "Quenlow";
};

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "Sounds");
        runtime.emplace(TZelRuntimeSetup{.Clock = &clock, .InstallClock = true, .LogDir = dir.string()});
        audio = CreateSilentAudio(clock);
        sound = std::make_unique<TZelSound>(*audio, &owner);
        sound->Init(0, "test");
    }

    void TearDown() override {
        sound.reset();
        audio.reset();
        runtime.reset();
    }

    // The folder of loose sounds, as the game writes folders: ending in a separator.
    std::string SoundsDir() const { return (dir / "Sounds").string() + "/"; }

    // A mono 8,000 Hz WAV file of the given length: 16 bytes of PCM a millisecond.
    std::string Sound(const std::string& name, int ms, const std::string& into = {}) const {
        const std::string path = (into.empty() ? SoundsDir() : into) + name;
        WriteWholeFile(path, SoundBytes(ms));
        return path;
    }

    // The bytes of a sound of the given length, as Sound writes them.
    static std::string SoundBytes(int ms) {
        return audiotest::WavBytes(8000, 1, audiotest::Tone(8000, 1, ms * 8, 440, 6000));
    }

    // An archive file holding the named entries, in the layout the archive reads: an 8-byte header,
    // 48-byte directory entries, then the data.
    std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) const {
        std::string head, data;
        const auto put = [](std::string& s, std::uint32_t v, int bytes) { audiotest::PutLE(s, v, bytes); };
        const auto n = static_cast<std::uint32_t>(entries.size());
        put(head, 12345, 2);
        put(head, 0, 2);
        put(head, n, 2);
        put(head, n ^ 0xFFFFu, 2);
        for (const auto& [name, bytes] : entries) {
            head.push_back(static_cast<char>(name.size()));
            head += name + std::string(35 - name.size(), '\0');
            put(head, static_cast<std::uint32_t>(data.size()), 4);
            put(head, static_cast<std::uint32_t>(bytes.size()), 4);
            put(head, 0, 4);
            data += bytes;
        }
        const std::string path = (dir / "game.zxc").string();
        WriteWholeFile(path, head + data);
        return path;
    }

    std::uint32_t Position(int idx) const {
        return static_cast<std::uint32_t>(
            audio->ChannelGetPosition(sound->MusicList[static_cast<std::size_t>(idx)].Handle));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TOneMusic& m : sound->MusicList) names.push_back(m.Name);
        return names;
    }

    // Log lines of one kind (1 error, 2 warning, 3 hint), as their message texts.
    std::vector<std::string> Logged(int kind) const {
        std::vector<std::string> out;
        const std::string path = (dir / "Log.txt").string();
        if (!FileExists(path)) return out;
        const auto& labels = GlobalLogEngine()->MainLog->Labels;
        const std::string text = ReadWholeFileText(path);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            at = end + 2;
            if (line.empty() || line[0] != '(') continue;
            std::string body = line.substr(line.find(") ") + 2);
            int lineKind = 3;
            for (int k : {1, 2}) {
                const std::string label = "." + labels[static_cast<std::size_t>(k)] + " ";
                if (body.rfind(label, 0) == 0) {
                    lineKind = k;
                    body = body.substr(label.size());
                }
            }
            if (lineKind == 3) body = body.substr(body.find_first_not_of(' '));
            if (lineKind == kind) out.push_back(body);
        }
        return out;
    }

    bool HasLine(int kind, const std::string& text) const {
        for (const std::string& line : Logged(kind))
            if (line == text) return true;
        return false;
    }

    testing::TempFolder folder;
    fs::path dir = folder.Dir();
    TFakeClock clock{1000000};
    FakeOwner owner;
    std::optional<TZelCoreRuntime> runtime;
    std::unique_ptr<IZelAudio> audio;
    std::unique_ptr<TZelSound> sound;
};

}  // namespace zel::soundtest
