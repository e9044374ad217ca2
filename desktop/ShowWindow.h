#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "desktop/ChangedArea.h"
#include "show/Element.h"
#include "show/Stage.h"

namespace tavorine {

// The black full-screen main window. It draws the picture element and the
// mask itself and routes the pointer: moves over a shown element belong to
// that element, a click on the picture outside the mask is the picture's.
//
// The elements may change at any time; the window shows the changes only
// when told to, once a display frame.
class ShowWindow : public QWidget {
public:
    ShowWindow(const Element& picture, const Element& mask);

    // The picture is converted once, here, to the format the window paints
    // in, so that drawing it is a plain copy.
    void setPicture(QImage image);
    void setNotice(const QString& text);
    void setEvents(StageEvents* events) { events_ = events; }

    // Brings the screen up to date with the elements, painting only what
    // changed since the last time.
    void showChanges();

    // The element's rectangle in this window's logical coordinates, rounded
    // to whole device pixels; empty when the element is hidden.
    QRectF elementRect(const Element& element) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Scene scene(double ratio) const;
    void paintRegion(QPainter& painter, const QRegion& region, const Scene& scene, double ratio);
    void paintPart(QPainter& painter, const QRect& part, const QRectF& picture, const QRectF& mask);

    const Element& picture_;
    const Element& mask_;
    QImage image_;
    int pictureNumber_ = 0;
    QImage::Format format_ = QImage::Format_RGB32;
    QString notice_;
    StageEvents* events_ = nullptr;
    Scene shown_;
    // Whether the screen is known to show shown_.
    bool shownKnown_ = false;
};

}  // namespace tavorine
