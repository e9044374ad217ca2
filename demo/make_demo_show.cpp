// Draws the pictures of the bundled demo show. Shapes and gradients only:
// text would need a font and a running GUI application.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numbers>

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "demo/GifWriter.h"

namespace tavorine {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Our own generator with a fixed seed, so that every build draws the same
// pictures.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}

    double between(double low, double high)
    {
        // The unsigned arithmetic wraps at 32 bits. The top 24 bits become a fraction from 0 up to
        // but not including 1, so between(0.1, 0.9) stays under 0.9. Each call advances the state,
        // so adding or removing one changes the values drawn after it.
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * double(state_ >> 8) / double(1u << 24);
    }

private:
    std::uint32_t state_;
};

// Blends channel by channel, alpha included, with t from 0 for a to 1 for b. Adding 0.5 makes the
// cut to int round to the nearest: halfway from 0 to 255 is 127.5, which becomes 128.
QColor mix(const QColor& a, const QColor& b, double t)
{
    auto channel = [t](int from, int to) { return int(from + (to - from) * t + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

// Samples height, which maps x to y in pixels, at points less than 4 pixels apart. A width of 1024
// gives 257 steps and 258 points, the last at w itself, so the shape reaches the right edge.
template <typename Height>
QPolygonF skyline(double w, Height height)
{
    QPolygonF line;
    const int steps = int(w / 4) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double x = w * i / steps;
        line << QPointF(x, height(x));
    }
    return line;
}

// The land or water under a skyline, down to the bottom edge.
QPolygonF below(const QPolygonF& line, double bottom)
{
    QPolygonF area = line;
    // Bottom right comes first because the line ends at the right; the other order would make the
    // outline cross itself.
    area << QPointF(line.back().x(), bottom) << QPointF(line.front().x(), bottom);
    return area;
}

// The phase counts in turns, not radians. With one cycle and phase 0, x at a quarter of w gives 1,
// which lowers a skyline because y grows downwards.
double wave(double x, double w, double cycles, double phase)
{
    return std::sin(kTau * (x / w * cycles + phase));
}

// Leaves the painter with no pen and the given brush. Some pictures rely on the missing pen for
// the shapes they draw next.
void fillDisc(QPainter& p, QPointF centre, double radius, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(centre, radius, radius);
}

// Fades from the given colour at the centre to the same colour with alpha 0 at the radius. Filling
// a disc of that radius with it therefore leaves no visible rim.
QRadialGradient halo(QPointF centre, double radius, const QColor& colour)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    QColor clear = colour;
    clear.setAlpha(0);
    gradient.setColorAt(1, clear);
    return gradient;
}

void drawSunset(QPainter& p, double w, double h)
{
    // The gradient can end at 0.7 of the height: the farthest hills, with base 0.66 and a swing of
    // at most 0.0455, cover everything from about 0.706 down.
    QLinearGradient sky(0, 0, 0, 0.7 * h);
    sky.setColorAt(0.0, QColor(0x2b, 0x10, 0x55));
    sky.setColorAt(0.45, QColor(0x8a, 0x2f, 0x6f));
    sky.setColorAt(0.75, QColor(0xe8, 0x5d, 0x3f));
    sky.setColorAt(1.0, QColor(0xff, 0xb8, 0x4d));
    p.fillRect(QRectF(0, 0, w, h), sky);

    const QPointF sun(0.58 * w, 0.6 * h);
    const double radius = 0.11 * h;
    fillDisc(p, sun, 4 * radius, halo(sun, 4 * radius, QColor(255, 228, 150, 170)));
    QLinearGradient disc(0, sun.y() - radius, 0, sun.y() + radius);
    disc.setColorAt(0, QColor(0xff, 0xf6, 0xc4));
    disc.setColorAt(1, QColor(0xff, 0xc2, 0x4b));
    fillDisc(p, sun, radius, disc);

    // The pen is still off from fillDisc, so these bands have no outline. A corner radius of half
    // the band gives them round ends.
    p.setBrush(QColor(0xff, 0x9e, 0x8a, 110));
    const double band = 0.018 * h;
    p.drawRoundedRect(QRectF(0.38 * w, 0.55 * h, 0.3 * w, band), band / 2, band / 2);
    p.drawRoundedRect(QRectF(0.5 * w, 0.585 * h, 0.34 * w, band), band / 2, band / 2);
    p.drawRoundedRect(QRectF(0.1 * w, 0.3 * h, 0.26 * w, band), band / 2, band / 2);
    p.drawRoundedRect(QRectF(0.2 * w, 0.33 * h, 0.18 * w, band), band / 2, band / 2);

    struct Hills {
        double base, tall, cycles, phase;
        QColor colour;
    };
    // Ordered from far to near, since each polygon reaches the bottom edge and covers what lies
    // behind it. base and tall are fractions of the picture height.
    const Hills ranges[] = {
        {0.66, 0.035, 1.6, 0.1, QColor(0xa2, 0x3e, 0x64)},
        {0.74, 0.045, 1.1, 0.55, QColor(0x5e, 0x1f, 0x52)},
        {0.86, 0.05, 0.8, 0.3, QColor(0x26, 0x0b, 0x2e)},
    };
    for (const Hills& range : ranges) {
        const QPolygonF line = skyline(w, [&](double x) {
            // The second wave, 4.3 times as frequent and 0.3 times as tall, roughens the outline.
            // Together they stray at most 1.3 times tall from base.
            return h * (range.base + range.tall * wave(x, w, range.cycles, range.phase) +
                        0.3 * range.tall * wave(x, w, 4.3 * range.cycles, range.phase));
        });
        p.setBrush(range.colour);
        p.drawPolygon(below(line, h));
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2a, 0x0f, 0x33), std::max(1.5, 0.003 * h), Qt::SolidLine, Qt::RoundCap));
    const QPointF birds[] = {{0.22, 0.18}, {0.27, 0.22}, {0.31, 0.16}, {0.36, 0.21}};
    for (const QPointF& at : birds) {
        const double x = at.x() * w;
        const double y = at.y() * h;
        const double s = 0.015 * w;
        QPainterPath bird(QPointF(x - s, y - 0.4 * s));
        bird.quadTo(x - 0.5 * s, y - 0.7 * s, x, y);
        bird.quadTo(x + 0.5 * s, y - 0.7 * s, x + s, y - 0.4 * s);
        p.drawPath(bird);
    }
}

