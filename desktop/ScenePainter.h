#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>

#include "desktop/ChangedArea.h"
#include "show/Element.h"

namespace tavorine {

// The colour of the mask's one-pixel frame, whoever draws it. The frame
// shows only where the mask lies over the picture.
constexpr QRgb kMaskFrameRgb = 0x303030;

// Paints what the show shows, on whatever it draws into: black, the picture
// element, the mask above it and a notice. It works in the paint device's
// logical coordinates, except for the picture, which is drawn one image
// pixel to one device pixel.
class ScenePainter {
public:
    ScenePainter(const Element& picture, const Element& mask);

    // The picture in device pixels. It is converted once, here, to the
    // format last painted into, so that drawing it is a plain copy.
    void setPicture(QImage image);
    void setNotice(const QString& text);

    // The scene as it stands, at `ratio` device pixels to a logical one.
    Scene scene(double ratio) const;

    // Paints `region` of a paint area whose logical rectangle is `area`.
    void paint(QPainter& painter, const QRegion& region, const Scene& scene, const QRect& area, double ratio);

    // The element's rectangle in logical coordinates, rounded to whole
    // device pixels; empty when the element is hidden.
    QRectF elementRect(const Element& element, double ratio) const;

    const Element& picture() const { return picture_; }
    const Element& mask() const { return mask_; }
    // The picture as painted, in the format last painted into.
    const QImage& image() const { return image_; }

private:
    void paintPart(QPainter& painter, const QRect& part, const Scene& scene, const QRect& area, double ratio);

    const Element& picture_;
    const Element& mask_;
    QImage image_;
    int pictureNumber_ = 0;
    QImage::Format format_ = QImage::Format_RGB32;
    QString notice_;
};

}  // namespace tavorine
