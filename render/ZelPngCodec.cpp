#include "render/ZelPngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "core/ZelGuard.h"

namespace zel {

namespace {

// libpng reports errors by jumping back to the setjmp of the call that is running. Each setjmp sits
// in a small function below that holds only plain data, so the jump never passes a C++ frame that
// owns anything; the owners (buffers, the libpng structures) live in the callers.

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct TPngInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<TPngInput*>(png_get_io_ptr(png));
    if (count > in->Size - in->Position) png_error(png, "unexpected end of data");
    std::memcpy(out, in->Data + in->Position, count);
    in->Position += count;
}

struct TPngHeader {
    png_uint_32 Width;
    png_uint_32 Height;
    int BitDepth;
    int ColorType;
    png_byte Channels;
    std::size_t RowBytes;
};

int ReadHeader(png_structp png, png_infop info, TPngHeader* h) {
    if (setjmp(png_jmpbuf(png))) return 0;
    png_read_info(png, info);
    png_get_IHDR(png, info, &h->Width, &h->Height, &h->BitDepth, &h->ColorType, nullptr, nullptr, nullptr);
    if (!PictureSizeAllowed(h->Width, h->Height)) return 0;
    if (h->ColorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (h->ColorType == PNG_COLOR_TYPE_GRAY && h->BitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (h->BitDepth == 16) png_set_strip_16(png);
    if (h->ColorType == PNG_COLOR_TYPE_GRAY || h->ColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8) return 0;
    h->Channels = png_get_channels(png, info);
    h->RowBytes = png_get_rowbytes(png, info);
    return 1;
}

int ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return 0;
    png_read_image(png, rows);
    return 1;
}

// The libpng structures of one decoding (Write false) or encoding, freed with the object.
template <bool Write>
class TPngStructs {
public:
    TPngStructs() {
        if constexpr (Write)
            png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        else
            png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~TPngStructs() {
        if constexpr (Write)
            png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
        else
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    TPngStructs(const TPngStructs&) = delete;
    TPngStructs& operator=(const TPngStructs&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

using TPngReader = TPngStructs<false>;
using TPngWriter = TPngStructs<true>;

// Row pointers into a block of height rows of rowBytes bytes.
std::vector<png_bytep> RowPointers(std::uint8_t* block, std::size_t height, std::size_t rowBytes) {
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = block + y * rowBytes;
    return rows;
}

struct TPngOutput {
    std::vector<std::uint8_t>* Out;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<TPngOutput*>(png_get_io_ptr(png));
    // No jump leaves the guard: the error exit runs after it.
    const bool appended = Guarded(
        TGuardLevel::None,
        [&] {
            out->Out->insert(out->Out->end(), data, data + count);
            return true;
        },
        kNoLine, false);
    if (!appended) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

struct TPngImage {
    png_uint_32 Width;
    png_uint_32 Height;
    int ColorType;
    const png_bytep* Rows;
};

int WriteImage(png_structp png, png_infop info, const TPngImage* image) {
    if (setjmp(png_jmpbuf(png))) return 0;
    png_set_IHDR(png, info, image->Width, image->Height, 8, image->ColorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < image->Height; ++y) png_write_row(png, image->Rows[y]);
    png_write_end(png, nullptr);
    return 1;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> data, TPngPicture& picture) {
    picture = TPngPicture{};
    TPngReader reader;
    if (!reader.info()) return false;
    TPngInput input{data.data(), data.size(), 0};
    png_set_read_fn(reader.png(), &input, ReadFromMemory);

    TPngHeader h{};
    if (!ReadHeader(reader.png(), reader.info(), &h)) return false;
    if ((h.Channels != 3 && h.Channels != 4) || h.RowBytes != std::size_t{h.Width} * h.Channels) return false;

    const std::size_t pixels = std::size_t{h.Width} * h.Height;
    const bool keepAlpha = (h.ColorType & PNG_COLOR_MASK_ALPHA) != 0;
    // Three channels are read straight into the colour samples; four go through a block first.
    std::unique_ptr<std::uint8_t[]> block;
    std::uint8_t* target = nullptr;
    if (h.Channels == 3) {
        picture.Rgb.resize(pixels * 3);
        target = picture.Rgb.data();
    } else {
        block.reset(new std::uint8_t[pixels * 4]);
        target = block.get();
    }
    std::vector<png_bytep> rows = RowPointers(target, h.Height, h.RowBytes);
    if (!ReadRows(reader.png(), rows.data())) {
        picture = TPngPicture{};
        return false;
    }

    picture.Width = static_cast<std::int32_t>(h.Width);
    picture.Height = static_cast<std::int32_t>(h.Height);
    picture.ColorType = h.ColorType;
    picture.BitDepth = h.BitDepth;
    if (h.Channels == 3) return true;
    // Four channels: colour with alpha, or a palette whose tRNS chunk libpng expanded to alpha.
    picture.Rgb.resize(pixels * 3);
    if (keepAlpha) picture.Alpha.resize(pixels);
    const std::uint8_t* src = block.get();
    std::uint8_t* rgb = picture.Rgb.data();
    for (std::size_t i = 0; i < pixels; ++i, src += 4, rgb += 3) {
        rgb[0] = src[0];
        rgb[1] = src[1];
        rgb[2] = src[2];
        if (keepAlpha) picture.Alpha[i] = src[3];
    }
    return true;
}

bool EncodePng(const TRgbPicture& picture, const std::uint8_t* alpha, std::vector<std::uint8_t>& out) {
    out.clear();
    if (picture.Width <= 0 || picture.Height <= 0) return false;
    const std::size_t width = static_cast<std::size_t>(picture.Width);
    const std::size_t height = static_cast<std::size_t>(picture.Height);
    if (picture.Rgb.size() != width * height * 3) return false;

    // Rows of red, green, blue (and alpha) samples, as the codec expects them.
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (alpha) {
        rgba.resize(width * height * 4);
        for (std::size_t i = 0; i < width * height; ++i) {
            std::memcpy(&rgba[i * 4], &picture.Rgb[i * 3], 3);
            rgba[i * 4 + 3] = alpha[i];
        }
        rows = RowPointers(rgba.data(), height, width * 4);
    } else {
        rows = RowPointers(const_cast<std::uint8_t*>(picture.Rgb.data()), height, width * 3);
    }

    TPngWriter writer;
    if (!writer.info()) return false;
    TPngOutput output{&out};
    png_set_write_fn(writer.png(), &output, WriteToMemory, FlushNothing);
    const TPngImage image{static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                          alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, rows.data()};
    if (WriteImage(writer.png(), writer.info(), &image)) return true;
    out.clear();
    return false;
}

}  // namespace zel
