#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;
class QFont;
class QPoint;
class QWidget;

namespace tavorine {

// A tooltip for a text of any length, read whole where it is shown cut
// short: wrapped to a width that fits the screen, inside a word where a word
// is longer than a line, at most kLines lines of it, and always shown as
// plain text. It is kept apart from the widget's own tooltip, which
// assistive technology reads as the widget's description, where it would
// only say the name again.
class LongToolTip : public QObject {
public:
    using TextAt = std::function<QString(const QPoint& at)>;

    static constexpr int kLines = 12;

    // Gives widget, which owns it, the tooltip that textAt gives for a point
    // in it; none where that is empty.
    LongToolTip(QWidget& widget, TextAt textAt);
    // Each entry of the view tells its whole text.
    static void forEntries(QAbstractItemView& view);

    // The text as the tooltip shows it, in lines no wider than width.
    static QString wrapped(const QString& text, const QFont& font, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextAt textAt_;
};

}  // namespace tavorine
