#pragma once

#include <QIODevice>
#include <QString>

namespace tavorine {

// What libjpeg holds, beside a few rows, to decode a JPEG. One that comes in
// several scans (progressive, or with its colour components in scans of
// their own) has the DCT coefficients of the whole picture held, at its
// stored size whatever size it is decoded to; one in a single scan, nothing
// that grows with the picture.
struct JpegCoefficients {
    double bytes = 0;
    QString problem;  // why the header could not be read
};

// Read from the header on `device` by libjpeg itself, which decodes the
// picture too; the device is left where it was.
JpegCoefficients readJpegCoefficients(QIODevice& device);

}  // namespace tavorine
