#pragma once

#include <QObject>
#include <QRect>
#include <memory>
#include <vector>

#include "desktop/CoverWindow.h"
#include "desktop/ShowSurface.h"
#include "desktop/ShowWindow.h"

namespace tavorine {

// The show's own windows: the show window on the primary screen and a black
// cover on every other one, kept so as screens come and go or the primary
// one changes. A pointer move over a cover reaches the show as a move over
// the show window, and the covers take the show window's pointer.
class OwnWindows : public QObject, public ShowSurface {
public:
    explicit OwnWindows(ScenePainter& painter);
    ~OwnWindows() override;

    QSize deviceSize() const override;
    double devicePixelRatio() const override;
    void present() override;
    bool showChanges() override
    {
        window_.showChanges();
        return false;
    }
    void setEvents(StageEvents* events) override { window_.setEvents(events); }

    ShowWindow& window() { return window_; }
    const std::vector<std::unique_ptr<CoverWindow>>& covers() const { return covers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScreens();
    void takePointerOf(CoverWindow& cover);

    struct ScreenKnown {
        const QScreen* screen = nullptr;
        QRect geometry;
        double ratio = 0;
        bool operator==(const ScreenKnown&) const = default;
    };

    ShowWindow window_;
    std::vector<std::unique_ptr<CoverWindow>> covers_;
    bool presented_ = false;
    mutable ScreenKnown screenKnown_;
    mutable QSize deviceSize_;
};

}  // namespace tavorine
