#pragma once

#include <QLabel>
#include <QStringList>

namespace tavorine {

// A label for a value of any length: it draws only the lines that fit
// whole in it, from the value's beginning, the last of them ending in "…"
// when the value goes on; the tooltip holds the whole value. Wrapping
// labels break at word boundaries, or anywhere in a word too long for a line.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent);

    // Sets the text and its tooltip.
    void setCaption(const QString& text);

    // The lines as drawn, top to bottom.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fittingLines() const;
};

}  // namespace tavorine
