#pragma once

#include <QImage>
#include <QSize>
#include <optional>
#include <string>
#include <string_view>

#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

class RegularFile;

// HEIF and AVIF pictures, as phones store their photos, read with libheif:
// Qt has no reader of them. The file's rotation and mirroring (its irot
// and imir boxes, which libheif applies) turn the picture upright; an EXIF
// orientation beside them only repeats them and is not applied again.
namespace heif {

// Whether the first bytes (12 are enough) start a HEIF or AVIF picture.
bool isHeifPicture(std::string_view firstBytes);

// A HEIF file of a package, read whole: its main picture's size and,
// once asked, its pixels and its EXIF block.
class HeifFile {
public:
    // Reads the file whole, from its start; nothing when it is no HEIF
    // file libheif reads, with the reason in problem.
    static std::optional<HeifFile> read(RegularFile& file, std::string* problem);

    HeifFile(HeifFile&& other) noexcept;
    HeifFile& operator=(HeifFile&&) = delete;
    HeifFile(const HeifFile&) = delete;
    HeifFile& operator=(const HeifFile&) = delete;
    ~HeifFile();

    // As shown, rotation applied.
    QSize size() const;

    // The main picture, upright, scaled down to fit within room when larger;
    // a null image, with the reason in problem, when it cannot be decoded or
    // its decode would pass the memory budget.
    QImage decode(QSize room, std::string* problem) const;

    // The TIFF structure of its EXIF block, empty when it has none.
    std::string exif() const;

private:
    HeifFile() = default;
    struct Parts;
    Parts* parts_ = nullptr;
};

}  // namespace heif

// For the picture loader and the header reader, which hand every file
// here first: nothing when the file is no HEIF picture, and its read
// position is then where it was.
std::optional<LoadedPicture> loadHeifPicture(RegularFile& file, QSize screen);
std::optional<PictureHeader> readHeifHeader(RegularFile& file);

}  // namespace tavorine
