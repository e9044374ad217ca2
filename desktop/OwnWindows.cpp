#include "desktop/OwnWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "desktop/ScreenPixels.h"

namespace tavorine {

namespace {

// A compositor decides where a window goes, and puts a full-screen one over
// the whole of the screen it names; an X window goes where it is told. Made
// full screen, a window is also made active: a compositor may leave a
// window on a screen without the keyboard undrawn (sway does).
template <typename Window>
void showOver(Window& window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window.showFullScreen();
    else
        window.show();
}

}  // namespace

OwnWindows::OwnWindows(ScenePainter& painter) : window_(painter)
{
    window_.installEventFilter(this);
    auto* application = qGuiApp;
    connect(application, &QGuiApplication::screenAdded, this, &OwnWindows::followScreens);
    connect(application, &QGuiApplication::screenRemoved, this, &OwnWindows::followScreens);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &OwnWindows::followScreens);
    followScreens();
}

OwnWindows::~OwnWindows()
{
    window_.removeEventFilter(this);
}

// Asked at every read of the screen's size, many times a frame: the screen's
// pixels are asked for again only when Qt's account of the screen changes.
QSize OwnWindows::deviceSize() const
{
    const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    const ScreenKnown now{screen, screen->geometry(), screen->devicePixelRatio()};
    if (!(now == screenKnown_)) {
        screenKnown_ = now;
        deviceSize_ = screenDevicePixels(*screen);
    }
    return deviceSize_;
}

double OwnWindows::devicePixelRatio() const
{
    return window_.pixelRatio();
}

void OwnWindows::present()
{
    presented_ = true;
    followScreens();
    window_.raise();
    window_.requestActivate();
}

// Called whenever the screens change: a screen that is gone takes its cover
// with it, a new one gets a cover, and the show moves to the primary screen.
void OwnWindows::followScreens()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::erase_if(covers_, [&](const std::unique_ptr<CoverWindow>& cover) {
        return !cover->covered() || cover->covered() == primary || !screens.contains(cover->covered());
    });
    bool added = false;
    for (QScreen* screen : screens) {
        connect(screen, &QScreen::geometryChanged, this, &OwnWindows::followScreens, Qt::UniqueConnection);
        const bool covered = std::any_of(covers_.begin(), covers_.end(),
                                         [screen](const auto& cover) { return cover->covered() == screen; });
        if (screen == primary || covered)
            continue;
        covers_.push_back(std::make_unique<CoverWindow>(
            screen, [this](const QPointF& global) { window_.pointerMovedTo(window_.mapFromGlobal(global)); }));
        takePointerOf(*covers_.back());
        added = true;
    }
    window_.setScreen(primary);
    window_.setGeometry(primary->geometry());
    for (const auto& cover : covers_)
        cover->fitToScreen();
    if (!presented_)
        return;
    for (const auto& cover : covers_)
        showOver(*cover);
    showOver(window_);
    // Screens may overlap, as a mirrored one does: a new cover must not
    // hide the show.
    if (added)
        window_.raise();
}

void OwnWindows::takePointerOf(CoverWindow& cover)
{
    cover.setCursor(window_.cursor());
}

bool OwnWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::CursorChange)
        for (const auto& cover : covers_)
            takePointerOf(*cover);
    return false;
}

}  // namespace tavorine
