#pragma once

#include <QSize>
#include <QString>
#include <cstddef>
#include <string>

#include "pictures/PictureHeader.h"

namespace tavorine {

struct ConvertedPicture {
    enum class Outcome {
        Written,
        Unreadable,   // the source: reported and left out
        WriteFailed,  // the package: the whole make fails
    };
    Outcome outcome = Outcome::Unreadable;
    std::string problem;
    QSize size;
    bool png = false;

    static ConvertedPicture failure(Outcome outcome, std::string problem);
};

// Reads source as the show reads a picture on the given screen (EXIF
// orientation applied, scaled down to leave a pixel of black on each side)
// and writes it to destination: PNG when it has transparent parts
// or is drawn art (mostly flat areas), JPEG for photos and whatever came as
// JPEG. Colours are converted to sRGB; no metadata is kept. Source must be
// a regular file: the reader would wait on a pipe.
ConvertedPicture convertPicture(const QString& source, const PictureHeader& header, const QString& destination,
                                QSize screen);

// About how many bytes converting a picture with this header takes at most.
std::size_t conversionBytes(const PictureHeader& header, QSize screen);

}  // namespace tavorine
