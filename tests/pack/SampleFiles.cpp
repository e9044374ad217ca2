/*
 * Makes pictures, cut encodings and a tune for tests, and puts them on disk. Encoded bytes go
 * through writeBytes, while writePicture lets Qt encode straight to the path; both make the parent
 * folders first and throw when writing fails. photo and drawing put red above blue, and redOnTop
 * reads that back from average colours.
 */
#include "SampleFiles.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "demo/MidiWriter.h"

namespace tavorine::test {

namespace {

void makeFoldersFor(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

// Takes rows top up to but not including bottom. The band must hold at least one pixel, or the
// division is by zero; redOnTop therefore needs a picture at least three rows high.
QRgb average(const QImage& picture, int top, int bottom)
{
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    }
    return qRgb(int(r / n), int(g / n), int(b / n));
}

}  // namespace

QImage photo(QSize size, int seed)
{
    QImage picture(size, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> noise(-25, 25);
    for (int y = 0; y < size.height(); ++y) {
        // Writing QRgb values straight into the line relies on Format_RGB32 having 32 bits a
        // pixel.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const bool top = y < size.height() / 2;
        for (int x = 0; x < size.width(); ++x) {
            const int shade = 60 + 100 * x / std::max(1, size.width());
            // The strong channel is 200 and the others 30 to 79, so even with noise of 25 they
            // stay apart: at least 175 against at most 104.
            const int base[3] = {top ? 200 : shade / 2, shade / 2, top ? shade / 2 : 200};
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = std::clamp(base[i] + noise(random), 0, 255);
            line[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return picture;
}

QImage drawing(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(0, 0), QSize(size.width(), size.height() / 2)), Qt::red);
    painter.fillRect(QRect(size.width() / 4, size.height() * 3 / 5, size.width() / 2, size.height() / 5), Qt::blue);
    return picture;
}

std::string writeJpeg(const std::string& path, const QImage& picture, const ExifTags& tags)
{
    return writeBytes(path, jpegWithExif(picture, tags).toStdString());
}

// The format is passed on its own, so the suffix of path need not name it, as with a PNG called
// trial.1.
std::string writePicture(const std::string& path, const QImage& picture, const char* format)
{
    makeFoldersFor(path);
    if (!picture.save(QString::fromStdString(path), format))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string writeBytes(const std::string& path, const std::string& bytes)
{
    makeFoldersFor(path);
    QFile file(QString::fromStdString(path));
    // A short write counts as a failure too, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string cutShort(const QImage& picture, double share, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes.left(qsizetype(double(bytes.size()) * share)).toStdString();
}

std::string writeTune(const std::string& path)
{
    MidiWriter tune;
    tune.programChange(0, 0, 0, 0);
    tune.note(0, 0, 480, 0, 60, 100);
    tune.note(0, 480, 480, 0, 64, 100);
    const std::vector<unsigned char> bytes = tune.bytes();
    return writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

bool redOnTop(const QImage& picture)
{
    const QRgb top = average(picture, 0, picture.height() / 3);
    const QRgb bottom = average(picture, picture.height() * 2 / 3, picture.height());
    // White ground adds as much red as blue. In a drawing 300 high, blue fills about a fifth of
    // the bottom third, giving red 204 against blue 255, just past the margin of 40.
    return qRed(top) > qBlue(top) + 40 && qBlue(bottom) > qRed(bottom) + 40;
}

}  // namespace tavorine::test
