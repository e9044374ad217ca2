/*
 * Draws a combo box whose closed text is cut to its field. paintEvent lets the style draw the box
 * and then the label, with shownText in place of the full entry; the tooltips read the full text.
 */
#include "options/ShowList.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "options/LongToolTip.h"

namespace tavorine {

namespace {

// The style draws the entry's text a pixel in from either side of its field.
constexpr int kTextInset = 1;

}  // namespace

ShowList::ShowList(QWidget* parent) : QComboBox(parent)
{
    new LongToolTip(*this, [this](const QPoint&) { return currentText(); });
    LongToolTip::forEntries(*view());
}

QString ShowList::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The inset counts on both sides, so a field 120 pixels wide leaves 118 for text.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2 * kTextInset);
}

void ShowList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only this local option gets the shortened text; the entry itself stays whole.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace tavorine
