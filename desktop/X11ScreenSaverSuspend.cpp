/*
 * Asks the X server to suspend its screen saver through Qt's own display connection, with
 * suspended_ keeping the requests paired because the server counts them.
 */
#include "desktop/X11ScreenSaverSuspend.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tavorine {

namespace {

Display* display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

void X11ScreenSaverSuspend::suspend(bool on)
{
    Display* dpy = display();
    int event = 0;
    int error = 0;
    if (!dpy || !XScreenSaverQueryExtension(dpy, &event, &error))
        return;
    XScreenSaverSuspend(dpy, on ? True : False);
    XFlush(dpy);
    // Reached only once the request is sent, so without a display or the extension a later
    // inhibit() tries again.
    suspended_ = on;
}

void X11ScreenSaverSuspend::inhibit()
{
    if (!suspended_)
        suspend(true);
}

void X11ScreenSaverSuspend::release()
{
    if (suspended_)
        suspend(false);
}

}  // namespace tavorine
