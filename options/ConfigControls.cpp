/*
 * Builds the options dialog's widgets at fixed places given in twips, 1440 to the inch, and leaves
 * their behaviour to ConfigForm, apart from tooltips, folder completion and focus drawing. The
 * constructor makes the information panel and then runs three steps: heading, choices and buttons.
 * The order of creation matters, since Qt's Tab order follows it by default. The folder button
 * goes inside the folder box, so the box must have its final size before the button is fitted to
 * it. The widgets are children of the dialog or of the folder box, so the pointers kept here are
 * not for deleting.
 */
#include "options/ConfigControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "forms/Artwork.h"
#include "forms/ClickLabel.h"
#include "forms/FormFonts.h"
#include "forms/FormGeometry.h"
#include "forms/ProjectTexts.h"
#include "options/FolderCompleter.h"
#include "options/LongToolTip.h"
#include "options/ShowInfoPanel.h"
#include "options/ShowList.h"

namespace tavorine {

namespace {

// Passes the form as the last constructor argument, so a Control needs a constructor that ends in
// its parent. That parent owns the new widget, and the object name lets it be found with
// findChild().
template <typename Control, typename... Arguments>
Control* add(QDialog& form, const char* name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)..., &form);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The style marks a tool button's focus faintly, under its icon, where it
// cannot be seen on a button this small: a frame in the highlight colour
// shows it.
class FolderButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The normal button is drawn first, so that the frame lies on top of it.
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // A stroke is centred on its path: moving the path in by 0.75, half the pen's width of
        // 1.5, keeps the whole frame inside the button, where it is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
};

}  // namespace

ConfigControls::ConfigControls(QDialog& form)
{
    Frame1 = new ShowInfoPanel(&form, questionBalloonIcon(), infoBalloonIcon());
    placeTwips(*Frame1, 120, 120, 2415, 2895);
    addHeading(form);
    addChoices(form);
    addButtons(form);
}

void ConfigControls::addHeading(QDialog& form)
{
    Picture1 = add<ClickLabel>(form, "Picture1", QString());
    Picture1->setAccessibleName(QStringLiteral("Tavorine icon"));
    // The size is in logical pixels; the device pixel ratio makes the icon supply a sharper pixmap
    // on a high-density screen.
    Picture1->setPixmap(programIcon().pixmap(QSize(kIconPixels, kIconPixels), form.devicePixelRatioF()));
    placeSizedTwips(*Picture1, 2760, 120);

    Label1 = add<ClickLabel>(form, "Label1", QLatin1String(texts::kMaker));
    // Drawn from its top, the byline's baseline stays clear of the product
    // name below, which overlaps its box.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(*Label1, 3360, 120, 2175, 255);

    Label2 = add<ClickLabel>(form, "Label2", QLatin1String(texts::kProduct));
    QFont product = serifFont(15.75);
    product.setBold(true);
    Label2->setFont(product);
    placeSizedTwips(*Label2, 3360, 240);
}

void ConfigControls::addChoices(QDialog& form)
{
    addFolderBox(form);

    auto* showCaption = add<QLabel>(form, "Label4", QStringLiteral("TVR Screen Saver:"));
    placeTwips(*showCaption, 3000, 1305, 1695, 255);
    TVRcombo = add<ShowList>(form, "TVRcombo");
    placeTwips(*TVRcombo, 3000, 1530, 2535, 315);
    TVRcombo->setAccessibleName(QStringLiteral("TVR Screen Saver"));
    showCaption->setBuddy(TVRcombo);

    TVRsound = add<QCheckBox>(form, "TVRsound", QStringLiteral("Play sound when available"));
    TVRsound->setChecked(true);
    TVRsound->setAccessibleName(TVRsound->text());
    placeTwips(*TVRsound, 3000, 1920, 2535, 255);
}

