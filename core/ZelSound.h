#pragma once
// The sound system: the loaded sounds and music, the sound-events document "Sounds.xml", direct
// playback, stopping, pausing, and the interface IZelMusic through which the widget toolkit asks
// for event sounds. It plays through the audio layer it is given (platform/ZelAudio.h).
// The time-driven half (the queue of sound events, music changes and ducking, run by the
// per-frame TickMusicTimer) is in ZelSoundEvents.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "platform/ZelAudio.h"

namespace zel {

class TFileFolder;
class TZelSound;

// What the sound system reads of the game shell that owns it: whether the developer mode is on,
// and the main window's caption, which the per-frame housekeeping rewrites in that mode.
class IZelSoundOwner {
public:
    virtual ~IZelSoundOwner() = default;
    virtual bool DeveloperMode() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& Caption) = 0;
};

// The one operation that the interface engine, its event scripts and the effect label use.
class IZelMusic {
public:
    virtual ~IZelMusic() = default;
    // Queues the sound EVENT Name (a tag of "Sounds.xml") at full volume to start now; nothing for
    // an empty name. Not to be confused with TZelSound::PlayMusic, which plays a loaded FILE at once.
    virtual void PlayMusic(const std::string& Name) = 0;
};

// IZelMusic of a sound system. Shared: whoever holds it keeps it alive; the sound system clears
// the back-reference when it is freed, and a later call only logs its error.
class TZelSoundInterfaceMethods final : public IZelMusic {
public:
    explicit TZelSoundInterfaceMethods(TZelSound* Sound) : Owner(Sound) {}
    void PlayMusic(const std::string& Name) override;

    TZelSound* Owner;
};

// One loaded sound or piece of music.
struct TOneMusic {
    std::string Name;                          // found by this name, exactly; names may repeat
    std::uint8_t Kind = 0;                     // 0 sound, 1 music; every play stores its Kind here
    TAudioHandle Handle = 0;                   // 0 when the stream could not be made
    std::int32_t Size = 0;                     // bytes of the file image in memory; 0 when read from a file
    std::uint32_t Length = 0;                  // the stream's length in bytes (low 32 bits)
    std::uint32_t ReleaseTime = 0;             // 0 permanent; else the tick after which it is freed
    TMemoryStream* Stream = nullptr;           // the file image the stream was made from
    std::unique_ptr<TMemoryStream> OwnStream;  // Stream, when the entry owns it
};
using TMusicList = std::vector<TOneMusic>;

// One queued play of a sound event.
struct TSoundEffect {
    std::string FileName;         // the file chosen when queued; empty for an unknown event
    std::uint32_t StartTick = 0;  // played by the first housekeeping whose Now is later
    bool Loop = false;
    std::int32_t Volume = 0;  // the event's volume scaled by GlobalSoundVolume
    std::int32_t ChangeMusicPercent = 0;
    std::int32_t ChangeMusicDuration = 0;
    std::int32_t Pan = 0;  // read, not used
};
using TSoundEffects = std::vector<TSoundEffect>;

// State shared with the game shell: the music that plays now, and the two volumes (0 to 100) that
// the shell writes from the options and its sliders and the sound system reads at every play.
extern std::string CurrentMusicName;
extern std::int32_t GlobalMusicVolume;
extern std::int32_t GlobalSoundVolume;

// The music change and the duck that the per-frame housekeeping runs.
struct TSoundTransitions {
    std::string NextMusicName;                // the music that a pending change switches to
    std::uint32_t ChangeStart = 0xFFFFFFFFu;  // the tick of the switch; -1 when none is pending
    std::int32_t ChangeDuration = 0;          // the fade-in of the new music, in ms
    bool NewMusicStarted = false;             // the new music of the pending change has started
    std::uint32_t DuckStart = 0;              // the tick the running duck began; 0 when none runs
    std::int32_t DuckDuration = 0;
    std::int32_t DuckAmount = 0;

    void Reset() { *this = TSoundTransitions{}; }
};
extern TSoundTransitions g_soundTransitions;
// Back to the start-up state: no current music, both volumes 100, no transition pending.
void ResetSoundState();

// While a duck runs GlobalMusicVolume holds the lowered value; this is the player's music volume
// without the duck (0 to 100), the one to save with the options.
std::int32_t MusicVolumeToSave();

class TZelSound {
public:
    // Create. The audio layer and the owner (may be null) must outlive the sound system.
    explicit TZelSound(IZelAudio& Audio, IZelSoundOwner* Owner = nullptr);
    // Frees what Free has not freed yet.
    ~TZelSound();
    TZelSound(const TZelSound&) = delete;
    TZelSound& operator=(const TZelSound&) = delete;

    // Opens the audio output; on failure the system stays silent and the game runs on.
    void Init(std::intptr_t WindowHandle, const std::string& Text);
    void Free();