// Paints discs from the largest to the smallest, so that rings of width radius / count remain. The
// count must be at least 2, because the blend divides by count - 1. Translucent discs add up, so
// such a set grows denser towards the centre.
void drawRingSet(QPainter& p, QPointF centre, double radius, int count, const QColor& outer,
                 const QColor& inner)
{
    for (int i = 0; i < count; ++i) {
        const QColor colour = mix(outer, inner, double(i) / (count - 1));
        fillDisc(p, centre, radius * (count - i) / count, i % 2 ? colour.darker(150) : colour);
    }
}

void drawRings(QPainter& p, double w, double h)
{
    QRadialGradient back(QPointF(0.4 * w, 0.55 * h), 0.8 * w);
    back.setColorAt(0, QColor(0x3a, 0x0c, 0x5e));
    back.setColorAt(1, QColor(0x12, 0x02, 0x1f));
    p.fillRect(QRectF(0, 0, w, h), back);
    drawRingSet(p, QPointF(0.38 * w, 0.56 * h), 0.5 * h, 11, QColor(0x4b, 0x13, 0x7a),
                QColor(0xe9, 0xc6, 0xff));
    drawRingSet(p, QPointF(0.8 * w, 0.24 * h), 0.2 * h, 6, QColor(0x7b, 0x2c, 0xbf, 170),
                QColor(0xff, 0xd6, 0xff, 170));
    drawRingSet(p, QPointF(0.84 * w, 0.8 * h), 0.1 * h, 4, QColor(0x9d, 0x4e, 0xdd, 200),
                QColor(0xf3, 0xe8, 0xff, 200));
}

void drawCheckerboard(QPainter& p, double w, double h)
{
    QLinearGradient light(0, 0, w, h);
    light.setColorAt(0, QColor(0xff, 0xf3, 0xe0));
    light.setColorAt(1, QColor(0xf6, 0xd8, 0xb8));
    p.fillRect(QRectF(0, 0, w, h), light);

    QLinearGradient dark(0, 0, w, h);
    dark.setColorAt(0, QColor(0x8d, 0x12, 0x1a));
    dark.setColorAt(1, QColor(0xe6, 0x39, 0x46));
    const double cell = h / 12;
    for (int row = 0; row * cell < h; ++row) {
        // Starting at row % 2 shifts every other row by one cell. The light cells are the
        // background showing through.
        for (int column = row % 2; column * cell < w; column += 2)
            p.fillRect(QRectF(column * cell, row * cell, cell, cell), dark);
    }
}

