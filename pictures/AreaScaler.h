#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace tavorine {

// Shrinks a picture as its rows arrive, top to bottom, so that only one row
// of it need be held at a time: each pixel of the result is the average of
// the area of the picture it stands for.
class AreaScaler {
public:
    // Rows of `from.width()` pixels, four bytes each in the order red,
    // green, blue, alpha (not premultiplied), into a picture of `to`, which
    // is no larger than `from` either way. With `alpha`, the result is
    // premultiplied ARGB32; without, alpha is taken as opaque and the
    // result is RGB32.
    AreaScaler(QSize from, QSize to, bool alpha);

    void addRow(const unsigned char* rgba);
    // Once every row is in.
    QImage result();

private:
    void finishRow();

    QSize from_;
    bool alpha_;
    QImage result_;
    // The first column of the picture in each column of the result, and one
    // past the last.
    std::vector<int> columnStarts_;
    // Per column of the result: blue, green, red and alpha added up over
    // the rows so far of the result's row, colours weighted by alpha.
    std::vector<std::uint64_t> sums_;
    int row_ = 0;
    int resultRow_ = 0;
    int rowsInResultRow_ = 0;
};

}  // namespace tavorine
