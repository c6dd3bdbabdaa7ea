#pragma once
// Sounds that the audio tests make themselves: tones and the bytes of WAV files holding them.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zel::audiotest {

// Interleaved frames of a sine tone; every channel k carries the tone at amplitude / (k + 1).
inline std::vector<std::int16_t> Tone(int rate, int channels, int frames, double hz, int amplitude) {
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    const double pi = std::acos(-1.0);
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2.0 * pi * hz * i / rate);
        for (int k = 0; k < channels; ++k)
            out.push_back(static_cast<std::int16_t>(std::lrint(v * amplitude / (k + 1))));
    }
    return out;
}

inline void PutLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A canonical PCM WAV file: 16-bit samples as given, or 8-bit (unsigned, the high byte of each).
inline std::string WavBytes(int rate, int channels, const std::vector<std::int16_t>& samples, int bits = 16) {
    const std::uint32_t bytesPerSample = bits / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    std::string s = "RIFF";
    PutLE(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    PutLE(s, 16, 4);
    PutLE(s, 1, 2);  // PCM
    PutLE(s, static_cast<std::uint32_t>(channels), 2);
    PutLE(s, static_cast<std::uint32_t>(rate), 4);
    PutLE(s, static_cast<std::uint32_t>(rate * channels) * bytesPerSample, 4);
    PutLE(s, static_cast<std::uint32_t>(channels) * bytesPerSample, 2);
    PutLE(s, static_cast<std::uint32_t>(bits), 2);
    s += "data";
    PutLE(s, dataBytes, 4);
    for (const std::int16_t v : samples) {
        if (bits == 8)
            s.push_back(static_cast<char>((v >> 8) + 128));
        else
            PutLE(s, static_cast<std::uint16_t>(v), 2);
    }
    return s;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zel::audiotest
