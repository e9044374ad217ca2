/*
 * Streams a PNG through libpng into an area scaler, so that the scaled picture is built up as the
 * rows arrive. readPngScaled sets up one Reading, which libpng hands back to the read and error
 * callbacks, and decode feeds the scaler from it. An interlaced picture first goes through a
 * buffer of all its rows. An error inside libpng leaves by a long jump into decode, which returns
 * false with the message in the Reading.
 */
#include "pictures/PngRows.h"

#include <QColorSpace>
#include <QPointF>
#include <csetjmp>
#include <vector>

#include <png.h>

#include "pictures/AreaScaler.h"
#include "pictures/DecodeBudget.h"

namespace tavorine {

namespace {

// Passed to libpng by address, so it must not move while the png struct lives. The destructor also
// runs when either struct could not be created: libpng accepts null pointers there.
struct Reading {
    QIODevice* device = nullptr;
    QSize size;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QString problem;
    QColorSpace colourSpace;
    std::optional<AreaScaler> scaler;
    // One row, or every row of an interlaced picture.
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;

    ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng wants exactly `length` bytes, while a device may give fewer at a time, hence the loop.
// The end of the file (0) and a read error (-1) both leave through png_error, which does not
// return.
void readBytes(png_structp png, png_bytep data, std::size_t length)
{
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    while (length > 0) {
        const qint64 read = reading->device->read(reinterpret_cast<char*>(data), qint64(length));
        if (read <= 0)
            png_error(png, "the file ends before the picture does");
        data += read;
        length -= std::size_t(read);
    }
}

// libpng forbids its error callback to return, so this jumps to the setjmp in decode, once the
// message is stored where readPngScaled finds it.
[[noreturn]] void failed(png_structp png, png_const_charp message)
{
    static_cast<Reading*>(png_get_error_ptr(png))->problem = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

// Warnings of a damaged file are the decoder's to give when it is shown
// whole: scaled, the picture is read on.
void warned(png_structp, png_const_charp) {}

// As Qt's own PNG reader finds it: an ICC profile first, then the sRGB
// chunk, then gamma with or without chromaticities.
QColorSpace colourSpaceOf(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && length > 0) {
        const QColorSpace icc = QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length)));
        if (icc.isValid())
            return icc;
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent))
        return QColorSpace::SRgb;
    double gamma = 0;
    if (!png_get_gAMA(png, info, &gamma) || gamma <= 0)
        return QColorSpace();
    double white[2], red[2], green[2], blue[2];
    if (png_get_cHRM(png, info, &white[0], &white[1], &red[0], &red[1], &green[0], &green[1], &blue[0], &blue[1])) {
        // gAMA holds the encoding exponent and Qt wants the decoding one: a stored 0.45455 becomes
        // 2.2.
        const QColorSpace measured(QPointF(white[0], white[1]), QPointF(red[0], red[1]), QPointF(green[0], green[1]),
                                   QPointF(blue[0], blue[1]), QColorSpace::TransferFunction::Gamma, float(1 / gamma));
        if (measured.isValid())
            return measured;
    }
    return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, float(1 / gamma));
}

// Nothing here but what `reading` holds outlives a call: libpng's errors
// jump out past whatever would have to be destroyed.
bool decode(Reading& reading)
{
    png_structp png = reading.png;
    png_infop info = reading.info;
    // Zero on the way in, nonzero when failed() jumps back; it has to stand before the first
    // libpng call that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // Asked of the file as stored, since the conversion below gives each row an alpha byte whether
    // the picture has transparency or not.
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    reading.colourSpace = colourSpaceOf(png, info);

    // Whatever is stored becomes eight-bit red, green, blue and alpha.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    // Puts the requests above into force, so they must all precede it; only then does
    // png_get_rowbytes give the converted length.
    png_read_update_info(png, info);
    const std::size_t rowBytes = std::size_t(width) * 4;
    // The buffers below are sized by rowBytes, 400 for a width of 100; a longer row would be
    // written past their end.
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "rows of an unexpected layout");

    // libpng refuses more than a million pixels a side: the sizes are ints.
    const QSize stored{int(width), int(height)};
    reading.scaler.emplace(stored, reading.size.boundedTo(stored), alpha);
    if (passes == 1) {
        reading.pixels.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reading.pixels.data(), nullptr);
            reading.scaler->addRow(reading.pixels.data());
        }
        return true;
    }
    const double bytes = pixelBytes(stored, 4) + pixelBytes(reading.size, 4);
    if (!withinDecodeBudget(bytes)) {
        reading.problem = overDecodeBudget(stored, bytes);
        return false;
    }
    reading.pixels.resize(rowBytes * height);
    reading.rows.resize(height);
    // Set after both resizes, as growing pixels would move the bytes these point to; at 100 pixels
    // wide, row 2 starts at byte 800.
    for (png_uint_32 y = 0; y < height; ++y)
        reading.rows[y] = reading.pixels.data() + rowBytes * y;
    png_read_image(png, reading.rows.data());
    for (png_bytep row : reading.rows)
        reading.scaler->addRow(row);
    return true;
}

quint32 bigEndian(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    // Without uchar, a byte from 0x80 up could be sign-extended over the higher bytes. The bytes
    // 0, 0, 1, 44 give 256 + 44 = 300.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<PngHeader> peekPngHeader(QIODevice& device)
{
    // The signature, then the header chunk's length and type, its width,
    // height and bit depth.
    const QByteArray start = device.peek(25);
    if (start.size() < 25 || !start.startsWith("\x89PNG\r\n\x1a\n") || start.mid(12, 4) != "IHDR")
        return std::nullopt;
    const quint32 width = bigEndian(start, 16);
    const quint32 height = bigEndian(start, 20);
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return std::nullopt;
    return PngHeader{QSize(int(width), int(height)), uchar(start[24])};
}

LoadedPicture readPngScaled(QIODevice& device, QSize size)
{
    Reading reading;
    reading.device = &device;
    reading.size = size;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, failed, warned);
    if (reading.png)
        reading.info = png_create_info_struct(reading.png);
    if (!reading.info)
        return {QImage(), QStringLiteral("out of memory")};
    png_set_read_fn(reading.png, &reading, readBytes);
    if (!decode(reading))
        return {QImage(), reading.problem};
    QImage image = reading.scaler->result();
    image.setColorSpace(reading.colourSpace);
    return {image, QString()};
}

}  // namespace tavorine
