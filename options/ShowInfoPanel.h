#pragma once

#include <QGroupBox>
#include <QIcon>

class QLabel;

namespace tavorine {

class ElidedLabel;
class ShowInfo;

// The frame "Screen Saver Info:" of the options dialog: a show's title,
// author, company, web and e-mail address, version with picture count, and
// icon. The icon is read and decoded on a thread of the pool, never on the
// interface thread, and shows once it is there.
class ShowInfoPanel : public QGroupBox {
public:
    // resetIcon stands in for a show without a usable icon; firstIcon shows
    // until the first reset.
    ShowInfoPanel(QWidget* parent, QIcon resetIcon, const QIcon& firstIcon);

    // Also forgets an icon still being read.
    void reset();
    // Fills in what the file's lines give; the rest stays as reset.
    void showInfo(const ShowInfo& info, const QString& showFolder);
    // An icon is being read for the show on the panel.
    bool iconPending() const { return iconPending_; }

protected:
    // The border runs through the caption's middle, as on a classic frame,
    // so the caption does not push it down onto the panel's top row.
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* addLabel(const char* name, int top, int width, int height, Qt::Alignment alignment);
    void setUnknownCaptions();
    void readIcon(const QString& showFolder, const QString& fileName);
    void setIcon(const QIcon& icon);
    void setIcon(const QImage& picture);

    QIcon resetIcon_;
    // Counts the icons asked for: only the last one asked for is shown.
    quint64 iconRequest_ = 0;
    bool iconPending_ = false;
    ElidedLabel* TVRtitle_;
    QLabel* TVRicon_;
    ElidedLabel* TVRauthor_;
    ElidedLabel* TVRcompany_;
    ElidedLabel* TVRemail_;
    ElidedLabel* TVRurl_;
    ElidedLabel* TVRver_;
};

}  // namespace tavorine