void drawBlobs(QPainter& p, double w, double h)
{
    QLinearGradient back(0, 0, w, h);
    back.setColorAt(0, QColor(0xff, 0xc8, 0xdd));
    back.setColorAt(1, QColor(0xe2, 0xc2, 0xff));
    p.fillRect(QRectF(0, 0, w, h), back);

    const QColor tints[] = {
        QColor(0xff, 0x70, 0xa6), QColor(0xff, 0x97, 0x70), QColor(0xc7, 0x7d, 0xff),
        QColor(0x70, 0xd6, 0xff), QColor(0xff, 0xf1, 0xe6), QColor(0xff, 0xd6, 0x70),
    };
    Scatter scatter(7);
    for (int i = 0; i < 24; ++i) {
        const QPointF centre(scatter.between(-0.05, 1.05) * w, scatter.between(-0.05, 1.05) * h);
        const double radius = scatter.between(0.08, 0.32) * h;
        QColor tint = tints[i % std::size(tints)];
        tint.setAlpha(int(scatter.between(130, 210)));
        fillDisc(p, centre, radius, halo(centre, radius, tint));
    }
}

void drawStripes(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(0x7f, 0x4a, 0x0a));
    const QColor colours[] = {
        QColor(0xfb, 0xe7, 0xa1), QColor(0xf4, 0xc5, 0x42), QColor(0xe9, 0xa1, 0x26),
        QColor(0xd0, 0x7c, 0x12), QColor(0xa8, 0x5a, 0x0c), QColor(0xf7, 0xd7, 0x74),
    };
    const double widths[] = {0.09, 0.05, 0.12, 0.03, 0.07, 0.1, 0.04};
    // Half the diagonal: once the origin is at the centre, a square reaching this far each way
    // covers the picture at any angle. At 480 by 640 it is 400.
    const double reach = std::hypot(w, h) / 2;
    // The transform is not undone here; render makes a new painter for each picture, so it cannot
    // reach the next one.
    p.translate(w / 2, h / 2);
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    double y = -reach;
    for (int i = 0; y < reach; ++i) {
        const double width = widths[i % std::size(widths)] * h;
        QLinearGradient satin(0, y, 0, y + width);
        const QColor colour = colours[i % std::size(colours)];
        satin.setColorAt(0, colour.lighter(125));
        satin.setColorAt(1, colour);
        p.fillRect(QRectF(-reach, y, 2 * reach, width), satin);
        y += width + 0.006 * h;
    }
}

void drawDots(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(0x26, 0x46, 0x53));
    const QPointF focus(0.3 * w, 0.4 * h);
    // Distance from the focus to the bottom right corner, the farthest one, so d below stays under
    // 1.
    const double farthest = std::hypot(0.7 * w, 0.6 * h);
    const double spacing = w / 16;
    const QColor near(0xe9, 0xc4, 0x6a);
    const QColor middle(0xf4, 0xa2, 0x61);
    const QColor far(0xe7, 0x6f, 0x51);
    for (double y = spacing / 2; y < h; y += spacing) {
        for (double x = spacing / 2; x < w; x += spacing) {
            const double d = std::hypot(x - focus.x(), y - focus.y()) / farthest;
            const QColor colour = d < 0.3 ? near : d < 0.6 ? middle : far;
            // The radius shrinks from 0.46 of the spacing at the focus towards 0.115 at d = 1.
            // Staying below half the spacing keeps the dots from touching.
            fillDisc(p, QPointF(x, y), spacing * 0.46 * (1 - 0.75 * d), colour);
        }
    }
}

