#include "pack/PictureConversion.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

#include "pack/SourceKind.h"
#include "pictures/DecoderMessages.h"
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

}  // namespace

std::string unreadableReason(const QByteArray& format, const QString& reason)
{
    std::string text = "not a picture this program reads (" + reason.toStdString() + ")";
    if (const std::string advice = readerAdvice(format.toStdString()); !advice.empty())
        text += "; " + advice;
    return text;
}

ConvertedPicture ConvertedPicture::failure(Outcome outcome, std::string problem)
{
    ConvertedPicture result;
    result.outcome = outcome;
    result.problem = std::move(problem);
    return result;
}

ConvertedPicture convertPicture(const QString& source, const PictureHeader& header, const QString& destination,
                                QSize screen)
{
    using Outcome = ConvertedPicture::Outcome;
    LoadedPicture loaded;
    std::string damage;
    {
        DecoderMessages messages;
        loaded = loadPicture(source, screen);
        damage = messages.damage();
    }
    if (loaded.image.isNull())
        return ConvertedPicture::failure(Outcome::Unreadable, unreadableReason(header.format, loaded.reason));
    if (!damage.empty())
        return ConvertedPicture::failure(Outcome::Unreadable, "damaged: " + damage);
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
        return ConvertedPicture::failure(Outcome::WriteFailed, file.errorString().toStdString());
    QImageWriter writer(&file, result.png ? "png" : "jpeg");
    if (!result.png) {
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(true);
    }
    const bool written = writer.write(image) && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        return ConvertedPicture::failure(Outcome::WriteFailed, why.toStdString());
    }
    result.outcome = Outcome::Written;
    return result;
}

std::size_t conversionBytes(const PictureHeader& header, QSize screen)
{
    constexpr std::size_t kPixelBytes = 4;
    constexpr std::size_t kUnknown = 64 * 1024 * 1024;
    constexpr std::size_t kOverhead = 4 * 1024 * 1024;
    const QSize stored = header.shown;
    if (!stored.isValid() || stored.isEmpty())
        return kUnknown;
    // As the loader fits a picture, with a pixel of black on each side.
    const QSize room = screen - QSize(2, 2);
    const QSize fitted = stored.width() > room.width() || stored.height() > room.height()
                             ? stored.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                             : stored;
    QSize decoded = stored;
    if (header.format == "jpeg" && fitted != stored) {
        // Qt's JPEG reader decodes straight to n/8 of the stored size, the
        // smallest n that does not fall below the size asked for.
        const double factor = std::min(double(stored.width()) / fitted.width(), double(stored.height()) / fitted.height());
        const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
        decoded = QSize((stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8);
    }
    const auto pixels = [](QSize size) { return std::size_t(size.width()) * std::size_t(size.height()); };
    // The decoded picture, the scaled one and a converted copy of it.
    return (pixels(decoded) + 2 * pixels(fitted)) * kPixelBytes + kOverhead;
}

}  // namespace tavorine
