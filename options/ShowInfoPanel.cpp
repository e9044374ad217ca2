/*
 * Shows a show's details in a framed group of labels with an icon. The constructor places the
 * labels and fills them with placeholders; reset brings those back, and showInfo then overwrites
 * what the file supplies. readIcon loads the picture on a pool thread and delivers it on the
 * interface thread, where iconRequest_ decides whether it is still wanted. Call reset before
 * showInfo for each new show, since showInfo leaves fields without a line untouched.
 */
#include "options/ShowInfoPanel.h"

#include <qdrawutil.h>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QtConcurrentRun>

#include "forms/Artwork.h"
#include "forms/FormGeometry.h"
#include "options/ElidedLabel.h"
#include "package/ShowInfo.h"
#include "pictures/ShowIcon.h"

namespace tavorine {

namespace {

// Where the caption starts, from the frame's left edge.
constexpr int kCaptionIndent = 8;
// The blank either side of the caption, where the border is broken.
constexpr int kCaptionGap = 2;

void setFromLine(ElidedLabel* label, const ShowInfo& info, int number)
{
    // A missing line leaves the label as it is; an empty one clears it.
    if (const auto text = info.line(number))
        label->setText(QString::fromStdString(*text));
}

}  // namespace

ShowInfoPanel::ShowInfoPanel(QWidget* parent, QIcon resetIcon, const QIcon& firstIcon)
    : QGroupBox(QStringLiteral("Screen Saver Info:"), parent), resetIcon_(std::move(resetIcon))
{
    setObjectName(QStringLiteral("Frame1"));
    TVRtitle_ = addLabel("TVRtitle", 240, 1575, 615, Qt::AlignLeft);
    QFont bold = TVRtitle_->font();
    bold.setBold(true);
    TVRtitle_->setFont(bold);
    TVRtitle_->setWordWrap(true);

    TVRicon_ = new QLabel(this);
    TVRicon_->setObjectName(QStringLiteral("TVRicon"));
    TVRicon_->setAccessibleName(QStringLiteral("Show icon"));
    TVRicon_->setFrameShape(QFrame::Box);
    // The pixmap is stretched to fill the box, whatever its own size or proportions.
    TVRicon_->setScaledContents(true);
    placeTwips(*TVRicon_, 1740, 240, 540, 540);
    setIcon(firstIcon);

    TVRauthor_ = addLabel("TVRauthor", 840, 2175, 255, Qt::AlignRight);
    TVRcompany_ = addLabel("TVRcompany", 1080, 2175, 255, Qt::AlignRight);
    TVRemail_ = addLabel("TVRemail", 1320, 2175, 255, Qt::AlignRight);
    TVRurl_ = addLabel("TVRurl", 1560, 2175, 495, Qt::AlignLeft);
    TVRurl_->setWordWrap(true);
    TVRver_ = addLabel("TVRver", 2040, 2175, 255, Qt::AlignHCenter);
    setUnknownCaptions();
}

ElidedLabel* ShowInfoPanel::addLabel(const char* name, int top, int width, int height, Qt::Alignment alignment)
{
    auto* label = new ElidedLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment | Qt::AlignTop);
    placeTwips(*label, 120, top, width, height);
    return label;
}

void ShowInfoPanel::setUnknownCaptions()
{
    TVRtitle_->setText(QStringLiteral("[title unknown]"));
    TVRauthor_->setText(QStringLiteral("[author unknown]"));
    TVRcompany_->setText(QStringLiteral("[company unknown]"));
    TVRurl_->setText(QStringLiteral("[url unknown]"));
    TVRemail_->setText(QStringLiteral("[email unknown]"));
    TVRver_->setText(QStringLiteral("[version unknown]"));
}

void ShowInfoPanel::reset()
{
    setUnknownCaptions();
    setIcon(resetIcon_);
    // Raising the count makes a read still under way outdated, so the previous show's icon cannot
    // arrive on the cleared panel.
    ++iconRequest_;
    iconPending_ = false;
}

void ShowInfoPanel::showInfo(const ShowInfo& info, const QString& showFolder)
{
    setFromLine(TVRtitle_, info, 1);
    setFromLine(TVRauthor_, info, 2);
    setFromLine(TVRcompany_, info, 3);
    setFromLine(TVRurl_, info, 4);
    setFromLine(TVRemail_, info, 5);
    setFromLine(TVRver_, info, 6);
    if (const auto iconFile = info.line(8))
        readIcon(showFolder, QString::fromStdString(*iconFile));
    if (const auto pictures = info.line(10))
        TVRver_->setText(TVRver_->text() + QStringLiteral(", ") + QString::fromStdString(*pictures)
                         + QStringLiteral(" pics"));
}

// An icon file may be huge, slow to read or made to take long to decode.
void ShowInfoPanel::readIcon(const QString& showFolder, const QString& fileName)
{
    const quint64 request = ++iconRequest_;
    iconPending_ = true;
    auto* reading = new QFutureWatcher<QImage>(this);
    // Connected before the future is set, so that even a read that ends at once is noticed.
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, request] {
        reading->deleteLater();
        // An outdated result leaves iconPending_ alone: a newer request may still be running, or
        // reset has already cleared it.
        if (request != iconRequest_)
            return;
        iconPending_ = false;
        const QImage picture = reading->result();
        // A null image means no usable picture, and the icon now showing stays.
        if (!picture.isNull())
            setIcon(picture);
    });
    // The screen size is taken here and everything is captured by value, so the pool thread
    // touches no widget and does not depend on the panel's lifetime.
    const QSize screenSize = screen()->size();
    reading->setFuture(QtConcurrent::run([showFolder, fileName, screenSize] {
        return loadShowIcon(showFolder, fileName, screenSize);
    }));
}

void ShowInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height());
    // Cuts the caption and its gaps out of the drawing area: a caption 100 pixels wide keeps the
    // border off x 6 to 109.
    painter.setClipRegion(QRegion(rect()) - caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0));
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);
    // The caption lies in the area just cut out, so it would not appear with the clip still on.
    painter.setClipping(false);
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), title(),
                          foregroundRole());
}

void ShowInfoPanel::setIcon(const QIcon& icon)
{
    TVRicon_->setPixmap(icon.pixmap(QSize(kIconPixels, kIconPixels), devicePixelRatioF()));
}

void ShowInfoPanel::setIcon(const QImage& picture)
{
    // The worker delivers a QImage because QPixmap belongs on the interface thread; the conversion
    // happens here.
    TVRicon_->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace tavorine
