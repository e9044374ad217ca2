#include "pack/PictureResize.h"

#include <QColorSpace>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tavorine {

namespace {

constexpr int kLobes = 3;

double lanczos(double x)
{
    if (x == 0)
        return 1;
    if (std::abs(x) >= kLobes)
        return 0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output position along one side, the first input position it
// reads and the weights of the inputs from there on, adding up to one.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::size_t> offset;
    std::vector<float> weights;  // count per output, laid end to end
};

Taps taps(int from, int to)
{
    const double scale = double(from) / to;
    const double stretch = std::max(1.0, scale);
    const double reach = kLobes * stretch;
    Taps result;
    std::vector<double> raw;
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int first = std::max(0, int(std::floor(centre - reach)) + 1);
        const int last = std::min(from - 1, int(std::ceil(centre + reach)) - 1);
        raw.clear();
        double sum = 0;
        for (int j = first; j <= last; ++j)
            sum += raw.emplace_back(lanczos((j - centre) / stretch));
        result.first.push_back(first);
        result.count.push_back(int(raw.size()));
        result.offset.push_back(result.weights.size());
        for (const double weight : raw)
            result.weights.push_back(float(weight / sum));
    }
    return result;
}

// Down the columns: each output row a weighted sum of input rows, the
// inner loop over the bytes of a row, which the compiler vectorises.
QImage resizedDown(const QImage& picture, int height)
{
    const Taps rows = taps(picture.height(), height);
    QImage result(picture.width(), height, picture.format());
    const int bytes = picture.width() * 4;
    std::vector<float> sums(static_cast<std::size_t>(bytes));
    float* sum = sums.data();
    for (int y = 0; y < height; ++y) {
        // Rounded to the nearest when truncated below.
        std::fill(sums.begin(), sums.end(), 0.5f);
        const float* weights = rows.weights.data() + rows.offset[std::size_t(y)];
        for (int k = 0; k < rows.count[std::size_t(y)]; ++k) {
            const std::uint8_t* line = picture.constScanLine(rows.first[std::size_t(y)] + k);
            const float weight = weights[k];
            for (int b = 0; b < bytes; ++b)
                sum[b] += weight * float(line[b]);
        }
        std::uint8_t* out = result.scanLine(y);
        for (int b = 0; b < bytes; ++b)
            out[b] = std::uint8_t(std::clamp(sum[b], 0.0f, 255.0f));
    }
    return result;
}

// Along the rows: down the columns of the picture turned a quarter, and
// turned back. The filter is symmetric, so the turn changes no weight, and
// the pass down the columns is the one that vectorises.
QImage resizedAcross(const QImage& picture, int width)
{
    const QImage turned = picture.transformed(QTransform().rotate(90));
    return resizedDown(turned, width).transformed(QTransform().rotate(-90));
}

// Premultiplied, a colour may not pass its alpha.
void keepPremultiplied(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            line[x] = qRgba(std::min(qRed(line[x]), alpha), std::min(qGreen(line[x]), alpha), std::min(qBlue(line[x]), alpha), alpha);
        }
    }
}

}  // namespace

QImage resizedLanczos(const QImage& picture, QSize size)
{
    if (picture.size() == size || size.isEmpty() || picture.isNull())
        return picture;
    const bool alpha = picture.hasAlphaChannel();
    QImage source = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The pass that shrinks the picture more first, leaving the other fewer pixels.
    const bool downFirst = double(size.height()) / source.height() < double(size.width()) / source.width();
    QImage result = downFirst ? resizedAcross(resizedDown(source, size.height()), size.width())
                              : resizedDown(resizedAcross(source, size.width()), size.height());
    if (alpha)
        keepPremultiplied(result);
    result.setColorSpace(picture.colorSpace());
    return result;
}

}  // namespace tavorine
