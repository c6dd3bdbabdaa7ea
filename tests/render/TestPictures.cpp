/*
 * Builds pictures and archives as byte vectors, so that tests need no stored files. The PNG
 * writers hand libpng a callback that appends to a vector, the JPEG writer lets libjpeg fill a
 * memory block and copies it, and a bare PNG header is put together by hand. Only WriteBytes
 * touches the disk, and WriteArchive ends in it. The include order below matters, because
 * jpeglib.h needs the declarations of cstdio before it.
 */
#include "tests/render/TestPictures.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
// clang-format on

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zel::testing {

namespace {

// libpng calls this many times with small pieces, so it appends. The io pointer is the vector
// given to png_set_write_fn, which must live until writing ends.
void Collect(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Passed instead of null, for which libpng would use its own flush and treat the io pointer as a
// FILE.
void NoFlush(png_structp) {}

// Samples per pixel by PNG colour type: grey and palette index 1, grey with alpha 2, RGB 3. Any
// other value counts as RGB with alpha.
int Channels(int colorType) {
    switch (colorType) {
        case 0:
        case 3:
            return 1;
        case 4:
            return 2;
        case 2:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

// Palette, transparency, gamma and interlacing keep their defaults; a test sets them on the result
// when it needs them.
TPngLayout PngLayout(int width, int height, int colorType, int bitDepth, std::vector<std::uint16_t> samples) {
    TPngLayout s;
    s.Width = width;
    s.Height = height;
    s.ColorType = colorType;
    s.BitDepth = bitDepth;
    s.Samples = std::move(samples);
    return s;
}

// Expects one entry in Samples per channel, row after row from the top. Palette, transparency and
// gamma have to be set before png_write_info, which writes them out ahead of the image data.
std::vector<std::uint8_t> WritePng(const TPngLayout& layout) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Collect, NoFlush);
    png_set_IHDR(png, info, layout.Width, layout.Height, layout.BitDepth, layout.ColorType,
                 layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples only: 7 values give two colours and the last value is dropped.
    for (std::size_t i = 0; i + 2 < layout.Palette.size(); i += 3)
        palette.push_back({layout.Palette[i], layout.Palette[i + 1], layout.Palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<png_byte> paletteAlpha;
    png_color_16 trans{};
    if (!layout.Transparency.empty()) {
        // A palette picture has one alpha per palette entry; the other types name a single colour
        // that counts as transparent.
        if (layout.ColorType == 3) {
            for (std::uint16_t a : layout.Transparency) paletteAlpha.push_back(static_cast<png_byte>(a));
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
        } else {
            // Grey pictures use gray and RGB pictures use red, so setting both serves either type.
            trans.gray = trans.red = layout.Transparency[0];
            if (layout.Transparency.size() == 3) {
                trans.green = layout.Transparency[1];
                trans.blue = layout.Transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 1, &trans);
        }
    }
    if (layout.Gamma > 0) png_set_gAMA(png, info, layout.Gamma);
    png_write_info(png, info);
    // Lets the rows below hold one sample per byte even at 1, 2 or 4 bits.
    if (layout.BitDepth < 8) png_set_packing(png);

    // One byte per sample below 16 bits (packed by libpng), two big-endian bytes at 16.
    const std::size_t perRow = static_cast<std::size_t>(layout.Width) * Channels(layout.ColorType);
    const std::size_t bytesPerSample = layout.BitDepth == 16 ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : layout.Samples) {
        // High byte first: 0x1234 becomes 0x12, 0x34.
        if (bytesPerSample == 2) bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    // A 3 x 2 RGB picture at 8 bits needs 3 * 3 * 2 = 18 bytes. With fewer, the row pointers below
    // would lead past the end of the buffer.
    if (bytes.size() != perRow * bytesPerSample * layout.Height) throw std::logic_error("sample count");
    // png_write_image wants all rows at once, since it goes over them several times when the
    // picture is interlaced. The pointers lead into bytes, which must not change until then.
    std::vector<png_bytep> rows(layout.Height);
    for (int y = 0; y < layout.Height; ++y) rows[y] = bytes.data() + y * perRow * bytesPerSample;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

// A PNG of the given size whose rows are all rowBytes zero bytes, written row by row.
std::vector<std::uint8_t> WriteZeroRowsPng(int width, int height, int bitDepth, int colorType,
                                           std::size_t rowBytes) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Collect, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row serves for the whole height, so a large picture costs little more memory than its
    // compressed output.
    const std::vector<png_byte> row(rowBytes, 0);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<std::uint8_t> WriteBlackPng(int width, int height) {
    // One bit per pixel, rounded up to whole bytes: a width of 9 takes (9 + 7) / 8 = 2. Zero bits
    // are black in a grey picture.
    return WriteZeroRowsPng(width, height, 1, PNG_COLOR_TYPE_GRAY, (static_cast<std::size_t>(width) + 7) / 8);
}

std::vector<std::uint8_t> WriteTransparentPng(int width, int height) {
    // Four zero bytes per pixel, so alpha is 0 as well as the colour.
    return WriteZeroRowsPng(width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, static_cast<std::size_t>(width) * 4);
}

// Yields 33 bytes: the signature, then a complete IHDR chunk with a valid checksum and nothing
// after it. A reader can learn the stated size but finds no image data.
std::vector<std::uint8_t> WritePngHeader(std::uint32_t width, std::uint32_t height) {
    // Written by hand: libpng's writer refuses sizes beyond its own limits.
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // The checksum covers the chunk's type and its 13 data bytes but not the length before them,
    // so the start of the type is remembered.
    const std::size_t type = out.size();
    const auto big = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    big(width);
    big(height);
    out.insert(out.end(), {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, 0});
    big(static_cast<std::uint32_t>(crc32(0, out.data() + type, static_cast<uInt>(out.size() - type))));
    return out;
}

// Samples are interleaved and must fill width * components * height bytes, as the length is not
// checked here.
std::vector<std::uint8_t> WriteJpeg(int width, int height, int components,
                                    const std::vector<std::uint8_t>& samples, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the block itself. Pointer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Reads the input colour space, so that must be set first; it also resets the quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so that the colour of one block does not bleed into its neighbours.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, but compression only reads the row.
        // jpeg_write_scanlines advances next_scanline and so ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress does not release the memory block; it belongs to the caller and is
    // freed once copied.
    std::free(buffer);
    return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes an 8-byte header, one 48-byte record per entry and then the contents back to back.
// Numbers are little-endian.
void WriteArchive(const std::string& path, const std::vector<TArchiveEntry>& entries) {
    std::vector<std::uint8_t> out;
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(12345, 2);
    put(0, 2);
    put(static_cast<std::uint32_t>(entries.size()), 2);
    // The count again with its 16 bits inverted: 3 entries give 0xFFFC.
    put(static_cast<std::uint32_t>(entries.size()) ^ 0xFFFFu, 2);
    std::uint32_t offset = 0;
    for (const TArchiveEntry& e : entries) {
        // The length is taken before the name is padded with zeros to its fixed 35 bytes.
        out.push_back(static_cast<std::uint8_t>(e.Name.size()));
        std::string name = e.Name;
        name.resize(35, '\0');
        out.insert(out.end(), name.begin(), name.end());
        put(offset, 4);
        // A StatedSize of 0 or more is written even if it differs from the real length, so a test
        // can make a record that disagrees with its data.
        put(static_cast<std::uint32_t>(e.StatedSize >= 0 ? e.StatedSize
                                                         : static_cast<std::int32_t>(e.Bytes.size())),
            4);
        put(0, 4);
        // Counted from the first content byte and advanced by the real length: entries of 10 and 5
        // bytes start at 0 and 10, whatever size they state.
        offset += static_cast<std::uint32_t>(e.Bytes.size());
    }
    for (const TArchiveEntry& e : entries) out.insert(out.end(), e.Bytes.begin(), e.Bytes.end());
    WriteBytes(path, out);
}

}  // namespace zel::testing
