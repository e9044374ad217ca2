#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "show/Element.h"
#include "show/Stage.h"

namespace tavorine {

// The black full-screen main window. It draws the picture element and the
// mask itself and routes the pointer: moves over a shown element belong to
// that element, a click on the picture outside the mask is the picture's.
class ShowWindow : public QWidget {
public:
    ShowWindow(const Element& picture, const Element& mask);

    void setPicture(QImage image);
    void setNotice(const QString& text);
    void setEvents(StageEvents* events) { events_ = events; }

    // The element's rectangle in this window's logical coordinates, rounded
    // to whole device pixels; empty when the element is hidden.
    QRectF elementRect(const Element& element) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF shownPicture() const;
    void paintMask(QPainter& painter);

    const Element& picture_;
    const Element& mask_;
    QImage image_;
    QString notice_;
    StageEvents* events_ = nullptr;
};

}  // namespace tavorine