void drawNight(QPainter& p, double w, double h)
{
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x02, 0x03, 0x14));
    sky.setColorAt(0.7, QColor(0x0b, 0x1d, 0x51));
    sky.setColorAt(1, QColor(0x27, 0x4b, 0x7a));
    p.fillRect(QRectF(0, 0, w, h), sky);

    Scatter scatter(11);
    const double unit = w / 960;
    for (int i = 0; i < 260; ++i) {
        const double x = scatter.between(0, w);
        // The power pushes stars towards the top: a draw of 0.5 becomes about 0.33, so the star
        // sits at 0.26 of the height instead of 0.4.
        const double y = std::pow(scatter.between(0, 1), 1.6) * 0.8 * h;
        const double radius = scatter.between(0.4, 1.6) * unit;
        const int alpha = int(scatter.between(110, 255));
        // Picks 0, 23 and so on up to 253, so 12 of the 260 stars get a glow, painted first to
        // keep the star on top.
        if (i % 23 == 0)
            fillDisc(p, QPointF(x, y), 8 * radius, halo(QPointF(x, y), 8 * radius, QColor(200, 215, 255, 90)));
        fillDisc(p, QPointF(x, y), radius, QColor(235, 240, 255, alpha));
    }

    const QPointF moon(0.74 * w, 0.24 * h);
    const double radius = 0.09 * h;
    fillDisc(p, moon, 3.5 * radius, halo(moon, 3.5 * radius, QColor(215, 225, 255, 70)));
    QPainterPath disc;
    disc.addEllipse(moon, radius, radius);
    QPainterPath shadow;
    // Cut out of the disc rather than painted over it, so the sky and glow show through. The
    // offset is up and to the right, and the shadow passes the moon's edge there, leaving a
    // crescent open on that side.
    shadow.addEllipse(moon + QPointF(0.38 * radius, -0.18 * radius), 0.86 * radius, 0.86 * radius);
    p.setBrush(QColor(0xf3, 0xf0, 0xcf));
    p.drawPath(disc.subtracted(shadow));

    const QColor hills[] = {QColor(0x0d, 0x1c, 0x3d), QColor(0x05, 0x0b, 0x1e)};
    for (int i = 0; i < 2; ++i) {
        const QPolygonF line = skyline(w, [&](double x) {
            return h * (0.82 + 0.07 * i + 0.04 * wave(x, w, 1.2 + 0.5 * i, 0.2 + 0.45 * i) +
                        0.012 * wave(x, w, 5.0, 0.3 * i));
        });
        p.setBrush(hills[i]);
        p.drawPolygon(below(line, h));
    }
}

void drawWaves(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(0xe0, 0xfb, 0xfc));
    const QColor top(0xa8, 0xe6, 0xf0);
    const QColor middle(0x00, 0x77, 0xb6);
    const QColor bottom(0x03, 0x04, 0x5e);
    const int layers = 12;
    for (int i = 0; i < layers; ++i) {
        const double t = double(i) / (layers - 1);
        const double base = h * (0.1 + 0.075 * i);
        const double tall = h * (0.018 + 0.012 * t);
        const QPolygonF crest = skyline(w, [&](double x) {
            return base + tall * wave(x, w, 2.0 + 0.35 * i, 0.13 * i) +
                   0.35 * tall * wave(x, w, 5.5 + 0.6 * i, 0.29 * i);
        });
        // Turns off the white pen left by the previous layer's crest line, which would otherwise
        // outline the sides and bottom of this fill too.
        p.setPen(Qt::NoPen);
        // Two blends joined at middle: layer 5 has t = 0.45 and lies 0.91 of the way from top to
        // middle, layer 6 has t = 0.55 and lies 0.09 of the way on to bottom.
        p.setBrush(t < 0.5 ? mix(top, middle, 2 * t) : mix(middle, bottom, 2 * t - 1));
        p.drawPolygon(below(crest, h));
        p.setPen(QPen(QColor(255, 255, 255, 110), std::max(1.0, 0.004 * h)));
        p.drawPolyline(crest);
    }
}

