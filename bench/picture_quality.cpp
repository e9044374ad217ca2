// How close a resized picture is to a reference of the same size: PSNR over
// the RGB channels, and SSIM on luma (Gaussian window of 11 pixels,
// sigma 1.5, the usual constants). For pack_bench.sh.
//
//   picture_quality REFERENCE PICTURE   prints "PSNR SSIM"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Plane = std::vector<double>;

// One luma value per pixel, row after row without padding, on the 0 to 255 scale as unrounded
// doubles. The cast of the scan line needs a 32-bit image, which read() provides.
Plane luma(const QImage& image)
{
    Plane plane(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            plane[std::size_t(y) * image.width() + x] = 0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return plane;
}

// Separable Gaussian blur, the edges clamped.
Plane blurred(const Plane& plane, int width, int height)
{
    // Five pixels to each side of the centre give the 11 weights.
    constexpr int kRadius = 5;
    double weights[2 * kRadius + 1];
    double sum = 0;
    for (int i = -kRadius; i <= kRadius; ++i)
        sum += weights[i + kRadius] = std::exp(-double(i * i) / (2 * 1.5 * 1.5));
    // The raw weights add up to more than 1. Scaled to a sum of 1, they leave a flat area at its
    // own value.
    for (double& weight : weights)
        weight /= sum;
    Plane across(plane.size());
    Plane result(plane.size());
    // The Gaussian is a product of a row and a column part, so two passes of 11 products per pixel
    // replace one of 121. Clamping repeats the border pixel: at x = 0 the offsets -5 to 0 all read
    // column 0.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int i = -kRadius; i <= kRadius; ++i)
                value += weights[i + kRadius] * plane[std::size_t(y) * width + std::clamp(x + i, 0, width - 1)];
            across[std::size_t(y) * width + x] = value;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int i = -kRadius; i <= kRadius; ++i)
                value += weights[i + kRadius] * across[std::size_t(std::clamp(y + i, 0, height - 1)) * width + x];
            result[std::size_t(y) * width + x] = value;
        }
    }
    return result;
}

// Takes images of equal size that are not empty: b's plane is indexed by a's pixel count, and the
// mean divides by it.
double ssim(const QImage& a, const QImage& b)
{
    const int w = a.width();
    const int h = a.height();
    const Plane x = luma(a);
    const Plane y = luma(b);
    Plane xx(x.size()), yy(x.size()), xy(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const Plane mx = blurred(x, w, h), my = blurred(y, w, h);
    const Plane sxx = blurred(xx, w, h), syy = blurred(yy, w, h), sxy = blurred(xy, w, h);
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Variance as the mean of the squares less the square of the mean, both under the same
        // window; the covariance follows the same pattern.
        const double vx = sxx[i] - mx[i] * mx[i];
        const double vy = syy[i] - my[i] * my[i];
        const double cxy = sxy[i] - mx[i] * my[i];
        // c1 and c2 keep the quotient defined where both pictures are black and flat. Identical
        // pictures give 1; flat areas of 100 and 110 give 22006.5 / 22106.5, about 0.9955.
        total += (2 * mx[i] * my[i] + c1) * (2 * cxy + c2) / ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    return total / double(x.size());
}

double psnr(const QImage& a, const QImage& b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const double d[3] = {double(qRed(p[x]) - qRed(q[x])), double(qGreen(p[x]) - qGreen(q[x])),
                                 double(qBlue(p[x]) - qBlue(q[x]))};
            squares += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = squares / (3.0 * a.width() * a.height());
    // Identical pictures would divide by zero, so they get a fixed 99. A difference of 5 in every
    // channel is an error of 25 and gives about 34.15 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

QImage read(const char* path)
{
    QImageReader reader(QString::fromLocal8Bit(path));
    reader.setAutoTransform(true);
    // A failed read gives a null image, which stays null through the conversion, so main() can
    // test for it.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt takes the options it knows out of argc and argv, so the arguments are counted only
    // afterwards.
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_quality REFERENCE PICTURE\n");
        return 2;
    }
    const QImage reference = read(argv[1]);
    const QImage picture = read(argv[2]);
    // Both measures walk the second picture by the first one's dimensions, so unequal sizes must
    // stop here.
    if (reference.isNull() || picture.isNull() || reference.size() != picture.size()) {
        std::fprintf(stderr, "picture_quality: %s and %s are not two pictures of one size\n", argv[1], argv[2]);
        return 1;
    }
    std::printf("%.3f %.5f\n", psnr(reference, picture), ssim(reference, picture));
    return 0;
}
