#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures made to try the loader: decode bombs, drawings that name other
// files, and large valid pictures of every kind, written without holding
// them whole.
namespace tavorine::test {

// Luma sampling of a JPEG's frame header: 4:4:4 samples colour at every
// pixel, 4:2:0 at every other one each way.
enum class Sampling { Full444, Half420 };

// A JPEG of a few hundred bytes whose frame header claims `claimed`; what
// follows it is what a 16 x 16 picture holds.
QByteArray jpegClaiming(QSize claimed, bool progressive, Sampling sampling);

// PNG colour types, as its header numbers them.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngRecipe {
    QSize size;
    int bitDepth = 8;
    PngColour colour = PngColour::Rgb;
    QColor fill;  // grey types take its grey; alpha types its alpha
    bool interlaced = false;
};

// Writes a PNG in one colour a row at a time: any size and depth in little
// memory. False when it could not be written.
bool writePng(const QString& path, const PngRecipe& recipe);

// An SVG drawing of `size` whose one element is an <image> naming `linked`.
QByteArray svgNaming(const QString& linked, QSize size = QSize(400, 300));

// The bytes as a gzip file holds them, as an SVG drawing may come.
QByteArray gzipped(const QByteArray& bytes);

// A picture of one bit a pixel, every pixel `colour`.
QImage oneBitPicture(QSize size, QColor colour);

}  // namespace tavorine::test