void drawMandala(QPainter& p, double w, double h)
{
    const QPointF centre(w / 2, h / 2);
    QRadialGradient back(centre, 0.75 * std::max(w, h));
    back.setColorAt(0, QColor(0x7b, 0x0d, 0x4f));
    back.setColorAt(1, QColor(0x1f, 0x02, 0x16));
    p.fillRect(QRectF(0, 0, w, h), back);

    const QColor colours[] = {
        QColor(0x9d, 0x0b, 0x5b), QColor(0xc9, 0x17, 0x7e), QColor(0xe8, 0x3f, 0x9a),
        QColor(0xf7, 0x7f, 0xbe), QColor(0xff, 0xc2, 0xe2),
    };
    const int petals[] = {16, 12, 10, 8, 6};
    const double size = std::min(w, h);
    for (int layer = 0; layer < 5; ++layer) {
        const double reach = 0.47 * size * (1 - 0.17 * layer);
        const double length = 0.55 * reach;
        // Caps a petal at 0.45 of its share of the circle, so crowded layers stay distinct. At
        // size 600 the 16 outer petals get about 50 pixels from this cap, while the six innermost
        // take 0.7 of their length, about 35.
        const double breadth = std::min(length * 0.7, kTau * reach / petals[layer] * 0.45);
        QLinearGradient shade(0, -reach, 0, -reach + length);
        shade.setColorAt(0, colours[layer].lighter(130));
        shade.setColorAt(1, colours[layer].darker(120));
        p.setPen(QPen(colours[layer].darker(170), std::max(1.0, 0.003 * size)));
        p.setBrush(shade);
        for (int k = 0; k < petals[layer]; ++k) {
            // Restoring after each petal keeps the moves and rotations from adding up. The pen and
            // brush set above survive it.
            p.save();
            p.translate(centre);
            // Odd layers turn by half a step, so layer 1 with its 12 petals starts at 15 degrees
            // rather than 0.
            p.rotate(360.0 * (k + 0.5 * (layer % 2)) / petals[layer]);
            p.drawEllipse(QRectF(-breadth / 2, -reach, breadth, length));
            p.restore();
        }
    }
    p.setPen(QPen(QColor(0xef, 0x47, 0x6f), 0.015 * size));
    p.setBrush(QColor(0xff, 0xd1, 0x66));
    // At 0.07 this disc covers the inner ends of the last layer, which stop at about 0.068 of the
    // size from the centre.
    p.drawEllipse(centre, 0.07 * size, 0.07 * size);
}

void drawColourWheel(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(0x14, 0x14, 0x1c));
    const QPointF centre(w / 2, h / 2);
    const double radius = 0.4 * h;
    QConicalGradient hues(centre, 0);
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsv(step * 60 % 360, 230, 255));
    fillDisc(p, centre, radius, hues);
    fillDisc(p, centre, radius, halo(centre, radius, QColor(255, 255, 255, 255)));

    for (int k = 0; k < 24; ++k) {
        const double angle = kTau * k / 24;
        // The minus sign makes the angle run counter-clockwise although y points down, the way the
        // conical gradient runs. Each dot thus matches the hue of the wheel beside it: k = 6 sits
        // at the top with hue 90.
        const QPointF at = centre + 0.46 * h * QPointF(std::cos(angle), -std::sin(angle));
        fillDisc(p, at, 0.022 * h, QColor::fromHsv(k * 15, 200, 240));
    }
}

void drawBlocks(QPainter& p, double w, double h)
{
    p.fillRect(QRectF(0, 0, w, h), QColor(0xf4, 0xf1, 0xde));
    auto cell = [&](double left, double top, double right, double bottom, const QColor& colour) {
        p.fillRect(QRectF(left * w, top * h, (right - left) * w, (bottom - top) * h), colour);
    };
    cell(0.22, 0.0, 0.64, 0.3, QColor(0xd6, 0x28, 0x28));
    cell(0.0, 0.8, 0.22, 1.0, QColor(0x1d, 0x35, 0x57));
    cell(0.86, 0.58, 1.0, 1.0, QColor(0xfc, 0xbf, 0x49));
    cell(0.64, 0.3, 1.0, 0.58, QColor(0xea, 0xe2, 0xb7));

    const double thick = 0.025 * h;
    auto line = [&](double x1, double y1, double x2, double y2) {
        // Extends the bar by half the thickness past both ends, so a span of zero width still gets
        // its thickness and meeting bars close their corners.
        p.fillRect(QRectF(x1 * w - thick / 2, y1 * h - thick / 2, (x2 - x1) * w + thick,
                          (y2 - y1) * h + thick),
                   QColor(0x1b, 0x1b, 0x1b));
    };
    line(0.22, 0.0, 0.22, 1.0);
    line(0.64, 0.0, 0.64, 1.0);
    line(0.86, 0.58, 0.86, 1.0);
    line(0.0, 0.3, 1.0, 0.3);
    line(0.22, 0.58, 1.0, 0.58);
    line(0.0, 0.8, 0.22, 0.8);
}

// Draws with the painter's current pen and brush. The tiers start at 0.1, 0.36 and 0.62 of the
// height and rise 0.45 each, so they overlap, and the tip ends 1.07 times height above the ground.
void drawPine(QPainter& p, double x, double ground, double height)
{
    p.drawRect(QRectF(x - 0.03 * height, ground - 0.15 * height, 0.06 * height, 0.15 * height));
    for (int tier = 0; tier < 3; ++tier) {
        const double base = ground - height * (0.1 + 0.26 * tier);
        const double half = 0.28 * height * (1 - 0.25 * tier);
        p.drawPolygon(QPolygonF({QPointF(x - half, base), QPointF(x + half, base),
                                 QPointF(x, base - 0.45 * height)}));
    }
}

