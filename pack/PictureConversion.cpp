#include "pack/PictureConversion.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <algorithm>

#include "package/RegularFile.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

namespace {

constexpr int kJpegQuality = 90;
// Drawn art repeats a colour along a line far more often than a photo,
// whose noise makes neighbours differ.
constexpr double kFlatShare = 0.5;

bool hasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return true;
    }
    return false;
}

bool isDrawnArt(const QImage& image)
{
    std::size_t same = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 1; x < image.width(); ++x)
            same += line[x] == line[x - 1];
    }
    const double pairs = double(image.height()) * std::max(0, image.width() - 1);
    return pairs > 0 && double(same) >= kFlatShare * pairs;
}

ConvertedPicture failure(ConvertedPicture::Outcome outcome, std::string problem)
{
    ConvertedPicture result;
    result.outcome = outcome;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

ConvertedPicture convertPicture(const QString& source, const PictureHeader& header, const QString& destination,
                                QSize screen)
{
    using Outcome = ConvertedPicture::Outcome;
    std::string problem;
    if (!RegularFile::open(source.toStdString(), &problem))
        return failure(Outcome::Unreadable, problem);
    LoadedPicture loaded = loadPicture(source, screen);
    if (loaded.image.isNull())
        return failure(Outcome::Unreadable, "not a picture this program reads (" + loaded.reason.toStdString() + ")");
    QImage image = std::move(loaded.image);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);

    ConvertedPicture result;
    result.size = image.size();
    result.png = header.format != "jpeg" && (hasTransparency(image) || isDrawnArt(image));
    if (!result.png && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);

    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(Outcome::WriteFailed, "cannot write " + destination.toStdString() + ": " + file.errorString().toStdString());
    QImageWriter writer(&file, result.png ? "png" : "jpeg");
    if (!result.png) {
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(true);
    }
    const bool written = writer.write(image) && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        return failure(Outcome::WriteFailed, "cannot write " + destination.toStdString() + ": " + why.toStdString());
    }
    result.outcome = Outcome::Written;
    return result;
}

std::size_t conversionBytes(const PictureHeader& header, QSize screen)
{
    constexpr std::size_t kPixelBytes = 4;
    constexpr std::size_t kUnknown = 64 * 1024 * 1024;
    if (!header.shown.isValid())
        return kUnknown;
    const QSize fitted = header.shown.boundedTo(screen);
    const std::size_t shown = std::size_t(header.shown.width()) * std::size_t(header.shown.height());
    const std::size_t target = std::size_t(fitted.width()) * std::size_t(fitted.height());
    // A JPEG decodes straight to a size between the target's and twice its
    // sides (an eighth of the stored sides at the least); anything else
    // decodes whole before it is scaled.
    const std::size_t decoded = header.format == "jpeg" ? std::min(shown, std::max(4 * target, shown / 64)) : shown;
    // The decoded picture, the scaled one, a converted copy and the encoder's rows.
    return (decoded + 2 * target) * kPixelBytes + 4 * 1024 * 1024;
}

}  // namespace tavorine
