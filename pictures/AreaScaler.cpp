/*
 * Averages blocks of source pixels into a smaller image while holding only running sums. The
 * constructor settles which source columns fall into each result column; addRow() adds a row to
 * the sums, and finishRow() turns them into pixels once a result row is complete. result() writes
 * the last row and moves the image out, so it ends the use of the object.
 */
#include "pictures/AreaScaler.h"

#include <algorithm>

namespace tavorine {

namespace {

// Of `to` parts of a length `from`, the one that `at` lies in.
int partOf(int at, int from, int to)
{
    // The product is taken in 64 bits because it can pass the range of int. Shrinking 5 to 2 puts
    // 0, 1 and 2 in part 0, and 3 and 4 in part 1.
    return int(std::int64_t(at) * to / from);
}

}  // namespace

AreaScaler::AreaScaler(QSize from, QSize to, bool alpha)
    : from_(from),
      alpha_(alpha),
      result_(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
      columnStarts_(std::size_t(to.width()) + 1, from.width()),
      sums_(std::size_t(to.width()) * 4, 0)
{
    result_.fill(Qt::black);
    // Going from right to left, the last write to each entry is its leftmost source column: 5
    // columns shrunk to 2 give 0, 3 and the closing 5.
    for (int x = from.width() - 1; x >= 0; --x)
        columnStarts_[std::size_t(partOf(x, from.width(), to.width()))] = x;
}

void AreaScaler::addRow(const unsigned char* rgba)
{
    if (row_ >= from_.height())
        return;
    const int resultRow = partOf(row_, from_.height(), result_.height());
    // The sums still belong to the previous result row, so they are written out before resultRow_
    // changes.
    if (resultRow != resultRow_)
        finishRow();
    resultRow_ = resultRow;
    ++row_;
    ++rowsInResultRow_;
    std::uint64_t* sum = sums_.data();
    for (std::size_t column = 0; column + 1 < columnStarts_.size(); ++column, sum += 4) {
        const unsigned char* pixel = rgba + std::size_t(columnStarts_[column]) * 4;
        const unsigned char* end = rgba + std::size_t(columnStarts_[column + 1]) * 4;
        for (; pixel != end; pixel += 4) {
            const std::uint64_t weight = alpha_ ? pixel[3] : 255;
            sum[0] += pixel[2] * weight;
            sum[1] += pixel[1] * weight;
            sum[2] += pixel[0] * weight;
            sum[3] += weight;
        }
    }
}

void AreaScaler::finishRow()
{
    // With no rows added the divisors below would be zero.
    if (rowsInResultRow_ == 0)
        return;
    auto* line = reinterpret_cast<QRgb*>(result_.scanLine(resultRow_));
    std::uint64_t* sum = sums_.data();
    for (std::size_t column = 0; column + 1 < columnStarts_.size(); ++column, sum += 4) {
        const std::uint64_t pixels = std::uint64_t(columnStarts_[column + 1] - columnStarts_[column]) * rowsInResultRow_;
        // Colours were weighted by alpha up to 255 each: premultiplied once
        // divided by 255 more.
        const std::uint64_t whole = pixels * 255;
        // Adding half the divisor rounds to the nearest value. An opaque pixel of red 200 averaged
        // with a fully transparent one gives (51000 + 255) / 510 = 100, with alpha (255 + 1) / 2 =
        // 128.
        const auto average = [&](std::uint64_t total) { return unsigned((total + whole / 2) / whole); };
        line[column] = qRgba(int(average(sum[2])), int(average(sum[1])), int(average(sum[0])),
                             alpha_ ? int((sum[3] + pixels / 2) / pixels) : 255);
        std::fill(sum, sum + 4, 0);
    }
    rowsInResultRow_ = 0;
}

QImage AreaScaler::result()
{
    finishRow();
    return std::move(result_);
}

}  // namespace tavorine
