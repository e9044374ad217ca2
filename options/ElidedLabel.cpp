#include "options/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace tavorine {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setCaption(const QString& text)
{
    setText(text);
    setToolTip(text);
}

int ElidedLabel::fittingLines() const
{
    if (!wordWrap())
        return 1;
    const QFontMetrics metrics = fontMetrics();
    const int below = contentsRect().height() - metrics.height();
    return below < 0 ? 1 : 1 + below / metrics.lineSpacing();
}

QStringList ElidedLabel::shownLines() const
{
    const QString value = text();
    const int width = contentsRect().width();
    const int fitting = fittingLines();
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextLayout layout(value, font());
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == fitting) {
            lines.append(fontMetrics().elidedText(value.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(value.mid(line.textStart(), line.textLength()));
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
