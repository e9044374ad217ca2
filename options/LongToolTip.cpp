/*
 * Answers a widget's tooltip events through an event filter. eventFilter asks the stored callback
 * for the text at the pointer, wrapped turns it into escaped lines with explicit breaks, and
 * QToolTip shows them. The filter is a child of the widget, so it goes when the widget goes.
 */
#include "options/LongToolTip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

namespace tavorine {

namespace {

// More than kLines lines of any text hold; a text of any length is laid out
// no further.
constexpr qsizetype kLaidOutCharacters = 2000;
// Lines of a comfortable reading width.
constexpr int kLineCharacters = 60;
const QChar kEllipsis(0x2026);

QString laidOutPart(const QString& text)
{
    QString part = text.left(kLaidOutCharacters);
    if (part.size() < text.size() && part.back().isHighSurrogate())
        part.chop(1);
    // Line feeds, tabs and other control characters become blanks one for one, so only the layout
    // decides where lines break.
    for (QChar& character : part)
        if (character.unicode() < 0x20)
            character = QLatin1Char(' ');
    return part;
}

QString withEllipsis(QString line, const QFontMetrics& metrics, int width)
{
    while (!line.isEmpty() && metrics.horizontalAdvance(line + kEllipsis) > width)
        line.chop(1);
    return line + kEllipsis;
}

int lineWidth(const QWidget& widget)
{
    const QFontMetrics metrics(QToolTip::font());
    const int comfortable = metrics.averageCharWidth() * kLineCharacters;
    // With 7 pixels to an average character the width is 420, but 400 on a screen with 800
    // available.
    return widget.screen() ? std::min(comfortable, widget.screen()->availableGeometry().width() / 2) : comfortable;
}

}  // namespace

LongToolTip::LongToolTip(QWidget& widget, TextAt textAt) : QObject(&widget), textAt_(std::move(textAt))
{
    widget.installEventFilter(this);
}

void LongToolTip::forEntries(QAbstractItemView& view)
{
    // Mouse positions over entries are the viewport's, which is what indexAt expects. Where no
    // entry lies, the index is invalid and its text empty.
    new LongToolTip(*view.viewport(), [&view](const QPoint& at) { return view.indexAt(at).data().toString(); });
}

QString LongToolTip::wrapped(const QString& text, const QFont& font, int width)
{
    const QString part = laidOutPart(text);
    QTextLayout layout(part, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype shown = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < kLines; line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(part.mid(line.textStart(), line.textLength()));
        shown = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // shown covers only the lines kept and text is the whole value, so reaching either the line
    // limit or the character limit brings the ellipsis.
    if (shown < text.size() && !lines.isEmpty())
        lines.last() = withEllipsis(lines.last(), QFontMetrics(font), width);
    // Escaping comes after measuring and cutting; earlier, the longer escaped forms would distort
    // the widths and could be cut in two.
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

bool LongToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = textAt_(help->pos());
    if (text.isEmpty()) {
        // Takes down a tip left over from a neighbouring entry; returning true also keeps the
        // widget's own tooltip from appearing.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help->globalPos(), wrapped(text, QToolTip::font(), lineWidth(*widget)), widget, widget->rect());
    return true;
}

}  // namespace tavorine
