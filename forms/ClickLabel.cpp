/*
 * Emits clicked() when the left button is pressed on the label and released inside it; a release
 * outside cancels the click.
 */
#include "forms/ClickLabel.h"

#include <QMouseEvent>

namespace tavorine {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button in between also cancels it.
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

}  // namespace tavorine
