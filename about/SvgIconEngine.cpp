/*
 * Paints an icon from one SVG file; pixmap goes through paint as well, and mode and state change
 * nothing.
 */
#include "about/SvgIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace tavorine {

SvgIconEngine::SvgIconEngine(const QString& fileName) : fileName_(fileName), renderer_(fileName) {}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    renderer_.render(painter, rect);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, pixmap.rect(), mode, state);
    return pixmap;
}

QIconEngine* SvgIconEngine::clone() const
{
    // The renderer cannot be copied, so the clone loads the file again.
    return new SvgIconEngine(fileName_);
}

bool SvgIconEngine::isNull()
{
    return !renderer_.isValid();
}

}  // namespace tavorine
