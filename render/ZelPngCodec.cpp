#include "render/ZelPngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <span>

#include "core/ZelGuard.h"

namespace zel {

namespace {

// libpng reports errors by jumping back to the setjmp of the call that is running. Each setjmp sits
// in a small function below that holds only plain data, so the jump never passes a C++ frame that
// owns anything; the owners (buffers, the libpng structures) live in the callers.

// libpng reads a chunk other than the picture data whole, in a block of its declared length, before
// it finds that the data ends sooner (a text chunk of a few bytes may claim two gigabytes). Such a
// picture fails in any case, so it is refused before libpng sees it. Picture data is streamed and
// may run to the end of the data.
bool ChunksFitTheData(std::span<const std::uint8_t> Data) {
    // Each chunk: its length and type (8 bytes), its data, its check sum (4 bytes).
    constexpr std::size_t kSignature = 8, kHead = 8, kCheck = 4;
    std::size_t at = kSignature;
    while (at + kHead <= Data.size()) {
        const std::uint64_t length = std::uint64_t{Data[at]} << 24 | std::uint64_t{Data[at + 1]} << 16 |
                                     std::uint64_t{Data[at + 2]} << 8 | Data[at + 3];
        const std::uint64_t room = Data.size() - at - kHead;
        const bool fits = length + kCheck <= room;
        if (!fits && std::memcmp(&Data[at + 4], "IDAT", 4) != 0) return false;
        if (!fits || std::memcmp(&Data[at + 4], "IEND", 4) == 0) break;
        at += kHead + static_cast<std::size_t>(length) + kCheck;
    }
    return true;
}

[[noreturn]] void OnPngError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct TPngInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Position;
};

void ReadFromMemory(png_structp Png, png_bytep Out, png_size_t Count) {
    auto* in = static_cast<TPngInput*>(png_get_io_ptr(Png));
    if (Count > in->Size - in->Position) png_error(Png, "unexpected end of data");
    std::memcpy(Out, in->Data + in->Position, Count);
    in->Position += Count;
}

struct TPngHeader {
    png_uint_32 Width;
    png_uint_32 Height;
    int BitDepth;
    int ColorType;
    png_byte Channels;
    std::size_t RowBytes;
};

int ReadHeader(png_structp Png, png_infop Info, TPngHeader* Header) {
    if (setjmp(png_jmpbuf(Png))) return 0;
    png_read_info(Png, Info);
    png_get_IHDR(Png, Info, &Header->Width, &Header->Height, &Header->BitDepth, &Header->ColorType, nullptr,
                 nullptr, nullptr);
    if (!PictureSizeAllowed(Header->Width, Header->Height)) return 0;
    if (Header->ColorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
    if (Header->ColorType == PNG_COLOR_TYPE_GRAY && Header->BitDepth < 8) png_set_expand_gray_1_2_4_to_8(Png);
    if (Header->BitDepth == 16) png_set_strip_16(Png);
    if (Header->ColorType == PNG_COLOR_TYPE_GRAY || Header->ColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(Png);
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    if (png_get_bit_depth(Png, Info) != 8) return 0;
    Header->Channels = png_get_channels(Png, Info);
    Header->RowBytes = png_get_rowbytes(Png, Info);
    return 1;
}

int ReadRows(png_structp Png, png_bytepp Rows) {
    if (setjmp(png_jmpbuf(Png))) return 0;
    png_read_image(Png, Rows);
    return 1;
}

// Four samples a pixel (colour with alpha, or a palette whose tRNS chunk libpng expanded to alpha):
// each row is read into Row and split at once into the colour and the alpha samples, so that no
// block of four samples per pixel is needed. An interlaced picture's row is put together again
// from what earlier passes left before libpng adds the next pass to it.
struct TSplitRows {
    png_uint_32 Width;
    png_uint_32 Height;
    int Passes;
    std::uint8_t* Row;
    std::uint8_t* Rgb;
    // None when the alpha samples are not kept.
    std::uint8_t* Alpha;
};

int ReadSplitRows(png_structp Png, const TSplitRows* Rows) {
    if (setjmp(png_jmpbuf(Png))) return 0;
    for (int pass = 0; pass < Rows->Passes; ++pass) {
        std::uint8_t* rgb = Rows->Rgb;
        std::uint8_t* alpha = Rows->Alpha;
        for (png_uint_32 y = 0; y < Rows->Height; ++y) {
            if (pass > 0) {
                // rgb and alpha point at the start of row y.
                std::uint8_t* dst = Rows->Row;
                for (png_uint_32 x = 0; x < Rows->Width; ++x, dst += 4) {
                    std::memcpy(dst, rgb + std::size_t{x} * 3, 3);
                    dst[3] = alpha ? alpha[x] : 255;
                }
            }
            png_read_row(Png, Rows->Row, nullptr);
            const std::uint8_t* src = Rows->Row;
            for (png_uint_32 x = 0; x < Rows->Width; ++x, src += 4, rgb += 3) {
                rgb[0] = src[0];
                rgb[1] = src[1];
                rgb[2] = src[2];
                if (alpha) *alpha++ = src[3];
            }
        }
    }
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
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

using TPngReader = TPngStructs<false>;
using TPngWriter = TPngStructs<true>;

// Row pointers into a block of Height rows of RowBytes bytes.
std::vector<png_bytep> RowPointers(std::uint8_t* Block, std::size_t Height, std::size_t RowBytes) {
    std::vector<png_bytep> rows(Height);
    for (std::size_t y = 0; y < Height; ++y) rows[y] = Block + y * RowBytes;
    return rows;
}

struct TPngOutput {
    std::vector<std::uint8_t>* Out;
};

void WriteToMemory(png_structp Png, png_bytep Data, png_size_t Count) {
    auto* out = static_cast<TPngOutput*>(png_get_io_ptr(Png));
    // No jump leaves the guard: the error exit runs after it.
    const bool appended = Guarded(
        TGuardLevel::None,
        [&] {
            out->Out->insert(out->Out->end(), Data, Data + Count);
            return true;
        },
        kNoLine, false);
    if (!appended) png_error(Png, "out of memory");
}

void FlushNothing(png_structp) {}

struct TPngImage {
    png_uint_32 Width;
    png_uint_32 Height;
    int ColorType;
    const png_bytep* Rows;
};

int WriteImage(png_structp Png, png_infop Info, const TPngImage* Image) {
    if (setjmp(png_jmpbuf(Png))) return 0;
    png_set_IHDR(Png, Info, Image->Width, Image->Height, 8, Image->ColorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (png_uint_32 y = 0; y < Image->Height; ++y) png_write_row(Png, Image->Rows[y]);
    png_write_end(Png, nullptr);
    return 1;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> Data, TPngPicture& Picture) {
    Picture = TPngPicture{};
    TPngReader reader;
    if (!reader.Info()) return false;
    if (!ChunksFitTheData(Data)) return false;
    TPngInput input{Data.data(), Data.size(), 0};
    png_set_read_fn(reader.Png(), &input, ReadFromMemory);

    TPngHeader h{};
    if (!ReadHeader(reader.Png(), reader.Info(), &h)) return false;
    if ((h.Channels != 3 && h.Channels != 4) || h.RowBytes != std::size_t{h.Width} * h.Channels) return false;

    const std::size_t pixels = std::size_t{h.Width} * h.Height;
    const bool keepAlpha = (h.ColorType & PNG_COLOR_MASK_ALPHA) != 0;
    Picture.Width = static_cast<std::int32_t>(h.Width);
    Picture.Height = static_cast<std::int32_t>(h.Height);
    Picture.ColorType = h.ColorType;
    Picture.BitDepth = h.BitDepth;
    if (h.Channels == 3) {
        // Three channels are read straight into the colour samples.
        Picture.Rgb.resize(pixels * 3);
        std::vector<png_bytep> rows = RowPointers(Picture.Rgb.data(), h.Height, h.RowBytes);
        if (ReadRows(reader.Png(), rows.data())) return true;
        Picture = TPngPicture{};
        return false;
    }
    Picture.Rgb.resize(pixels * 3);
    if (keepAlpha) {
        // Room for the surface's alpha plane, which has three bytes per pixel.
        Picture.Alpha.reserve(pixels * 3);
        Picture.Alpha.resize(pixels);
    }
    std::vector<std::uint8_t> row(h.RowBytes);
    const int passes = png_get_interlace_type(reader.Png(), reader.Info()) == PNG_INTERLACE_NONE ? 1 : 7;
    const TSplitRows rows{h.Width,    h.Height,           passes,
                          row.data(), Picture.Rgb.data(), keepAlpha ? Picture.Alpha.data() : nullptr};
    if (ReadSplitRows(reader.Png(), &rows)) return true;
    Picture = TPngPicture{};
    return false;
}

bool EncodePng(const TRgbPicture& Picture, const std::uint8_t* Alpha, std::vector<std::uint8_t>& Out) {
    Out.clear();
    if (Picture.Width <= 0 || Picture.Height <= 0) return false;
    const std::size_t width = static_cast<std::size_t>(Picture.Width);
    const std::size_t height = static_cast<std::size_t>(Picture.Height);
    if (Picture.Rgb.size() != width * height * 3) return false;

    // Rows of red, green, blue (and alpha) samples, as the codec expects them.
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (Alpha) {
        rgba.resize(width * height * 4);
        for (std::size_t i = 0; i < width * height; ++i) {
            std::memcpy(&rgba[i * 4], &Picture.Rgb[i * 3], 3);
            rgba[i * 4 + 3] = Alpha[i];
        }
        rows = RowPointers(rgba.data(), height, width * 4);
    } else {
        rows = RowPointers(const_cast<std::uint8_t*>(Picture.Rgb.data()), height, width * 3);
    }

    TPngWriter writer;
    if (!writer.Info()) return false;
    TPngOutput output{&Out};
    png_set_write_fn(writer.Png(), &output, WriteToMemory, FlushNothing);
    const TPngImage image{static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                          Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, rows.data()};
    if (WriteImage(writer.Png(), writer.Info(), &image)) return true;
    Out.clear();
    return false;
}

}  // namespace zel
