// The time-driven half of the sound system: rewinding finished sounds, freeing expired second
// instances, the queue of timed sound events, the music change with its cross-fade, and the duck
// that lowers the music while a loud event sounds. All of it runs in the per-frame TickMusicTimer.
#include <algorithm>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelSound.h"
#include "platform/ZelClock.h"

namespace zel {

namespace {

constexpr std::uint32_t kNoChange = 0xFFFFFFFFu;

// Ticks wrap: a is later than b when the difference is positive.
bool Later(std::uint32_t A, std::uint32_t B) { return static_cast<std::int32_t>(A - B) > 0; }

std::int32_t Volume100(std::int32_t V) { return std::clamp(V, 0, 100); }

// The player's music volume back, at the end of a duck or before a new one.
void EndDuck() {
    GlobalMusicVolume = MusicVolumeToSave();
    g_soundTransitions.DuckStart = 0;
}

}  // namespace

std::int32_t MusicVolumeToSave() {
    return Volume100(g_soundTransitions.DuckStart != 0 ? GlobalMusicVolume + g_soundTransitions.DuckAmount
                                                       : GlobalMusicVolume);
}

void TZelSound::ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn, std::int32_t,
                            std::int32_t Delay) {
    Guarded(
        [&] {
            g_soundTransitions.NextMusicName = Name;
            g_soundTransitions.ChangeStart =
                GetTickCount() + static_cast<std::uint32_t>(FadeOut) + static_cast<std::uint32_t>(Delay);
            g_soundTransitions.ChangeDuration = FadeIn;
            g_soundTransitions.NewMusicStarted = false;
        },
        [&] { return "TZelSound.ChangeMusic (" + Name + "..."; });
}

void TZelSound::TickMusicTimer(std::uint32_t Now) {
    Guarded(
        [&] {
            RewindFinished();
            ReleaseExpired(Now);
            RunDuck(Now);
            RunMusicChange(Now);
            PlayDueEffects(Now);
        },
        [&] { return "TZelSound.TickMusicTimer (" + UIntToStr(Now) + ")"; });
}

void TZelSound::RewindFinished() {
    const bool developer = owner_ != nullptr && owner_->DeveloperMode();
    std::string caption;
    for (const TOneMusic& m : MusicList) {
        const std::int64_t position = audio_.ChannelGetPosition(m.Handle);
        if (developer && position > 0) caption += m.Name + " ";
        if (m.Kind == 0 && static_cast<std::uint32_t>(position) == m.Length) {
            audio_.ChannelStop(m.Handle);
            audio_.ChannelRewind(m.Handle);
        }
    }
    if (developer) owner_->SetCaption(caption);
}

