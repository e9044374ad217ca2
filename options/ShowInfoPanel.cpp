#include "options/ShowInfoPanel.h"

#include <QLabel>
#include <QScreen>

#include "forms/Artwork.h"
#include "forms/FormGeometry.h"
#include "options/ShowIcon.h"
#include "package/ShowInfo.h"

namespace tavorine {

namespace {

void setFromLine(QLabel* label, const ShowInfo& info, int number)
{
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
    TVRicon_->setFrameShape(QFrame::Box);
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

QLabel* ShowInfoPanel::addLabel(const char* name, int top, int width, int height, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    // Captions come from the show's file, never markup.
    label->setTextFormat(Qt::PlainText);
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
}

void ShowInfoPanel::showInfo(const ShowInfo& info, const QString& showFolder)
{
    setFromLine(TVRtitle_, info, 1);
    setFromLine(TVRauthor_, info, 2);
    setFromLine(TVRcompany_, info, 3);
    setFromLine(TVRurl_, info, 4);
    setFromLine(TVRemail_, info, 5);
    setFromLine(TVRver_, info, 6);
    if (const auto iconFile = info.line(8)) {
        const QImage picture = loadShowIcon(showFolder, QString::fromStdString(*iconFile), screen()->size());
        if (!picture.isNull())
            setIcon(picture);
    }
    if (const auto pictures = info.line(10))
        TVRver_->setText(TVRver_->text() + QStringLiteral(", ") + QString::fromStdString(*pictures) + QStringLiteral(" pics"));
}

void ShowInfoPanel::setIcon(const QIcon& icon)
{
    TVRicon_->setPixmap(icon.pixmap(QSize(kIconPixels, kIconPixels), devicePixelRatioF()));
}

void ShowInfoPanel::setIcon(const QImage& picture)
{
    TVRicon_->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace tavorine
