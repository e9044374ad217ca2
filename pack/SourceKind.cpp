/*
 * Tells pictures, tunes and other files apart without decoding them. sniffSource first looks for a
 * tune, by suffix or leading bytes, then asks pictureFormat for a format, and falls back to the
 * picture suffixes when the bytes match nothing. pictureFormat goes from the plain signature table
 * to the ISO media brands and then to the BMP and netpbm tests, and its first match wins.
 * readerAdvice takes the format names produced here, so a name changed in one place has to change
 * in the other.
 */
#include "pack/SourceKind.h"

#include <algorithm>
#include <array>

#include "pack/AsciiCase.h"

namespace tavorine {

namespace {

using namespace std::string_view_literals;

struct Signature {
    std::size_t at;
    std::string_view bytes;
    const char* format;
};

// The sv suffix keeps the zero bytes inside these strings: as plain C strings, "II*\0" would
// shrink to three bytes and the ico entry to none, which would match every file.
constexpr Signature kSignatures[] = {
    {0, "\xff\xd8\xff"sv, "jpeg"},
    {0, "\x89PNG\r\n\x1a\n"sv, "png"},
    {0, "GIF87a"sv, "gif"},
    {0, "GIF89a"sv, "gif"},
    {0, "II*\0"sv, "tiff"},
    {0, "MM\0*"sv, "tiff"},
    {8, "WEBP"sv, "webp"},
    {0, "\0\0\1\0"sv, "ico"},
    {0, "\0\0\2\0"sv, "cur"},
    {0, "/* XPM */"sv, "xpm"},
    {0, "icns"sv, "icns"},
    {0, "\x8aMNG\r\n\x1a\n"sv, "mng"},
    {0, "\xff\x0a"sv, "jxl"},
    {4, "JXL \r\n\x87\n"sv, "jxl"},
    {4, "jP  \r\n\x87\n"sv, "jp2"},
};

// ISO media files whose main brand is a still picture; the others (qt,
// isom, mp41, ...) are videos.
constexpr std::string_view kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
constexpr std::string_view kAvifBrands[] = {"avif", "avis"};

// Suffixes are compared whole, so entries need their dot and lower case.
constexpr std::string_view kPictureSuffixes[] = {
    ".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".gif", ".bmp", ".dib", ".tif", ".tiff", ".webp", ".heic", ".heif",
    ".hif", ".avif", ".tga", ".ico", ".cur", ".pbm", ".pgm", ".ppm", ".pnm", ".xpm", ".xbm", ".svg", ".svgz",
    ".jxl", ".jp2", ".icns", ".wbmp",
};
constexpr std::string_view kTuneSuffixes[] = {".mid", ".midi", ".kar"};

template <std::size_t N>
bool contains(const std::string_view (&list)[N], std::string_view item)
{
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// Two letters are too weak a sign, since text may begin with "BM", so the 32-bit little-endian
// header size at offset 14 must fit too. Bytes 28 00 00 00 give 40 and pass. The length test
// covers the highest index read, 17.
bool isBmp(std::string_view bytes)
{
    if (bytes.size() < 18 || !bytes.starts_with("BM"))
        return false;
    // The size of the header that follows the file header: one of the known ones.
    const auto header = static_cast<unsigned char>(bytes[14]) | static_cast<unsigned char>(bytes[15]) << 8;
    return (header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108
            || header == 124)
           && bytes[16] == 0 && bytes[17] == 0;
}

// P1 to P6 count only with white space after them, so text such as "P2P" is not taken for a
// picture.
bool isNetpbm(std::string_view bytes)
{
    return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6'
           && (bytes[2] == ' ' || bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == '\t');
}

std::string pictureFormat(std::string_view bytes)
{
    for (const Signature& signature : kSignatures) {
        // The size test comes first because substr throws when its start lies past the end.
        if (bytes.size() >= signature.at && bytes.substr(signature.at).starts_with(signature.bytes)) {
            // WEBP at offset 8 counts only inside a RIFF container; otherwise the search goes on
            // with the next signature.
            if (std::string_view(signature.format) != "webp" || bytes.starts_with("RIFF"))
                return signature.format;
        }
    }
    // The brand fills bytes 8 to 11, after the box size and "ftyp". A brand in neither list leaves
    // the format empty.
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") {
        const std::string_view brand = bytes.substr(8, 4);
        if (contains(kHeifBrands, brand))
            return "heif";
        if (contains(kAvifBrands, brand))
            return "avif";
    }
    if (isBmp(bytes))
        return "bmp";
    if (isNetpbm(bytes))
        return "ppm";
    return {};
}

bool isMidi(std::string_view bytes)
{
    return bytes.starts_with("MThd") || (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "RMID");
}

}  // namespace

SourceKind sniffSource(std::string_view firstBytes, std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    // Only the last dot counts: "a.b.JPG" gives ".jpg". A name without a dot gives an empty
    // suffix, which neither list holds.
    const std::string suffix = dot == std::string_view::npos ? "" : lowercase(std::string(fileName.substr(dot)));
    using Kind = SourceKind::Kind;
    if (contains(kTuneSuffixes, suffix) || isMidi(firstBytes))
        return {Kind::Tune, {}};
    if (std::string format = pictureFormat(firstBytes); !format.empty())
        return {Kind::Picture, std::move(format)};
    return {contains(kPictureSuffixes, suffix) ? Kind::Picture : Kind::Other, {}};
}

std::string readerAdvice(const std::string& format)
{
    if (format == "webp" || format == "tiff" || format == "icns" || format == "mng")
        return "the Debian package qt6-image-formats-plugins reads these";
    if (format == "jxl")
        return "a JPEG XL picture: no reader of these is installed; convert it to JPEG or PNG";
    if (format == "jp2")
        return "a JPEG 2000 picture: no reader of these is installed; convert it to JPEG or PNG";
    return {};
}

}  // namespace tavorine
