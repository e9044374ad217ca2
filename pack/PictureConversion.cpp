#include "pack/PictureConversion.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

#include "pack/JpegWriter.h"
#include "pack/PictureResize.h"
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

// A short write is no error to QFile; the next one, which fails, is.
bool writeAll(QFile& file, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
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
    const QSize room = screen - QSize(2, 2);
    LoadedPicture loaded;
    std::string damage;
    {
        DecoderMessages messages;
        // Decoded as large as it comes cheaply (a JPEG at n/8 of its size),
        // and scaled the rest of the way by the sharper filter.
        loaded = loadPicture(source, decodedSize(header, room) + QSize(2, 2));
        damage = messages.damage();
    }
    if (loaded.image.isNull())
        return ConvertedPicture::failure(Outcome::Unreadable, unreadableReason(header.format, loaded.reason));
    if (!damage.empty())
        return ConvertedPicture::failure(Outcome::Unreadable, "damaged: " + damage);
    QImage image = std::move(loaded.image);
    image = resizedLanczos(image, fittedSize(image.size(), room));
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
    std::string problem;
    bool written = false;
    if (result.png) {
        // libpng's word on the colour profile it writes, naming no file, is no news.
        const DecoderMessages quiet;
        QImageWriter writer(&file, "png");
        written = writer.write(image);
        problem = writer.errorString().toStdString();
    } else if (const std::optional<QByteArray> jpeg = encodeJpeg(image, kJpegQuality, &problem)) {
        written = writeAll(file, *jpeg);
    }
    written = written && file.flush();
    if (file.error() != QFileDevice::NoError)
        problem = file.errorString().toStdString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return ConvertedPicture::failure(Outcome::WriteFailed,
                                         file.error() != QFileDevice::NoError ? file.errorString().toStdString() : problem);
    result.outcome = Outcome::Written;
    return result;
}

QSize fittedSize(QSize picture, QSize room)
{
    // As the loader fits a picture, with a pixel of black on each side.
    return picture.width() > room.width() || picture.height() > room.height()
               ? picture.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
               : picture;
}

QSize decodedSize(const PictureHeader& header, QSize room)
{
    const QSize stored = header.shown;
    const QSize fitted = fittedSize(stored, room);
    if (header.format != "jpeg" || fitted == stored || !stored.isValid())
        return stored.isValid() ? stored : room;
    // Qt's JPEG reader decodes straight to n/8 of the stored size; the
    // smallest n that leaves the last quarter of the way to the filter,
    // libjpeg's own scaling being softer than it. Measured on photos
    // (bench/pack_bench.sh): a quarter is within 0.15 dB of leaving half
    // the way, at half the time; leaving none costs 0.7 dB and, on the
    // finest detail, 4 dB.
    const double factor = std::min(double(stored.width()) / fitted.width(), double(stored.height()) / fitted.height());
    constexpr double kLeftToFilter = 1.25;
    const int eighths = std::clamp(int(std::ceil(8 * kLeftToFilter / factor)), 1, 8);
    return QSize((stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8);
}

std::size_t conversionBytes(const PictureHeader& header, QSize screen)
{
    constexpr std::size_t kPixelBytes = 4;
    constexpr std::size_t kUnknown = 64 * 1024 * 1024;
    constexpr std::size_t kOverhead = 4 * 1024 * 1024;
    if (!header.shown.isValid() || header.shown.isEmpty())
        return kUnknown;
    const QSize room = screen - QSize(2, 2);
    const auto pixels = [](QSize size) { return std::size_t(size.width()) * std::size_t(size.height()); };
    // The decoded picture, a converted copy, the filter's half-way one and
    // the scaled one.
    return (2 * pixels(decodedSize(header, room)) + 2 * pixels(fittedSize(header.shown, room))) * kPixelBytes + kOverhead;
}

}  // namespace tavorine
