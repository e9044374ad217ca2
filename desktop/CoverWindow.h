#pragma once

#include <QPointF>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <functional>

namespace tavorine {

// A plain black window over one screen the show does not stand on, so no
// monitor shows the desktop during a show. Keys and clicks do nothing; a
// pointer move is handed on, at its place on the whole desktop.
class CoverWindow : public QWidget {
public:
    using Moved = std::function<void(const QPointF& global)>;

    CoverWindow(QScreen* screen, Moved moved);

    // The screen it covers; null once that screen is gone.
    QScreen* covered() const { return covered_; }

    // Fits the window to its screen again, as after the screen changed size.
    void fitToScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QScreen> covered_;
    Moved moved_;
};

}  // namespace tavorine
