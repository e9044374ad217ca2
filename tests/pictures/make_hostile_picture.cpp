// Writes one of the pictures that try the loader, for the end-to-end tests
// and the benchmarks:
//
//   make_hostile_picture svg FILE LINKED [WxH]
//   make_hostile_picture jpeg FILE WxH progressive|baseline 444|420
//   make_hostile_picture png FILE WxH DEPTH grey|rgb|palette|greyalpha|rgba COLOUR [interlaced]
//   make_hostile_picture one-bit FILE WxH COLOUR png|bmp

#include <QFile>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <map>

#include "HostilePictures.h"

namespace {

using namespace tavorine::test;

// "1920x1080" gives 1920 x 1080. Text that does not split into two parts gives an invalid size,
// and a side that is no number becomes 0.
QSize sizeOf(const QString& text)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Empty bytes mean that the maker failed, as jpegClaiming() does when it finds no frame
    // header; they are refused before the file is opened, so none is created or truncated.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool make(const QStringList& arguments)
{
    // value() gives an empty string for an argument that is absent, so a call without arguments
    // matches no kind and returns false.
    const QString kind = arguments.value(0);
    const QString path = arguments.value(1);
    if (kind == QLatin1String("svg") && arguments.size() >= 3)
        return writeBytes(path, svgNaming(arguments[2], arguments.size() > 3 ? sizeOf(arguments[3]) : QSize(400, 300)));
    if (kind == QLatin1String("jpeg") && arguments.size() == 5)
        return writeBytes(path, jpegClaiming(sizeOf(arguments[2]), arguments[3] == QLatin1String("progressive"),
                                             arguments[4] == QLatin1String("444") ? Sampling::Full444 : Sampling::Half420));
    if (kind == QLatin1String("png") && arguments.size() >= 6) {
        static const std::map<QString, PngColour> colours = {
            {QStringLiteral("grey"), PngColour::Grey},           {QStringLiteral("rgb"), PngColour::Rgb},
            {QStringLiteral("palette"), PngColour::Palette},     {QStringLiteral("greyalpha"), PngColour::GreyAlpha},
            {QStringLiteral("rgba"), PngColour::Rgba},
        };
        const auto colour = colours.find(arguments[4]);
        if (colour == colours.end())
            return false;
        // The values follow the order of PngRecipe's members, so reordering those means changing
        // this line. A seventh argument other than "interlaced" gives a picture that is not
        // interlaced.
        return writePng(path, {sizeOf(arguments[2]), arguments[3].toInt(), colour->second, QColor(arguments[5]),
                               arguments.value(6) == QLatin1String("interlaced")});
    }
    // The format passed to save() decides how the file is written, whatever suffix the path has.
    if (kind == QLatin1String("one-bit") && arguments.size() == 5)
        return oneBitPicture(sizeOf(arguments[2]), QColor(arguments[3])).save(path, arguments[4].toLatin1().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's name, so the kind of picture is argument 0 in make().
    if (!make(app.arguments().mid(1))) {
        std::fprintf(stderr, "make_hostile_picture: cannot make that (see the usage at the top of its source)\n");
        return 1;
    }
    return 0;
}