void ConfigControls::addFolderBox(QDialog& form)
{
    auto* caption = add<QLabel>(form, "Label3", QStringLiteral("TVR Folder:"));
    placeTwips(*caption, 3000, 720, 1095, 255);
    TVRfolder = add<QLineEdit>(form, "TVRfolder");
    placeTwips(*TVRfolder, 3000, 960, 1815, 285);
    TVRfolder->setAccessibleName(QStringLiteral("TVR Folder"));
    TVRfolder->setCompleter(new FolderCompleter(*TVRfolder));
    // The box shows the end of a long path; the tooltip, all of it.
    new LongToolTip(*TVRfolder, [box = TVRfolder](const QPoint&) { return box->text(); });
    caption->setBuddy(TVRfolder);
    addFolderButton(form);

    Command4 = add<QPushButton>(form, "Command4", QStringLiteral("Reload"));
    placeTwips(*Command4, 4920, 960, 735, 255);
}

// A button of its own rather than an action of the box, which the keyboard
// could not reach: Space or Enter presses it when it has the focus.
void ConfigControls::addFolderButton(QDialog& form)
{
    // The desktop theme's icon is preferred, and the style's own picture stands in when the theme
    // has none.
    const QIcon folderIcon =
        QIcon::fromTheme(QStringLiteral("folder-open"), form.style()->standardIcon(QStyle::SP_DirOpenIcon));
    chooseFolder = new QAction(folderIcon, QStringLiteral("Choose the TVR folder"), &form);
    chooseFolder->setObjectName(QStringLiteral("chooseFolder"));
    // As a child of the box, the button moves and hides with it and is placed in the box's
    // coordinates.
    folderButton = new FolderButton(TVRfolder);
    folderButton->setObjectName(QStringLiteral("folderButton"));
    folderButton->setDefaultAction(chooseFolder);
    folderButton->setAutoRaise(true);
    // The button takes the focus from the Tab key but not from a click, so a click leaves the
    // focus where it was.
    folderButton->setFocusPolicy(Qt::TabFocus);
    // Without a cursor of its own, the button would inherit the text cursor of the box around it.
    folderButton->setCursor(Qt::ArrowCursor);
    folderButton->setAccessibleName(chooseFolder->text());
    // setDefaultAction() has copied the action's tooltip, which is its text by default. Clearing
    // it keeps Qt from showing that one beside the LongToolTip made next.
    folderButton->setToolTip(QString());
    new LongToolTip(*folderButton, [text = chooseFolder->text()](const QPoint&) { return text; });
    const int frame = TVRfolder->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, TVRfolder);
    // The button is a square that fills the box's height inside its frame, at the right-hand end.
    // In a box of 121 by 19 pixels with a frame of 1, side is 19 - 2 = 17, the left edge is at 121
    // - 1 - 17 = 103, and the icon is 13 pixels wide.
    const int side = TVRfolder->height() - 2 * frame;
    folderButton->setGeometry(TVRfolder->width() - frame - side, frame, side, side);
    folderButton->setIconSize(QSize(side - 4, side - 4));
    // Reserves the button's width at the right, so that the text and the caret do not run beneath
    // it.
    TVRfolder->setTextMargins(0, 0, side, 0);
    QWidget::setTabOrder(TVRfolder, folderButton);
}

void ConfigControls::addButtons(QDialog& form)
{
    Command3 = add<QPushButton>(form, "Command3", QStringLiteral("About"));
    placeTwips(*Command3, 2640, 2280, 975, 375);
    Command2 = add<QPushButton>(form, "Command2", QStringLiteral("Cancel"));
    placeTwips(*Command2, 3720, 2280, 975, 375);
    Command1 = add<QPushButton>(form, "Command1", QStringLiteral("OK"));
    // Enter presses OK unless the key is taken first, by ConfigForm's event filter or by another
    // push button that has the focus.
    Command1->setDefault(true);
    placeTwips(*Command1, 4800, 2280, 975, 375);

    auto* promotion = add<QLabel>(form, "Label5", QLatin1String(texts::kPromotion));
    promotion->setFont(arialFont(8.25));
    promotion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    promotion->setWordWrap(true);
    placeTwips(*promotion, 2640, 2640, 3135, 495);
}

}  // namespace tavorine
