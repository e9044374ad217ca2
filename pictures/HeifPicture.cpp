/*
 * Recognises a HEIF or AVIF file by its first twelve bytes, reads it whole into memory and has
 * libheif give its size, pixels and EXIF block from there. The two entry points at the end look at
 * those bytes without moving the read position, so that a file of another kind can go on to Qt's
 * reader. Once the bytes match they give a result even on failure, and the callers try no other
 * reader. The memory budget is checked before libheif decodes a pixel.
 */
#include "pictures/HeifPicture.h"

#include <QColorSpace>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <libheif/heif.h>
#include <sys/stat.h>
#include <unistd.h>

#include "package/RegularFile.h"
#include "pictures/DecodeBudget.h"

namespace tavorine {
namespace heif {

namespace {

// Phones' photos are a few megabytes; a file far past this is something else.
constexpr std::size_t kLargestFile = 256 << 20;
// libheif holds the coded planes (a byte and a half a pixel for 4:2:0,
// three for 4:4:4) beside the pixels it gives back (four), and the picture
// is converted once more: reckoned at eight bytes a pixel.
constexpr double kDecodeBytesPerPixel = 8;
constexpr int kLargestSide = 1 << 15;

// Compared with the major brand alone, bytes 8 to 11; the compatible brands after it are not
// looked at.
constexpr std::string_view kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"};

std::string reason(const heif_error& error) { return error.message ? error.message : "unknown libheif error"; }

QSize fitted(QSize picture, QSize room)
{
    if (picture.width() <= room.width() && picture.height() <= room.height())
        return picture;
    // A picture of 4032x3024 in a room of 1918x1078 becomes 1437x1078. One of 10000x1 in 100x100
    // would come out 100x0, an empty size, so each side is kept at 1 or more.
    return picture.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

struct HeifFile::Parts {
    std::string bytes;
    heif_context* context = nullptr;
    heif_image_handle* handle = nullptr;

    // Runs before bytes is destroyed, so the context goes while the memory it reads from still
    // exists. Either pointer is null when read gave up early.
    ~Parts()
    {
        if (handle)
            heif_image_handle_release(handle);
        if (context)
            heif_context_free(context);
    }
};

bool isHeifPicture(std::string_view firstBytes)
{
    if (firstBytes.size() < 12 || firstBytes.substr(4, 4) != "ftyp")
        return false;
    return std::find(std::begin(kBrands), std::end(kBrands), firstBytes.substr(8, 4)) != std::end(kBrands);
}

std::optional<HeifFile> HeifFile::read(RegularFile& source, std::string* problem)
{
    const int descriptor = source.descriptor();
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || std::size_t(status.st_size) > kLargestFile) {
        *problem = "too large for a HEIF picture";
        return std::nullopt;
    }
    // From here on the destructor of file frees what has been acquired, so the early returns clean
    // up nothing themselves.
    HeifFile file;
    file.parts_ = new Parts;
    Parts& parts = *file.parts_;
    // The descriptor's own reader reads from where it stands.
    if (::lseek(descriptor, 0, SEEK_SET) != 0) {
        *problem = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> bytes = source.read(std::size_t(status.st_size));
    if (!bytes) {
        *problem = "cannot be read";
        return std::nullopt;
    }
    // Moved into place before libheif is given the data pointer, which it keeps. Moving a HeifFile
    // later hands over only parts_, so the bytes stay at their address.
    parts.bytes = std::move(*bytes);
    parts.context = heif_context_alloc();
    heif_context_set_maximum_image_size_limit(parts.context, kLargestSide);
    heif_error error = heif_context_read_from_memory_without_copy(parts.context, parts.bytes.data(), parts.bytes.size(), nullptr);
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(parts.context, &parts.handle);
    if (error.code != heif_error_Ok) {
        *problem = "not a HEIF picture libheif reads (" + reason(error) + ")";
        return std::nullopt;
    }
    return file;
}

// The other is left with nothing to delete, and must not be asked for size, pixels or EXIF: those
// dereference parts_.
HeifFile::HeifFile(HeifFile&& other) noexcept : parts_(other.parts_) { other.parts_ = nullptr; }

HeifFile::~HeifFile() { delete parts_; }

QSize HeifFile::size() const
{
    return QSize(heif_image_handle_get_width(parts_->handle), heif_image_handle_get_height(parts_->handle));
}

QImage HeifFile::decode(QSize room, std::string* problem) const
{
    const QSize shown = size();
    if (shown.isEmpty()) {
        *problem = "a HEIF picture without a size";
        return {};
    }
    // Reckoned on the full size even for a small room, since scaling comes only after the decode:
    // a photo of 4032x3024 counts as about 98 MB.
    const double bytes = pixelBytes(shown, kDecodeBytesPerPixel);
    if (!withinDecodeBudget(bytes)) {
        *problem = overDecodeBudget(shown, bytes).toStdString();
        return {};
    }
    const bool alpha = heif_image_handle_has_alpha_channel(parts_->handle) != 0;
    heif_image* decoded = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Pictures of 10 or 12 bits a channel are brought to the eight that the QImage formats below
    // hold.
    options->convert_hdr_to_8bit = 1;
    const heif_error error = heif_decode_image(parts_->handle, &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options);
    heif_decoding_options_free(options);
    if (error.code != heif_error_Ok) {
        *problem = "a HEIF picture that does not decode (" + reason(error) + ")";
        return {};
    }
    int stride = 0;
    // Rows may be padded, so the stride, not the width times 3 or 4, tells where each one starts.
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    QImage image;
    if (pixels && width > 0 && height > 0) {
        // A view of libheif's pixels, copied as it is converted.
        const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        // Already the formats the picture loader shows in, so its own conversion leaves them
        // alone.
        image = view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    heif_image_release(decoded);
    if (image.isNull()) {
        *problem = "a HEIF picture that decodes to nothing";
        return {};
    }
    // Only ICC profiles are carried over; one that cannot be fetched leaves the picture without a
    // colour space and does not fail the decode.
    if (heif_image_handle_get_color_profile_type(parts_->handle) == heif_color_profile_type_prof
        || heif_image_handle_get_color_profile_type(parts_->handle) == heif_color_profile_type_rICC) {
        QByteArray profile(qsizetype(heif_image_handle_get_raw_color_profile_size(parts_->handle)), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(parts_->handle, profile.data()).code == heif_error_Ok)
            image.setColorSpace(QColorSpace::fromIccProfile(profile));
    }
    const QSize size = fitted(image.size(), room);
    return size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::string HeifFile::exif() const
{
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(parts_->handle, "Exif", &id, 1) < 1)
        return {};
    std::string block(heif_image_handle_get_metadata_size(parts_->handle, id), '\0');
    // Fewer than four bytes would make the subtraction below wrap around.
    if (block.size() < 4 || heif_image_handle_get_metadata(parts_->handle, id, block.data()).code != heif_error_Ok)
        return {};
    // The block starts with the offset of the TIFF header after these four bytes.
    const std::size_t offset = std::size_t(static_cast<unsigned char>(block[0])) << 24
                               | std::size_t(static_cast<unsigned char>(block[1])) << 16
                               | std::size_t(static_cast<unsigned char>(block[2])) << 8
                               | static_cast<unsigned char>(block[3]);
    // With an offset of 6, as when "Exif" and two zero bytes come first, the TIFF structure starts
    // at byte 10. Comparing with the size less 4 keeps an offset past the end from making substr
    // throw.
    return offset <= block.size() - 4 ? block.substr(4 + offset) : std::string();
}

bool startsHeif(int descriptor)
{
    char start[12];
    return ::pread(descriptor, start, sizeof start, 0) == ssize_t(sizeof start)
           && isHeifPicture(std::string_view(start, sizeof start));
}

}  // namespace heif

std::optional<LoadedPicture> loadHeifPicture(RegularFile& file, QSize screen)
{
    // By pread, which leaves the read position alone; a file shorter than twelve bytes counts as
    // no HEIF.
    if (!heif::startsHeif(file.descriptor()))
        return std::nullopt;
    std::string problem;
    const std::optional<heif::HeifFile> heif = heif::HeifFile::read(file, &problem);
    QImage image = heif ? heif->decode(screen - QSize(2, 2), &problem) : QImage();
    return LoadedPicture{image, QString::fromStdString(problem)};
}

std::optional<PictureHeader> readHeifHeader(RegularFile& file)
{
    if (!heif::startsHeif(file.descriptor()))
        return std::nullopt;
    std::string problem;
    const std::optional<heif::HeifFile> heif = heif::HeifFile::read(file, &problem);
    // An AVIF file is named "heif" too, and one libheif cannot read keeps that format with an
    // invalid size.
    return PictureHeader{"heif", heif ? heif->size() : QSize()};
}

}  // namespace tavorine
