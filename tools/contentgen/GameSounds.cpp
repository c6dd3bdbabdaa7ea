#include "tools/contentgen/GameSounds.h"

#include <initializer_list>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zel::contentgen {

namespace {

// A mixing buffer of floating-point samples, clipped to 16 bits at the end.
class TMix {
public:
    explicit TMix(double Seconds)
        : Buffer_(static_cast<std::size_t>(std::lround(Seconds * kSampleRate)), 0.0) {}

    // A tone of Frequency Hz from Start for Length seconds, with a short attack and an exponential
    // fade; Harmonics adds overtones at falling strength, for a softer, bell-like colour.
    void Tone(double Start, double Length, double Frequency, double Level, double Decay, int Harmonics = 1) {
        const std::size_t first = static_cast<std::size_t>(std::lround(Start * kSampleRate));
        const std::size_t count = static_cast<std::size_t>(std::lround(Length * kSampleRate));
        for (std::size_t i = 0; i < count && first + i < Buffer_.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double attack = std::min(1.0, t / 0.005);
            // The last 10 ms fall to silence so that notes end without a click.
            const double release = std::min(1.0, (Length - t) / 0.01);
            double wave = 0;
            for (int h = 1; h <= Harmonics; ++h)
                wave += std::sin(2 * std::numbers::pi * Frequency * h * t) / (h * h);
            Buffer_[first + i] += Level * attack * release * std::exp(-t * Decay) * wave;
        }
    }

    // Noise from a fixed linear congruential sequence, fading fast: the body of a click.
    void Noise(double Start, double Length, double Level, double Decay) {
        std::uint32_t state = 12345;
        const std::size_t first = static_cast<std::size_t>(std::lround(Start * kSampleRate));
        const std::size_t count = static_cast<std::size_t>(std::lround(Length * kSampleRate));
        for (std::size_t i = 0; i < count && first + i < Buffer_.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const double r = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
            const double t = static_cast<double>(i) / kSampleRate;
            Buffer_[first + i] += Level * r * std::exp(-t * Decay);
        }
    }

    std::vector<std::int16_t> Samples() const {
        std::vector<std::int16_t> out;
        out.reserve(Buffer_.size());
        for (const double s : Buffer_)
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)));
        return out;
    }

private:
    std::vector<double> Buffer_;
};

double Note(int Semitones) { return 440.0 * std::pow(2.0, Semitones / 12.0); }

std::vector<std::int16_t> Click() {
    TMix m(0.06);
    m.Noise(0, 0.06, 0.25, 120);
    m.Tone(0, 0.06, 2000, 0.35, 90);
    return m.Samples();
}

// Two bright bell notes, rising.
std::vector<std::int16_t> Cash() {
    TMix m(0.6);
    m.Tone(0, 0.3, Note(12), 0.35, 8, 3);
    m.Tone(0.12, 0.48, Note(19), 0.35, 6, 3);
    return m.Samples();
}

// A low falling pair: nothing there.
std::vector<std::int16_t> NoItem() {
    TMix m(0.35);
    m.Tone(0, 0.15, Note(-12), 0.4, 10, 2);
    m.Tone(0.15, 0.2, Note(-15), 0.4, 10, 2);
    return m.Samples();
}

// A customer's short voice: a few soft notes, their steps (semitones from A4) telling the mood.
std::vector<std::int16_t> Voice(std::initializer_list<int> Steps) {
    TMix m(0.12 * static_cast<double>(Steps.size()) + 0.1);
    double start = 0;
    for (const int step : Steps) {
        m.Tone(start, 0.11, Note(step), 0.3, 12, 2);
        start += 0.12;
    }
    return m.Samples();
}

// The shop door: a soft latch click, then the little bell over the door, twice.
std::vector<std::int16_t> DoorOpen() {
    TMix m(0.7);
    m.Noise(0, 0.04, 0.2, 150);
    m.Tone(0.03, 0.3, Note(22), 0.25, 9, 3);
    m.Tone(0.2, 0.5, Note(17), 0.25, 7, 3);
    return m.Samples();
}

// A VIP on the street: a short bright fanfare rising over a fifth and an octave.
std::vector<std::int16_t> VipCommin() {
    TMix m(0.9);
    m.Tone(0, 0.16, Note(3), 0.3, 6, 3);
    m.Tone(0.15, 0.16, Note(10), 0.3, 6, 3);
    m.Tone(0.3, 0.6, Note(15), 0.32, 4, 3);
    m.Tone(0.3, 0.6, Note(10), 0.18, 4, 2);
    return m.Samples();
}

// The cleaner's greeting in the morning: a warm rising call of three notes.
std::vector<std::int16_t> GoodMorning() {
    TMix m(0.8);
    m.Tone(0, 0.2, Note(0), 0.3, 5, 2);
    m.Tone(0.18, 0.2, Note(4), 0.3, 5, 2);
    m.Tone(0.36, 0.44, Note(7), 0.32, 4, 2);
    return m.Samples();
}

