/*
 * Compresses a picture in memory with libjpeg, row by row, and returns a copy of the bytes.
 * libjpeg reports fatal errors through a callback that must not return, so failed jumps back into
 * encodeJpeg, which turns the error into an empty result and a message.
 */
#include "pack/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace tavorine {

namespace {

// manager must stay the first member: libjpeg hands back a pointer to it, and failed casts that to
// the whole Failure.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own ends the process.
[[noreturn]] void failed(j_common_ptr info)
{
    auto* failure = reinterpret_cast<Failure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Drops libjpeg's warnings and trace messages, which would otherwise go to stderr.
void quiet(j_common_ptr, int) {}

}  // namespace

std::optional<QByteArray> encodeJpeg(const QImage& picture, int quality, std::string* problem)
{
    // Gives rows of three bytes a pixel in the order red, green, blue, as JCS_RGB with 3
    // components expects.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    Failure failure {};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failed;
    failure.manager.emit_message = quiet;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // Zero on the first pass; failed comes back here with 1. It has to stand before the first
    // libjpeg call that can fail.
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(bytes);
        *problem = failure.message;
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set, and overwrites the settings that follow, so quality, coding and
    // sampling come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    for (int component = 0; component < info.num_components; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copies the bytes, so libjpeg's malloc'd buffer can be freed right after.
    QByteArray encoded(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    return encoded;
}

}  // namespace tavorine