void TZelSound::ReleaseExpired(std::uint32_t Now) {
    for (std::size_t i = 0; i < MusicList.size();) {
        const TOneMusic& m = MusicList[i];
        if (m.ReleaseTime != 0 && Later(Now, m.ReleaseTime)) {
            audio_.ChannelStop(m.Handle);
            audio_.StreamFree(m.Handle);
            MusicList.erase(MusicList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void TZelSound::SetMusicVolume(const std::string& Name, std::int32_t Volume) {
    const TAudioHandle handle = GetMusicByName(Name);
    if (handle != 0) audio_.ChannelSetVolume(handle, Volume100(Volume));
}

void TZelSound::RunDuck(std::uint32_t Now) {
    if (g_soundTransitions.DuckStart == 0 || !Later(Now, g_soundTransitions.DuckStart)) return;
    const std::uint32_t elapsed = Now - g_soundTransitions.DuckStart;
    const std::uint32_t end =
        g_soundTransitions.DuckStart + static_cast<std::uint32_t>(g_soundTransitions.DuckDuration);
    const std::uint32_t riseStart = end - 1000u;
    // The fall from the volume before the duck to the lowered one, over the first second.
    if (elapsed < 1000)
        SetMusicVolume(
            CurrentMusicName,
            RoundToInt32((1.0 - elapsed / 1000.0) * g_soundTransitions.DuckAmount + GlobalMusicVolume));
    // The rise back over the last second, never above the volume it returns to.
    if (Later(Now, riseStart)) {
        const double sinceRise = static_cast<std::int32_t>(Now - riseStart);
        const std::int32_t rise =
            RoundToInt32(GlobalMusicVolume + sinceRise * g_soundTransitions.DuckAmount / 1000.0);
        SetMusicVolume(CurrentMusicName, std::min(rise, MusicVolumeToSave()));
    }
    if (Later(Now, end)) {
        EndDuck();
        SetMusicVolume(CurrentMusicName, GlobalMusicVolume);
    }
}

void TZelSound::RunMusicChange(std::uint32_t Now) {
    if (g_soundTransitions.ChangeStart == kNoChange) return;
    // The fade-out over the last second before the switch.
    const std::uint32_t toSwitch = g_soundTransitions.ChangeStart - Now;
    if (toSwitch > 0 && toSwitch < 1000)
        SetMusicVolume(CurrentMusicName,
                       RoundToInt32(static_cast<double>(toSwitch) * GlobalMusicVolume / 1000.0));
    if (!Later(Now, g_soundTransitions.ChangeStart)) return;
    if (!g_soundTransitions.NewMusicStarted) {
        StopMusic(false, "");
        PlayMusic(g_soundTransitions.NextMusicName, Volume100(GlobalMusicVolume),
                  Volume100(GlobalSoundVolume), 1, true);
    }
    // The fade-in, from 0 up to the music volume and never beyond it.
    const std::uint32_t end =
        g_soundTransitions.ChangeStart + static_cast<std::uint32_t>(g_soundTransitions.ChangeDuration);
    const double toEnd = static_cast<std::int32_t>(end - Now);
    const std::int32_t fade = RoundToInt32((1.0 - toEnd / 1000.0) * GlobalMusicVolume);
    SetMusicVolume(g_soundTransitions.NextMusicName, std::clamp(fade, 0, Volume100(GlobalMusicVolume)));
    g_soundTransitions.NewMusicStarted = true;
    if (Later(Now, end)) g_soundTransitions.ChangeStart = kNoChange;
}

void TZelSound::PlayDueEffects(std::uint32_t Now) {
    for (std::size_t i = 0; i < Effects.size();) {
        if (!Later(Now, Effects[i].StartTick)) {
            ++i;
            continue;
        }
        // Taken out first, so that a failure while playing it does not play it again every frame.
        const TSoundEffect e = Effects[i];
        Effects.erase(Effects.begin() + static_cast<std::ptrdiff_t>(i));
        PlayMusic(
            e.FileName, Volume100(RoundToInt32(static_cast<double>(e.Volume) * GlobalMusicVolume / 100.0)),
            Volume100(RoundToInt32(static_cast<double>(e.Volume) * GlobalSoundVolume / 100.0)), 0, e.Loop);
        if (e.ChangeMusicPercent > 0) StartDuck(Now, e.ChangeMusicPercent, e.ChangeMusicDuration);
    }
}

void TZelSound::StartDuck(std::uint32_t Now, std::int32_t Percent, std::int32_t Duration) {
    if (g_soundTransitions.DuckStart != 0) EndDuck();
    g_soundTransitions.DuckAmount =
        RoundToInt32(static_cast<double>(Percent) * std::min(GlobalMusicVolume, GlobalSoundVolume) / 100.0);
    SetMusicVolume(CurrentMusicName, GlobalMusicVolume - g_soundTransitions.DuckAmount);
    GlobalMusicVolume -= g_soundTransitions.DuckAmount;
    // g_soundTransitions.DuckStart 0 means no duck: a duck starting at tick 0 starts at tick 1, else it never
    // ends.
    g_soundTransitions.DuckStart = Now != 0 ? Now : 1;
    g_soundTransitions.DuckDuration = Duration;
}

}  // namespace zel