void drawForest(QPainter& p, double w, double h)
{
    QLinearGradient sky(0, 0, 0, 0.7 * h);
    sky.setColorAt(0, QColor(0xd8, 0xee, 0xc9));
    sky.setColorAt(1, QColor(0xfe, 0xfa, 0xe0));
    p.fillRect(QRectF(0, 0, w, h), sky);
    const QPointF sun(0.2 * w, 0.24 * h);
    fillDisc(p, sun, 0.3 * h, halo(sun, 0.3 * h, QColor(255, 250, 200, 200)));
    fillDisc(p, sun, 0.08 * h, QColor(0xff, 0xf3, 0xb0));

    struct Layer {
        double ground, tree;
        int trees;
        QColor colour;
    };
    const Layer layers[] = {
        {0.55, 0.12, 26, QColor(0xa3, 0xb5, 0x88)},
        {0.68, 0.2, 16, QColor(0x71, 0x83, 0x55)},
        {0.82, 0.3, 10, QColor(0x3a, 0x5a, 0x40)},
        {0.95, 0.42, 6, QColor(0x1b, 0x30, 0x22)},
    };
    // One generator serves the layers in turn, so changing the number of trees in one moves those
    // in the layers after it.
    Scatter scatter(5);
    for (const Layer& layer : layers) {
        // Shared by the land outline and the trees, which keeps each tree on its own layer's
        // ground. Using layer.ground as the phase also shifts the hills from layer to layer.
        auto ground = [&](double x) {
            return h * (layer.ground + 0.03 * wave(x, w, 1.3, layer.ground));
        };
        p.setPen(Qt::NoPen);
        p.setBrush(layer.colour);
        p.drawPolygon(below(skyline(w, ground), h));
        for (int i = 0; i < layer.trees; ++i) {
            const double x = (i + scatter.between(0.1, 0.9)) * w / layer.trees;
            // The extra 0.02 sinks the foot of the trunk into the ground, so a slope does not
            // leave one side of it hanging.
            drawPine(p, x, ground(x) + 0.02 * h, layer.tree * h * scatter.between(0.75, 1.15));
        }
    }
}

struct Picture {
    const char* format;
    int width;
    int height;
    void (*draw)(QPainter&, double, double);
};

// Neighbours differ in colour, size and format, so every transition shows.
constexpr Picture kPictures[] = {
    {"jpeg", 1024, 768, drawSunset},
    {"png", 640, 480, drawRings},
    {"gif", 320, 240, drawCheckerboard},
    {"jpeg", 800, 600, drawBlobs},
    {"bmp", 480, 640, drawStripes},
    {"gif", 576, 432, drawDots},
    {"png", 960, 720, drawNight},
    {"bmp", 720, 540, drawWaves},
    {"png", 600, 600, drawMandala},
    {"jpeg", 512, 384, drawColourWheel},
    {"bmp", 400, 300, drawBlocks},
    {"gif", 640, 400, drawForest},
};

QImage render(const Picture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.draw(painter, picture.width, picture.height);
    return image;
}

bool save(const QImage& image, const char* format, const QString& path, QString& error)
{
    if (qstrcmp(format, "gif") == 0) {
        QFile file(path);
        const QByteArray gif = encodeGif(image);
        // A short write counts as a failure too. The error text is set just when false is
        // returned.
        if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    // The format is passed explicitly because the names built in main, such as test.3, have no
    // extension that tells it.
    QImageWriter writer(path, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(90);
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return true;
}

}  // namespace

}  // namespace tavorine

int main(int argc, char* argv[])
{
    using namespace tavorine;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_show FOLDER PICTURES\n");
        return 2;
    }
    const int expected = std::atoi(argv[2]);
    // Also guards the loop below, which indexes kPictures up to this number. Text that is not a
    // number gives 0 from atoi and fails here.
    if (expected != int(std::size(kPictures))) {
        std::fprintf(stderr, "make_demo_show: the show announces %d pictures but %d are drawn\n",
                     expected, int(std::size(kPictures)));
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_demo_show: cannot create %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < expected; ++i) {
        const QString path = folder.filePath(QStringLiteral("test.%1").arg(i + 1));
        QString error;
        if (!save(render(kPictures[i]), kPictures[i].format, path, error)) {
            std::fprintf(stderr, "make_demo_show: %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