// A station being cleaned: a brushing hiss over a low knock.
std::vector<std::int16_t> Garbage() {
    TMix m(0.5);
    m.Noise(0, 0.5, 0.18, 6);
    m.Tone(0, 0.12, Note(-24), 0.3, 20, 2);
    return m.Samples();
}

// A rising run of bell notes ending on a held chord, grander with Steps notes: a goal reached.
std::vector<std::int16_t> Fanfare(std::initializer_list<int> Steps) {
    TMix m(0.14 * static_cast<double>(Steps.size()) + 0.7);
    double start = 0;
    int last = 0;
    for (const int step : Steps) {
        m.Tone(start, 0.16, Note(step), 0.28, 6, 3);
        start += 0.14;
        last = step;
    }
    m.Tone(start, 0.7, Note(last), 0.3, 3, 3);
    m.Tone(start, 0.7, Note(last - 5), 0.18, 3, 2);
    return m.Samples();
}

// A paper flick and a bright little ping: a coupon earned.
std::vector<std::int16_t> DiscountNew() {
    TMix m(0.45);
    m.Noise(0, 0.05, 0.18, 90);
    m.Tone(0.04, 0.4, Note(26), 0.25, 8, 2);
    return m.Samples();
}

// The title loop: four bars of a light waltz-like tune over broken chords, 8 seconds long, so that
// its end meets its start in time; every note ends in silence before the loop's end.
std::vector<std::int16_t> TitleMusic() {
    constexpr double kBeat = 0.5;
    TMix m(16 * kBeat);
    // C major, A minor, F major, G major: root and chord tones in semitones from A4.
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int melody[16] = {3, 7, 10, 7, 0, 3, 7, 12, 8, 5, 0, 5, 10, 7, 2, -2};
    for (int bar = 0; bar < 4; ++bar) {
        m.Tone(bar * 4 * kBeat, 4 * kBeat - 0.02, Note(chords[bar][0] - 12), 0.18, 0.8, 2);
        for (int beat = 0; beat < 4; ++beat) {
            const double start = (bar * 4 + beat) * kBeat;
            m.Tone(start, kBeat - 0.01, Note(chords[bar][1 + beat % 2]), 0.08, 3, 2);
            m.Tone(start, kBeat - 0.01, Note(melody[bar * 4 + beat]), 0.22, 2.5, 3);
        }
    }
    return m.Samples();
}

// The shop's loop: four bars of a brisk tune over a walking bass, 6 seconds long, every note
// ending in silence before the loop's end.
std::vector<std::int16_t> ShopMusic() {
    constexpr double kBeat = 0.375;
    TMix m(16 * kBeat);
    // F major, D minor, B flat major, C major: semitones from A4.
    const int bass[16] = {-28, -24, -21, -24, -31, -27, -24, -27, -35, -31, -28, -31, -33, -29, -26, -29};
    const int melody[16] = {8, 12, 15, 12, 5, 8, 12, 17, 13, 10, 5, 10, 7, 10, 14, 12};
    for (int beat = 0; beat < 16; ++beat) {
        const double start = beat * kBeat;
        m.Tone(start, kBeat - 0.01, Note(bass[beat]), 0.2, 3, 2);
        m.Tone(start, kBeat * 0.6, Note(melody[beat]), 0.2, 4, 3);
    }
    return m.Samples();
}

// The start of a working day: a rising chime of three notes.
std::vector<std::int16_t> BeginLevel() {
    TMix m(1.0);
    m.Tone(0, 0.25, Note(3), 0.28, 6, 3);
    m.Tone(0.12, 0.3, Note(7), 0.28, 6, 3);
    m.Tone(0.24, 0.7, Note(10), 0.3, 4, 3);
    return m.Samples();
}

// A day's loop of boutique Episode's level Level: the shop's tune in a key of its own (a step up
// per level, a fifth up for the second boutique), four seconds long.
std::vector<std::int16_t> DayMusic(int Episode, int Level) {
    constexpr double kBeat = 0.25;
    TMix m(16 * kBeat);
    const int key = Level + (Episode - 1) * 7 - 6;
    const int bass[8] = {-28, -24, -21, -24, -33, -29, -26, -29};
    const int melody[16] = {8, 12, 15, 12, 5, 8, 12, 17, 13, 10, 5, 10, 7, 10, 14, 12};
    for (int beat = 0; beat < 16; ++beat) {
        const double start = beat * kBeat;
        m.Tone(start, kBeat - 0.01, Note(bass[beat / 2] + key), 0.18, 3, 2);
        m.Tone(start, kBeat * 0.6, Note(melody[beat] + key), 0.18, 4, 3);
    }
    return m.Samples();
}

