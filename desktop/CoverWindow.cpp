/*
 * Blacks out one screen and passes pointer moves on through a callback, at global coordinates.
 */
#include "desktop/CoverWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tavorine {

CoverWindow::CoverWindow(QScreen* screen, Moved moved) : covered_(screen), moved_(std::move(moved))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("Tavorine"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent fills every exposed part itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setScreen(screen);
    fitToScreen();
}

void CoverWindow::fitToScreen()
{
    // Null once the screen is deleted; the window then keeps its last geometry.
    if (covered_)
        setGeometry(covered_->geometry());
}

void CoverWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& part : event->region())
        painter.fillRect(part, Qt::black);
}

void CoverWindow::mouseMoveEvent(QMouseEvent* event)
{
    moved_(event->globalPosition());
}

void CoverWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

}  // namespace tavorine
