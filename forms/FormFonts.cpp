/*
 * Builds the forms' fonts, taking the general one from the desktop's own settings and the others
 * by family name.
 */
#include "forms/FormFonts.h"

#include <QFontDatabase>

namespace tavorine {

namespace {

QFont named(const char* family, QFont::StyleHint kind, qreal pointSize)
{
    QFont font(QString::fromLatin1(family));
    // The hint steers Qt's font matching to a face of the same kind when the family is missing.
    font.setStyleHint(kind);
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

QFont dialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    return font;
}

QFont serifFont(qreal pointSize)
{
    return named("Times New Roman", QFont::Serif, pointSize);
}

QFont arialFont(qreal pointSize)
{
    return named("Arial", QFont::SansSerif, pointSize);
}

}  // namespace tavorine
