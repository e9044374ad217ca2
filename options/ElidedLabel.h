#pragma once

#include <QLabel>
#include <QStringList>

namespace tavorine {

// A label for a value of any length: it draws only the lines that fit
// whole in it, from the value's beginning, the last of them ending in "…"
// when the value goes on; its tooltip holds the whole value. Wrapping
// labels break at word boundaries, or anywhere in a word too long for a
// line. However long the value, only its first kLaidOutCharacters are laid
// out, so that a value of a megabyte costs no more than a line's worth.
class ElidedLabel : public QLabel {
public:
    static constexpr qsizetype kLaidOutCharacters = 1000;

    explicit ElidedLabel(QWidget* parent);

    // The lines as drawn, top to bottom.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fittingLines() const;
    QString lastLine(const QString& rest, bool valueGoesOn) const;
};

}  // namespace tavorine
