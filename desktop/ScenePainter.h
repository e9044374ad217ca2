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

    // The picture in device pixels, shared with whoever keeps it: a copy is
    // made only when painting needs one, once, in the format painted into,
    // so that drawing it is a plain copy.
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
    // The picture as the X server takes it: opaque, 32 bits a pixel. Made on
    // the first call for a picture that is not so already.
    const QImage& opaqueImage();

private:
    void paintPart(QPainter& painter, const QRect& part, const Scene& scene, const QRect& area, double ratio);

    const Element& picture_;
    const Element& mask_;
    QImage image_;
    // Asked for at every frame: kept apart from the image's own.
    QSize pictureSize_{0, 0};
    QImage opaque_;
    // The picture as painted, in the format `painted_.format()`.
    QImage painted_;
    int pictureNumber_ = 0;
    QString notice_;
};

}  // namespace tavorine
