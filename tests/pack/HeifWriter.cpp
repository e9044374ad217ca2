/*
 * Encodes a QImage as a HEIC file in memory with libheif. heicOf copies the pixels into a libheif
 * image, encodes it as HEVC with the given orientation, adds an EXIF block if there is one and
 * lets the library write through append into a byte array. Error results go through check, which
 * turns them into exceptions.
 */
#include "HeifWriter.h"

#include <cstring>
#include <libheif/heif.h>
#include <stdexcept>

namespace tavorine::test {

namespace {

void check(const heif_error& error)
{
    if (error.code != heif_error_Ok)
        throw std::runtime_error(std::string("libheif: ") + error.message);
}

// libheif calls this with pieces of the finished file; bytes is the pointer that was given to
// heif_context_write. The message is a literal, so it outlives the return.
heif_error append(heif_context*, const void* data, std::size_t size, void* bytes)
{
    static_cast<QByteArray*>(bytes)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

QByteArray heicOf(const QImage& picture, int orientation, const std::optional<ExifTags>& exif)
{
    // The plane below is interleaved RGB with 8 bits a channel, so the source needs the same three
    // bytes a pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    check(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image));
    check(heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8));
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Row by row, as both sides may pad their rows: QImage aligns them to 4 bytes, so 10 pixels
    // take 30 bytes in a row of 32.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);

    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    check(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
    check(heif_encoder_set_lossy_quality(encoder, 90));
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* handle = nullptr;
    check(heif_context_encode_image(context, image, encoder, options, &handle));
    if (exif) {
        // Added after encoding, because the metadata is attached to the image handle that encoding
        // returns.
        const QByteArray block = exifTiff(*exif);
        check(heif_context_add_exif_metadata(context, handle, block.constData(), int(block.size())));
    }
    QByteArray bytes;
    heif_writer writer{1, append};
    check(heif_context_write(context, &writer, &bytes));
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

}  // namespace tavorine::test
