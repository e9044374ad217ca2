/*
 * Builds test pictures as bytes, files or images. The JPEG is a real 16 x 16 one from Qt whose
 * header is patched afterwards. The PNG goes through libpng directly: samples() turns the recipe's
 * colour into one pixel, row() repeats that into one packed row, and writePng() writes the same
 * row for every line, so memory grows with the width but not with the height.
 */
#include "HostilePictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace tavorine::test {

QByteArray jpegClaiming(QSize claimed, bool progressive, Sampling sampling)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    // The frame header: marker, length, precision, height, width, the
    // number of components, then each one's id and sampling factors.
    const qsizetype frame = bytes.indexOf(progressive ? "\xff\xc2" : "\xff\xc0");
    if (frame < 0)
        return QByteArray();
    // Counted from the marker, height starts at byte 5, width at 7, and the first component's
    // sampling factors are at 11. Both sides are 16-bit, high byte first: 40000 is stored as 0x9c
    // 0x40, and a side above 65535 loses its upper bits.
    bytes[frame + 5] = char(claimed.height() >> 8);
    bytes[frame + 6] = char(claimed.height());
    bytes[frame + 7] = char(claimed.width() >> 8);
    bytes[frame + 8] = char(claimed.width());
    bytes[frame + 11] = sampling == Sampling::Full444 ? '\x11' : '\x22';
    return bytes;
}

namespace {

// The samples of one pixel at the given depth, palette index 0 for a
// palette picture.
std::vector<unsigned> samples(const PngRecipe& recipe)
{
    const unsigned top = (1u << recipe.bitDepth) - 1;
    // Maps 0..255 to 0..top, rounded to the nearest: at 4 bits top is 15, and 128 gives (1920 +
    // 127) / 255 = 8.
    const auto scaled = [top](int value) { return unsigned(value * top + 127) / 255; };
    const QColor c = recipe.fill;
    switch (recipe.colour) {
    case PngColour::Grey:
        return {scaled(qGray(c.rgb()))};
    case PngColour::Palette:
        return {0};
    case PngColour::GreyAlpha:
        return {scaled(qGray(c.rgb())), scaled(c.alpha())};
    case PngColour::Rgb:
        return {scaled(c.red()), scaled(c.green()), scaled(c.blue())};
    case PngColour::Rgba:
        return {scaled(c.red()), scaled(c.green()), scaled(c.blue()), scaled(c.alpha())};
    }
    return {};
}

std::vector<png_byte> row(const PngRecipe& recipe)
{
    const std::vector<unsigned> pixel = samples(recipe);
    const std::size_t width = std::size_t(recipe.size.width());
    std::vector<png_byte> bytes;
    if (recipe.bitDepth < 8) {
        // One sample a pixel, packed from the high bits down.
        bytes.assign((width * std::size_t(recipe.bitDepth) + 7) / 8, 0);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t bit = x * std::size_t(recipe.bitDepth);
            // At 2 bits a pixel, x = 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4, into
            // the second-highest pair of the byte.
            bytes[bit / 8] |= png_byte(pixel[0] << (8 - recipe.bitDepth - bit % 8));
        }
        return bytes;
    }
    for (std::size_t x = 0; x < width; ++x) {
        for (unsigned sample : pixel) {
            // PNG stores 16-bit samples high byte first.
            if (recipe.bitDepth == 16)
                bytes.push_back(png_byte(sample >> 8));
            bytes.push_back(png_byte(sample));
        }
    }
    return bytes;
}

}  // namespace

bool writePng(const QString& path, const PngRecipe& recipe)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    std::vector<png_byte> pixels = row(recipe);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero and control
    // goes to the clean-up with `written` still false. `pixels` is built above this point, so a
    // jump cannot skip its destructor.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, png_uint_32(recipe.size.width()), png_uint_32(recipe.size.height()), recipe.bitDepth,
                     int(recipe.colour), recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color palette[2] = {{png_byte(recipe.fill.red()), png_byte(recipe.fill.green()), png_byte(recipe.fill.blue())},
                                {0, 0, 0}};
        if (recipe.colour == PngColour::Palette)
            png_set_PLTE(png, info, palette, 2);
        png_write_info(png, info);
        // Interlaced, libpng wants the full set of rows once per pass, seven in all, and picks out
        // the pixels each pass needs.
        const int passes = recipe.interlaced ? png_set_interlace_handling(png) : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < recipe.size.height(); ++y)
                png_write_row(png, pixels.data());
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed after a failure too, and so that an error in
    // flushing the last bytes counts as one.
    return std::fclose(file) == 0 && written;
}

QByteArray svgNaming(const QString& linked, QSize size)
{
    // `linked` is filled in last, so a %1 inside it stays as it is.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"%1\" height=\"%2\"><rect width=\"100%\" height=\"100%\" fill=\"red\"/>"
                          "<image x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"%3\"/></svg>\n")
        .arg(size.width())
        .arg(size.height())
        .arg(linked)
        .toUtf8();
}

QByteArray gzipped(const QByteArray& bytes)
{
    z_stream stream{};
    // 16 more window bits: a gzip header and trailer around the data.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives room enough for the single Z_FINISH call below; total_out then trims what
    // was not used.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QImage oneBitPicture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_Mono);
    // Index 0 is the wanted colour and index 1 black, so filling with 0 gives every pixel
    // `colour`.
    image.setColorTable({colour.rgb(), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

}  // namespace tavorine::test
