/*
 * Paints a plain-text label cut to the room it has. paintEvent asks shownLines for the strings;
 * shownLines lays out the start of the text, takes the line count from fittingLines and hands the
 * final line to lastLine. Nothing is cached, so each paint works from the current text, font and
 * size.
 */
#include "options/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "options/LongToolTip.h"

namespace tavorine {

namespace {

const QChar kEllipsis(0x2026);

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    new LongToolTip(*this, [this](const QPoint&) { return text(); });
}

int ElidedLabel::fittingLines() const
{
    if (!wordWrap())
        return 1;
    const QFontMetrics metrics = fontMetrics();
    // The first line needs only the font's height, each further one a line spacing: with height
    // 16, spacing 18 and 52 pixels of room, below is 36 and 3 lines fit. A label too low for one
    // line still gets one.
    const int below = contentsRect().height() - metrics.height();
    return below < 0 ? 1 : 1 + below / metrics.lineSpacing();
}

// The rest of what was laid out, as far as it fits on the last line.
QString ElidedLabel::lastLine(const QString& rest, bool valueGoesOn) const
{
    const int width = contentsRect().width();
    QString line = fontMetrics().elidedText(rest, Qt::ElideRight, width);
    if (!valueGoesOn || line.endsWith(kEllipsis))
        return line;
    // elidedText adds no ellipsis when rest fits, so here characters give way until the ellipsis
    // fits as well.
    while (!line.isEmpty() && fontMetrics().horizontalAdvance(line + kEllipsis) > width)
        line.chop(1);
    return line + kEllipsis;
}

QStringList ElidedLabel::shownLines() const
{
    QString laidOut = text().left(kLaidOutCharacters);
    // A cut between the halves of a surrogate pair would leave a broken character at the end.
    if (laidOut.size() < text().size() && laidOut.back().isHighSurrogate())
        laidOut.chop(1);
    const bool goesOn = laidOut.size() < text().size();
    const int width = contentsRect().width();
    const int fitting = fittingLines();
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextLayout layout(laidOut, font());
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const bool last = lines.size() + 1 == fitting
                          || (goesOn && line.textStart() + line.textLength() >= laidOut.size());
        if (last) {
            // Passes everything from this line's start, not just its wrapped part, so that eliding
            // can fill the width with a piece of the next word.
            lines.append(lastLine(laidOut.mid(line.textStart()), goesOn));
            break;
        }
        lines.append(laidOut.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    QRect line(contentsRect().topLeft(), QSize(contentsRect().width(), fontMetrics().height()));
    for (const QString& text : shownLines()) {
        style()->drawItemText(&painter, line, int(horizontal | Qt::AlignTop), palette(), isEnabled(), text,
                              foregroundRole());
        line.translate(0, fontMetrics().lineSpacing());
    }
}

}  // namespace tavorine
