#pragma once
// Test support: small PNG and JPEG pictures written with libpng and libjpeg themselves, so that the
// loaders meet pictures that the engine's own writers did not make.
#include <cstdint>
#include <string>
#include <vector>

namespace zel::testing {

struct TPngLayout {
    int Width = 0;
    int Height = 0;
    int ColorType = 2;  // 0 grey, 2 colour, 3 palette, 4 grey with alpha, 6 colour with alpha
    int BitDepth = 8;
    bool Interlaced = false;
    // Sample values, Width * Height * channels of them, row by row (palette indexes for type 3).
    std::vector<std::uint16_t> Samples;
    // Palette entries as red, green, blue triples (type 3).
    std::vector<std::uint8_t> Palette;
    // A tRNS chunk: alpha per palette entry (type 3) or one transparent sample value per channel.
    std::vector<std::uint16_t> Transparency;
    // A gAMA chunk with this file gamma, when above 0.
    double Gamma = 0;
};

// A picture of the given size, type and depth; the samples follow the pixels in reading order.
TPngLayout PngLayout(int width, int height, int colorType, int bitDepth, std::vector<std::uint16_t> samples);

std::vector<std::uint8_t> WritePng(const TPngLayout& layout);
// A black 1-bit greyscale PNG of any size, written row by row.
std::vector<std::uint8_t> WriteBlackPng(int width, int height);
// A fully transparent 8-bit colour PNG with alpha of any size, written row by row.
std::vector<std::uint8_t> WriteTransparentPng(int width, int height);
// Only the signature and the header chunk of a colour PNG with alpha of that size.
std::vector<std::uint8_t> WritePngHeader(std::uint32_t width, std::uint32_t height);

// components 1 (grey), 3 (red, green, blue) or 4 (CMYK), samples row by row.
std::vector<std::uint8_t> WriteJpeg(int width, int height, int components,
                                    const std::vector<std::uint8_t>& samples, int quality = 95);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

struct TArchiveEntry {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
    // The size the directory states, when it is not the size of Bytes.
    std::int32_t StatedSize = -1;
};

// An archive file as the engine reads it: header, 48-byte directory entries, then the bytes.
void WriteArchive(const std::string& path, const std::vector<TArchiveEntry>& entries);

}  // namespace zel::testing
