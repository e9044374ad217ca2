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
    std::string problem;  // why not; for WriteFailed the system's reason alone
    QSize size;
    bool png = false;

    static ConvertedPicture failure(Outcome outcome, std::string problem);
};

// Reads source as the show reads a picture on the given screen (EXIF
// orientation applied, scaled down to leave a pixel of black on each side)
// and writes it to destination: PNG when it has transparent parts
// or is drawn art (mostly flat areas), JPEG for photos and whatever came as
// JPEG. Colours are converted to sRGB; no metadata is kept. A picture whose
// reader tells of damaged data (a JPEG cut short) is not written but
// unreadable, with the reader's message. Source must be a regular file: the
// reader would wait on a pipe.
ConvertedPicture convertPicture(const QString& source, const PictureHeader& header, const QString& destination,
                                QSize screen);

// Why a picture of this format (as its first bytes show; empty when
// unknown) did not decode, with the reader's reason and what would read it.
std::string unreadableReason(const QByteArray& format, const QString& reason);

// Where a picture of this size stands within room: as it is when it fits,
// else scaled down to fit, aspect kept.
QSize fittedSize(QSize picture, QSize room);

// The size to decode a picture at before it is scaled to fit room: a
// JPEG at the n/8 of its size that its reader decodes cheaply, another as
// it is stored.
QSize decodedSize(const PictureHeader& header, QSize room);

// About how many bytes converting a picture with this header takes at most.
std::size_t conversionBytes(const PictureHeader& header, QSize screen);

}  // namespace tavorine
