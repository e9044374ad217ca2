#pragma once

#include <QSizeF>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "desktop/FrameWait.h"
#include "desktop/PassPacer.h"
#include "desktop/PictureThread.h"
#include "desktop/ScenePainter.h"
#include "desktop/ShowSurface.h"
#include "pictures/ShowPictures.h"
#include "show/Element.h"
#include "show/Stage.h"
#include "startup/ShowTarget.h"

namespace tavorine {

class OwnWindows;

// The show's stage on Qt: its two elements, the paced event pump and the
// surface the scene is drawn on, either the show's own full-screen windows
// or a screen-saver host's window.
class QtStage : public Stage, private ElementObserver {
public:
    // In windows of its own, one on every screen.
    QtStage();
    ~QtStage() override;

    // In the window a host named; null, with the reason in `problem`, when
    // that window cannot be drawn into. `hostGone` is called once the host
    // has destroyed it.
    static std::unique_ptr<QtStage> inHostWindow(const ShowTarget& target, std::function<void()> hostGone,
                                                 std::string& problem);

    float screenWidth() const override;
    float screenHeight() const override;
    Element& picture() override { return picture_; }
    Element& mask() override { return mask_; }
    void showMainWindow() override;
    LoadResult loadPicture(const std::string& path) override;
    void showNotice(const std::string& text) override;
    void pump() override;
    void pumpWaiting(std::chrono::nanoseconds longest) override;
    void setEvents(StageEvents* events) override;

    // The show's own windows; null in a host's window.
    OwnWindows* ownWindows() { return ownWindows_; }

private:
    struct WithoutSurface {};
    explicit QtStage(WithoutSurface);
    void elementChanged(const Element& element, Property property) override;
    // None when the show was asked to stop before the picture was read.
    std::optional<LoadedPicture> readPicture(const QString& path);
    void traceStill();
    // The area the show stands on, in twips.
    const QSizeF& screen() const;
    // Where the screen's size may have changed: the window events were run,
    // or the surface took events of its own.
    void screenMayHaveChanged() { screen_.reset(); }

    Element picture_;
    Element mask_;
    ScenePainter painter_;
    std::unique_ptr<ShowSurface> surface_;
    // Asked for many times a frame, and read from the surface once between
    // two changes.
    mutable std::optional<QSizeF> screen_;
    OwnWindows* ownWindows_ = nullptr;
    PassPacer pacer_;
    // Made once the surface is there.
    std::unique_ptr<FrameWait> frameWait_;
    // Only its firing matters: it ends a wait for events.
    QTimer waitEnd_;
    bool stepped_ = false;
    // Since a wait, with nothing changed: the trace tells when it ends.
    bool standing_ = false;
    StageEvents* events_ = nullptr;
    ShowPictures pictures_;
    std::set<std::string> reported_;
    // After the pictures, so that its thread is done before they are gone.
    PictureThread reading_{pictures_};
};

}  // namespace tavorine
