#pragma once

#include <QTimer>
#include <memory>
#include <set>
#include <string>

#include "desktop/PassPacer.h"
#include "pictures/ShowPictures.h"
#include "show/Element.h"
#include "show/Stage.h"

class QScreen;

namespace tavorine {

class ShowWindow;

// The show's stage on Qt: the full-screen window, its two elements and the
// paced event pump.
class QtStage : public Stage, private ElementObserver {
public:
    QtStage();
    ~QtStage() override;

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

    ShowWindow& window() { return *window_; }

private:
    void elementChanged(const Element& element, Property property) override;
    QScreen* screen() const;

    Element picture_;
    Element mask_;
    std::unique_ptr<ShowWindow> window_;
    PassPacer pacer_;
    // Only its firing matters: it ends a wait for events.
    QTimer waitEnd_;
    bool stepped_ = false;
    ShowPictures pictures_;
    std::set<std::string> reported_;
};

}  // namespace tavorine
