#pragma once

#include <QIconEngine>
#include <QString>
#include <QSvgRenderer>

namespace tavorine {

// Draws an SVG picture afresh at every size asked for, so icons stay sharp
// at any scale without relying on an icon-engine plug-in being deployed.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& fileName);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    QString fileName_;
    QSvgRenderer renderer_;
};

}  // namespace tavorine
