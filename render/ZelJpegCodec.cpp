#include "render/ZelJpegCodec.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <iterator>
#include <memory>

#include "core/ZelGuard.h"

namespace zel {

namespace {

// libjpeg's default error handler ends the process. Ours jumps back to the setjmp of the call that
// is running; each setjmp sits in a small function below that holds only plain data, so the jump
// never passes a C++ frame that owns anything. The owners live in the callers.
struct TJpegErrors {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

[[noreturn]] void OnJpegError(j_common_ptr Info) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(Info->err)->Jump, 1);
}

// A warning (level below 0) means corrupt data, a truncated file among them: the picture would be
// incomplete, so it fails like an error. Trace messages are ignored.
void OnJpegMessage(j_common_ptr Info, int Level) {
    if (Level < 0) OnJpegError(Info);
}

// A progressive picture can be made of very many scans, each as costly as a whole picture.
constexpr int kMaxScans = 500;

void LimitScans(j_common_ptr Info) {
    if (Info->is_decompressor && reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > kMaxScans)
        OnJpegError(Info);
}

void UseErrors(TJpegErrors* Errors) {
    jpeg_std_error(&Errors->Base);
    Errors->Base.error_exit = OnJpegError;
    Errors->Base.emit_message = OnJpegMessage;
}

int ReadHeader(j_decompress_ptr Info, TJpegErrors* Errors, const std::uint8_t* Data, unsigned long Size) {
    if (setjmp(Errors->Jump)) return 0;
    jpeg_create_decompress(Info);
    jpeg_mem_src(Info, Data, Size);
    return jpeg_read_header(Info, TRUE) == JPEG_HEADER_OK ? 1 : 0;
}

int ReadPixels(j_decompress_ptr Info, TJpegErrors* Errors, std::uint8_t* Rgb) {
    if (setjmp(Errors->Jump)) return 0;
    Info->out_color_space = JCS_RGB;
    jpeg_start_decompress(Info);
    if (Info->output_components != 3 || Info->output_width != Info->image_width ||
        Info->output_height != Info->image_height)
        return 0;
    const std::size_t rowBytes = std::size_t{Info->output_width} * 3;
    while (Info->output_scanline < Info->output_height) {
        JSAMPROW row = Rgb + Info->output_scanline * rowBytes;
        if (jpeg_read_scanlines(Info, &row, 1) != 1) return 0;
    }
    jpeg_finish_decompress(Info);
    return 1;
}

class TJpegDecompressor {
public:
    TJpegDecompressor() {
        Info.err = &Errors.Base;
        UseErrors(&Errors);
        Progress.progress_monitor = LimitScans;
        Info.progress = &Progress;
    }
    ~TJpegDecompressor() { jpeg_destroy_decompress(&Info); }
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    jpeg_decompress_struct Info{};
    TJpegErrors Errors{};
    jpeg_progress_mgr Progress{};
};

// Compressed bytes are gathered in a fixed chunk and appended to the output vector.
struct TJpegOutput {
    jpeg_destination_mgr Base;
    std::vector<std::uint8_t>* Out;
    JOCTET Chunk[65536];
};

void Append(j_compress_ptr Info, std::size_t Count) {
    auto* dest = reinterpret_cast<TJpegOutput*>(Info->dest);
    // No jump leaves the guard: the error exit runs after it.
    const bool appended = Guarded(
        TGuardLevel::None,
        [&] {
            dest->Out->insert(dest->Out->end(), dest->Chunk, dest->Chunk + Count);
            return true;
        },
        kNoLine, false);
    if (!appended) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    dest->Base.next_output_byte = dest->Chunk;
    dest->Base.free_in_buffer = sizeof(dest->Chunk);
}

void InitDestination(j_compress_ptr Info) { Append(Info, 0); }
boolean EmptyOutputBuffer(j_compress_ptr Info) {
    Append(Info, sizeof(TJpegOutput::Chunk));
    return TRUE;
}
void TermDestination(j_compress_ptr Info) {
    Append(Info, sizeof(TJpegOutput::Chunk) - Info->dest->free_in_buffer);
}

int WritePixels(j_compress_ptr Info, TJpegErrors* Errors, TJpegOutput* Dest, const std::uint8_t* Rgb,
                JDIMENSION Width, JDIMENSION Height) {
    if (setjmp(Errors->Jump)) return 0;
    jpeg_create_compress(Info);
    Dest->Base.init_destination = InitDestination;
    Dest->Base.empty_output_buffer = EmptyOutputBuffer;
    Dest->Base.term_destination = TermDestination;
    Info->dest = &Dest->Base;
    Info->image_width = Width;
    Info->image_height = Height;
    Info->input_components = 3;
    Info->in_color_space = JCS_RGB;
    jpeg_set_defaults(Info);
    jpeg_set_quality(Info, 90, TRUE);
    jpeg_start_compress(Info, TRUE);
    const std::size_t rowBytes = std::size_t{Width} * 3;
    while (Info->next_scanline < Info->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(Rgb + Info->next_scanline * rowBytes);
        jpeg_write_scanlines(Info, &row, 1);
    }
    jpeg_finish_compress(Info);
    return 1;
}

class TJpegCompressor {
public:
    TJpegCompressor() {
        Info.err = &Errors.Base;
        UseErrors(&Errors);
    }
    ~TJpegCompressor() { jpeg_destroy_compress(&Info); }
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    jpeg_compress_struct Info{};
    TJpegErrors Errors{};
};

// The end-of-image marker somewhere in the data after the headers. Inside the compressed data a
// 0xFF byte is always followed by 0x00 or a restart code, so a picture cut short has none; such a
// picture would only fail at its last row, after its whole pixel block was allocated.
bool HasEndMarker(const JOCTET* Data, std::size_t Size) {
    static constexpr JOCTET kEnd[] = {0xFF, 0xD9};
    return std::search(Data, Data + Size, std::begin(kEnd), std::end(kEnd)) != Data + Size;
}

bool SupportedColorSpace(const jpeg_decompress_struct& Info) {
    switch (Info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            return Info.num_components == 1;
        case JCS_YCbCr:
        case JCS_RGB:
            return Info.num_components == 3;
        default:
            return false;
    }
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> Data, TRgbPicture& Picture) {
    Picture = TRgbPicture{};
    auto decoder = std::make_unique<TJpegDecompressor>();
    jpeg_decompress_struct& cinfo = decoder->Info;
    if (!ReadHeader(&cinfo, &decoder->Errors, Data.data(), static_cast<unsigned long>(Data.size())))
        return false;
    if (!SupportedColorSpace(cinfo) || !PictureSizeAllowed(cinfo.image_width, cinfo.image_height))
        return false;
    if (!HasEndMarker(cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer)) return false;

    std::vector<std::uint8_t> rgb(std::size_t{cinfo.image_width} * cinfo.image_height * 3);
    if (!ReadPixels(&cinfo, &decoder->Errors, rgb.data())) return false;
    Picture.Width = static_cast<std::int32_t>(cinfo.image_width);
    Picture.Height = static_cast<std::int32_t>(cinfo.image_height);
    Picture.Rgb = std::move(rgb);
    return true;
}

bool EncodeJpeg(const TRgbPicture& Picture, std::vector<std::uint8_t>& Out) {
    Out.clear();
    if (Picture.Width <= 0 || Picture.Height <= 0 || Picture.Width > JPEG_MAX_DIMENSION ||
        Picture.Height > JPEG_MAX_DIMENSION)
        return false;
    if (Picture.Rgb.size() != std::size_t(Picture.Width) * std::size_t(Picture.Height) * 3) return false;
    auto encoder = std::make_unique<TJpegCompressor>();
    auto dest = std::make_unique<TJpegOutput>();
    dest->Out = &Out;
    if (WritePixels(&encoder->Info, &encoder->Errors, dest.get(), Picture.Rgb.data(),
                    static_cast<JDIMENSION>(Picture.Width), static_cast<JDIMENSION>(Picture.Height)))
        return true;
    Out.clear();
    return false;
}

}  // namespace zel