    // The sound-events document.
    void LoadSoundsEventsFromFile(const std::string& FileName, const std::string& Dir, bool LoadAll);
    void LoadSoundsEventsFromFileFolder(const std::string& FileName, TFileFolder* Archive, bool LoadAll);
    void LoadSoundsFormSoundsEvents(bool FromFolder, TFileFolder* Archive, const std::string& Dir,
                                    bool HonourLoadMark, const std::string& EventName);
    std::string GetEventSoundName(const std::string& EventName, bool Flag = false, std::int32_t Number = 0);
    std::int32_t GetEventSoundVolume(const std::string& EventName, const std::string& AttributeName);

    // Loading sounds (files whose names end in "ogg" or "wav", in any letter case).
    void LoadSoundsOrMusicFromDir(const std::string& Name, const std::string& Dir);
    // Adds one archive entry, unless an entry of that name exists.
    void LoadSoundsOrMusicFromFolder(const std::string& Name, TFileFolder* Archive);
    // Lists the folder where it is: the working directory is never changed.
    void LoadAllSoundsAndMusicFromDir(const std::string& Dir, bool Enabled, bool Extra);
    // Adds every sound entry of the archive not loaded yet, playing from the archive's own streams.
    void LoadAllSoundsAndMusicFromFileFilder(TFileFolder* Archive, bool Enabled, bool Extra);
    // Adds an entry playing from Stream, which the caller keeps alive while the entry exists.
    void LoadMusicFromStream(TMemoryStream* Stream, const std::string& Name, bool EntryOnly);
    // The same, the entry owning the stream.
    void LoadMusicFromStream(std::unique_ptr<TMemoryStream> Stream, const std::string& Name, bool EntryOnly);
    void AddEmptyMusic(const std::string& Name);
    int FindMusicByName(const std::string& Name) const;
    TAudioHandle GetMusicByName(const std::string& Name) const;

    // Plays the loaded FILE Name now (Kind 0 sound at SoundVolume, 1 music at MusicVolume). Not to be
    // confused with IZelMusic::PlayMusic, which queues a sound EVENT by its name.
    void PlayMusic(const std::string& Name, std::int32_t MusicVolume, std::int32_t SoundVolume,
                   std::int32_t Kind, bool Loop);
    // (False, "") stops all music, (True, "") every channel, (x, Name) the channels of that file and
    // its queued plays.
    void StopMusic(bool All, const std::string& Name);
    void Pause();
    void Resume();
    // No effect: the volumes reach the channels through GlobalMusicVolume and GlobalSoundVolume.
    void SetVolumes(std::int32_t MusicVolume, std::int32_t SoundVolume, std::int32_t Extra);

    // Queues one play of a sound event; of the arguments only EventName, StartTick (-1 now) and
    // Loop count, the event's own attributes give the rest.
    void AddSoundEffect(const std::string& EventName, std::int32_t Volume, std::int32_t StartTick, bool Loop,
                        std::int32_t Extra1, std::int32_t Extra2, std::int32_t Extra3,
                        std::int32_t ChangeMusicPercent, std::int32_t ChangeMusicDuration, std::int32_t Pan,
                        bool Flag, std::int32_t Number);
    // Schedules a switch from the current music to Name: the old music fades out over the last
    // second before now + FadeOut + Delay, then Name starts looped and fades in over FadeIn ms.
    // Extra has no effect. A pending change is replaced.
    void ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn, std::int32_t Extra,
                     std::int32_t Delay);
    // The per-frame housekeeping, with the frame's tick: rewinds finished sounds, frees expired
    // second instances, runs the duck and the music change, and plays the queued events that are due.
    void TickMusicTimer(std::uint32_t Now);
    // Sets the channel volume of the first entry named Name, clamped to 0..100; nothing when there
    // is no such entry.
    void SetMusicVolume(const std::string& Name, std::int32_t Volume);

    std::shared_ptr<TZelSoundInterfaceMethods> Methods;
    TSoundEffects Effects;
    std::unique_ptr<TZelParser> Events;
    TMusicList MusicList;
    TFileFolder* Folder = nullptr;
    bool FromFileFolder = false;
    bool Paused = false;
    std::string SoundDir;

private:
    // Makes a second instance of entry idx from a fresh copy of its file; false when none could be
    // made and the entry itself is to be played.
    bool MakeSecondInstance(int& Idx, const std::string& Name);
    // Step 1 and 2 of the housekeeping: the developer caption, and finished sounds rewound.
    void RewindFinished();
    // Step 3: second instances whose time is up are freed.
    void ReleaseExpired(std::uint32_t Now);
    // Step 4: the fall, hold and rise of the running duck, and its end.
    void RunDuck(std::uint32_t Now);
    // Step 5: the fade-out, the switch and the fade-in of a pending music change.
    void RunMusicChange(std::uint32_t Now);
    // Step 6: the queued events that are due are played, a ducking one starting a duck.
    void PlayDueEffects(std::uint32_t Now);
    void StartDuck(std::uint32_t Now, std::int32_t Percent, std::int32_t Duration);

    IZelAudio& audio_;
    IZelSoundOwner* owner_;
    bool freed_ = false;
};

}  // namespace zel
