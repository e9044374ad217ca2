#include "pictures/JpegCoefficients.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tavorine {

namespace {

struct Source : jpeg_source_mgr {
    QIODevice* device = nullptr;
    JOCTET buffer[4096];
};

struct Errors : jpeg_error_mgr {
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void startSource(j_decompress_ptr) {}

boolean fillSource(j_decompress_ptr info)
{
    auto* source = static_cast<Source*>(info->src);
    qint64 read = source->device->read(reinterpret_cast<char*>(source->buffer), sizeof source->buffer);
    if (read <= 0) {
        // As libjpeg's own sources do at the end of the data: a made-up end
        // of image, so that a short file fails as not holding a picture.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        read = 2;
    }
    source->next_input_byte = source->buffer;
    source->bytes_in_buffer = std::size_t(read);
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    auto* source = static_cast<Source*>(info->src);
    if (count <= 0)
        return;
    if (std::size_t(count) <= source->bytes_in_buffer) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= std::size_t(count);
        return;
    }
    const qint64 beyond = count - qint64(source->bytes_in_buffer);
    source->bytes_in_buffer = 0;
    source->device->seek(source->device->pos() + beyond);
}

void endSource(j_decompress_ptr) {}

[[noreturn]] void failed(j_common_ptr info)
{
    auto* errors = static_cast<Errors*>(info->err);
    (*errors->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings of a damaged file are the decoder's to give, when it decodes.
void quiet(j_common_ptr) {}

long roundedUp(long value, long multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Plain data only from here to the end of the read: libjpeg's errors jump
// out past whatever would have to be destroyed.
bool readHeader(jpeg_decompress_struct& info, Errors& errors, Source& source, double& bytes)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.src = &source;
    jpeg_read_header(&info, TRUE);
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components)
        return true;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        bytes += double(roundedUp(long(component.width_in_blocks), component.h_samp_factor))
            * double(roundedUp(long(component.height_in_blocks), component.v_samp_factor)) * double(sizeof(JBLOCK));
    }
    return true;
}

}  // namespace

JpegCoefficients readJpegCoefficients(QIODevice& device)
{
    const qint64 start = device.pos();
    jpeg_decompress_struct info{};
    Errors errors;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failed;
    errors.output_message = quiet;
    Source source;
    source.device = &device;
    source.init_source = startSource;
    source.fill_input_buffer = fillSource;
    source.skip_input_data = skipSource;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = endSource;
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;

    JpegCoefficients result;
    if (!readHeader(info, errors, source, result.bytes))
        result.problem = QString::fromLocal8Bit(errors.message);
    jpeg_destroy_decompress(&info);
    device.seek(start);
    return result;
}

}  // namespace tavorine