void Put32(std::string& S, std::uint32_t V) {
    for (int i = 0; i < 4; ++i) S.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}
void Put16(std::string& S, std::uint16_t V) {
    S.push_back(static_cast<char>(V & 0xFF));
    S.push_back(static_cast<char>(V >> 8));
}

}  // namespace

std::vector<TGameSound> SynthesiseGameSounds() {
    std::vector<TGameSound> sounds{{"Data/Sounds/Click.wav", Click()},
                                   {"Data/Sounds/Cash.wav", Cash()},
                                   {"Data/Sounds/NoItem.wav", NoItem()},
                                   {"Data/Sounds/PersThanks.wav", Voice({7, 12})},
                                   {"Data/Sounds/PersLuck.wav", Voice({4, 7, 12})},
                                   {"Data/Sounds/PersNormal.wav", Voice({5})},
                                   {"Data/Sounds/PersBad.wav", Voice({0, -4})},
                                   {"Data/Sounds/PersMinusHeart.wav", Voice({-2, -7})},
                                   {"Data/Sounds/PersStartDrag.wav", Voice({2, 9})},
                                   {"Data/Sounds/PersEndDrag.wav", Voice({9, 2})},
                                   {"Data/Sounds/DoorOpen.wav", DoorOpen()},
                                   {"Data/Sounds/VipCommin.wav", VipCommin()},
                                   {"Data/Sounds/GoodMorning.wav", GoodMorning()},
                                   {"Data/Sounds/Garbage.wav", Garbage()},
                                   {"Data/Music/qnl_title_theme.wav", TitleMusic()},
                                   {"Data/Music/qnl_shop_theme.wav", ShopMusic()}};
    sounds.push_back({"Data/Sounds/BeginLevel.wav", BeginLevel()});
    sounds.push_back({"Data/Music/qnl_hidden_theme.wav", DayMusic(3, 0)});
    sounds.push_back({"Data/Sounds/GoalRiached.wav", Fanfare({3, 7, 10})});
    sounds.push_back({"Data/Sounds/ExGoalRiached.wav", Fanfare({3, 7, 10, 15})});
    sounds.push_back({"Data/Sounds/DiscountNew.wav", DiscountNew()});
    sounds.push_back({"Data/Sounds/LevelComplete.wav", Fanfare({-2, 3, 7, 10, 15})});
    // The shop floor's hands: a station or customer queued, a coupon spent with its heart, the combos.
    sounds.push_back({"Data/Sounds/ClickOnZone.wav", Click()});
    sounds.push_back({"Data/Sounds/DiscountTake.wav", DiscountNew()});
    sounds.push_back({"Data/Sounds/GetHeart.wav", Voice({12, 16})});
    sounds.push_back({"Data/Sounds/Combo2.wav", Fanfare({7, 12})});
    sounds.push_back({"Data/Sounds/Combo3.wav", Fanfare({7, 12, 16})});
    sounds.push_back({"Data/Sounds/GetDiplom.wav", Fanfare({7, 12, 19})});
    sounds.push_back({"Data/Sounds/VipLuck.wav", Voice({4, 9, 16})});
    // The shop-upgrade screen: an upgrade pointed at, an upgrade bought.
    sounds.push_back({"Data/Sounds/OnItemInShop.wav", Voice({12})});
    sounds.push_back({"Data/Sounds/ItemInShopShow.wav", Fanfare({5, 9, 12})});
    // The day's end: the shop closes, the day is lost.
    sounds.push_back({"Data/Sounds/ShopClose.wav", DoorOpen()});
    sounds.push_back({"Data/Sounds/LevelFaled.wav", Fanfare({0, -4, -9})});
    // The map's music, the one Ogg Vorbis file of the game.
    sounds.push_back({"Data/Music/qnl_map_theme.ogg", DayMusic(3, 0)});
    // The boutiques' days: five, four and, in the fourth, seven.
    for (const auto& [episode, levels] : {std::pair{1, 5}, std::pair{2, 4}, std::pair{4, 7}})
        for (int level = 0; level < levels; ++level)
            sounds.push_back(
                {"Data/Music/qnl_day_" + std::to_string(episode) + "_" + std::to_string(level) + ".wav",
                 DayMusic(episode, level)});
    return sounds;
}

std::string WavFile(const std::vector<std::int16_t>& Samples) {
    const std::uint32_t data = static_cast<std::uint32_t>(Samples.size() * 2);
    std::string s = "RIFF";
    Put32(s, 36 + data);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // one channel
    Put32(s, kSampleRate);
    Put32(s, kSampleRate * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, data);
    for (const std::int16_t v : Samples) Put16(s, static_cast<std::uint16_t>(v));
    return s;
}

}  // namespace zel::contentgen
