#include "render/ZelJpegCodec.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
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

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->Jump, 1);
}

// A warning (level below 0) means corrupt data, a truncated file among them: the picture would be
// incomplete, so it fails like an error. Trace messages are ignored.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) OnJpegError(cinfo);
}

// A progressive picture can be made of very many scans, each as costly as a whole picture.
constexpr int kMaxScans = 500;

void LimitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        OnJpegError(cinfo);
}

void UseErrors(TJpegErrors* errors) {
    jpeg_std_error(&errors->Base);
    errors->Base.error_exit = OnJpegError;
    errors->Base.emit_message = OnJpegMessage;
}

int ReadHeader(j_decompress_ptr cinfo, TJpegErrors* errors, const std::uint8_t* data, unsigned long size) {
    if (setjmp(errors->Jump)) return 0;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    return jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK ? 1 : 0;
}

int ReadPixels(j_decompress_ptr cinfo, TJpegErrors* errors, std::uint8_t* rgb) {
    if (setjmp(errors->Jump)) return 0;
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3 || cinfo->output_width != cinfo->image_width ||
        cinfo->output_height != cinfo->image_height)
        return 0;
    const std::size_t rowBytes = std::size_t{cinfo->output_width} * 3;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = rgb + cinfo->output_scanline * rowBytes;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return 0;
    }
    jpeg_finish_decompress(cinfo);
    return 1;
}

class TJpegDecompressor {
public:
    TJpegDecompressor() {
        cinfo.err = &errors.Base;
        UseErrors(&errors);
        progress.progress_monitor = LimitScans;
        cinfo.progress = &progress;
    }
    ~TJpegDecompressor() { jpeg_destroy_decompress(&cinfo); }
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    jpeg_decompress_struct cinfo{};
    TJpegErrors errors{};
    jpeg_progress_mgr progress{};
};

// Compressed bytes are gathered in a fixed chunk and appended to the output vector.
struct TJpegOutput {
    jpeg_destination_mgr Base;
    std::vector<std::uint8_t>* Out;
    JOCTET Chunk[65536];
};

void Append(j_compress_ptr cinfo, std::size_t count) {
    auto* dest = reinterpret_cast<TJpegOutput*>(cinfo->dest);
    // No jump leaves the guard: the error exit runs after it.
    const bool appended = Guarded(
        TGuardLevel::None,
        [&] {
            dest->Out->insert(dest->Out->end(), dest->Chunk, dest->Chunk + count);
            return true;
        },
        kNoLine, false);
    if (!appended) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    dest->Base.next_output_byte = dest->Chunk;
    dest->Base.free_in_buffer = sizeof(dest->Chunk);
}

void InitDestination(j_compress_ptr cinfo) { Append(cinfo, 0); }
boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    Append(cinfo, sizeof(TJpegOutput::Chunk));
    return TRUE;
}
void TermDestination(j_compress_ptr cinfo) {
    Append(cinfo, sizeof(TJpegOutput::Chunk) - cinfo->dest->free_in_buffer);
}

int WritePixels(j_compress_ptr cinfo, TJpegErrors* errors, TJpegOutput* dest, const std::uint8_t* rgb,
                JDIMENSION width, JDIMENSION height) {
    if (setjmp(errors->Jump)) return 0;
    jpeg_create_compress(cinfo);
    dest->Base.init_destination = InitDestination;
    dest->Base.empty_output_buffer = EmptyOutputBuffer;
    dest->Base.term_destination = TermDestination;
    cinfo->dest = &dest->Base;
    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, 90, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    const std::size_t rowBytes = std::size_t{width} * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + cinfo->next_scanline * rowBytes);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return 1;
}

class TJpegCompressor {
public:
    TJpegCompressor() {
        cinfo.err = &errors.Base;
        UseErrors(&errors);
    }
    ~TJpegCompressor() { jpeg_destroy_compress(&cinfo); }
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    jpeg_compress_struct cinfo{};
    TJpegErrors errors{};
};

bool SupportedColorSpace(const jpeg_decompress_struct& cinfo) {
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            return cinfo.num_components == 1;
        case JCS_YCbCr:
        case JCS_RGB:
            return cinfo.num_components == 3;
        default:
            return false;
    }
}

}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> data, TRgbPicture& picture) {
    picture = TRgbPicture{};
    auto decoder = std::make_unique<TJpegDecompressor>();
    jpeg_decompress_struct& cinfo = decoder->cinfo;
    if (!ReadHeader(&cinfo, &decoder->errors, data.data(), static_cast<unsigned long>(data.size())))
        return false;
    if (!SupportedColorSpace(cinfo) || !PictureSizeAllowed(cinfo.image_width, cinfo.image_height))
        return false;

    std::vector<std::uint8_t> rgb(std::size_t{cinfo.image_width} * cinfo.image_height * 3);
    if (!ReadPixels(&cinfo, &decoder->errors, rgb.data())) return false;
    picture.Width = static_cast<std::int32_t>(cinfo.image_width);
    picture.Height = static_cast<std::int32_t>(cinfo.image_height);
    picture.Rgb = std::move(rgb);
    return true;
}

bool EncodeJpeg(const TRgbPicture& picture, std::vector<std::uint8_t>& out) {
    out.clear();
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > JPEG_MAX_DIMENSION ||
        picture.Height > JPEG_MAX_DIMENSION)
        return false;
    if (picture.Rgb.size() != std::size_t(picture.Width) * std::size_t(picture.Height) * 3) return false;
    auto encoder = std::make_unique<TJpegCompressor>();
    auto dest = std::make_unique<TJpegOutput>();
    dest->Out = &out;
    if (WritePixels(&encoder->cinfo, &encoder->errors, dest.get(), picture.Rgb.data(),
                    static_cast<JDIMENSION>(picture.Width), static_cast<JDIMENSION>(picture.Height)))
        return true;
    out.clear();
    return false;
}

}  // namespace zel
