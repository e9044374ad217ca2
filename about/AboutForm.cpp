/*
 * Builds the About dialog from labels placed at fixed positions and answers its few clicks. The
 * constructor sets up the window, heading and icon, then has addRows make the captioned rows and
 * addBottomLine the strip below them. The two halves of the verse trick meet in the text of one
 * hidden label: arm writes a mark there, and showVerse does nothing unless it finds it. Esc and
 * the button both end in ok, which ends the process or accepts the dialog.
 */
#include "about/AboutForm.h"

#include <QPushButton>

#include "about/Verse.h"
#include "forms/Artwork.h"
#include "forms/ClickLabel.h"
#include "forms/FormFonts.h"
#include "forms/FormGeometry.h"
#include "forms/ProjectTexts.h"
#include "forms/Unspoken.h"
#include "startup/LoadHandler.h"

namespace tavorine {

namespace {

constexpr const char* kArmed = "1";

ClickLabel* makeLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new ClickLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFont withStyle(QFont font, bool bold, bool underline)
{
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace

AboutForm::AboutForm(System& system, MainWindowX mainWindowX)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      system_(system),
      mainWindowX_(std::move(mainWindowX))
{
    setObjectName(QStringLiteral("AboutForm"));
    // The form deletes itself when accept closes it, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(programIcon());
    // Narrow enough that each row's value fits beside its caption.
    setFont(arialFont(8.25));
    // A twip is 1/1440 inch: at 96 pixels to the inch this makes 303 by 258 pixels.
    fixClientSizeTwips(*this, 4545, 3870);

    placeTwips(*makeLabel(this, QLatin1String(texts::kMaker), QStringLiteral("Label1")), 960, 120, 2175, 255);
    ClickLabel* product = makeLabel(this, QLatin1String(texts::kProduct), QStringLiteral("Label2"));
    product->setFont(withStyle(serifFont(20.25), true, false));
    placeSizedTwips(*product, 960, 240);

    ClickLabel* icon = makeLabel(this, QString(), QStringLiteral("Picture1"));
    icon->setAccessibleName(QStringLiteral("Tavorine icon"));
    icon->setPixmap(programIcon().pixmap(QSize(kIconPixels, kIconPixels), devicePixelRatioF()));
    placeSizedTwips(*icon, 240, 120);
    placeSizedTwips(*makeLabel(this, QStringLiteral("v1.2"), QStringLiteral("Label3")), 3840, 600);

    addRows();
    addBottomLine();
}

void AboutForm::addRows()
{
    addRow("Label4", "Programmed by:", 82, 960, "Label6", texts::kAuthor, 960);
    ClickLabel* lastUpdate = addRow("Label5", "Last update on:", 89, 1440, "Label7", "April 17, 1998", 1440);
    connect(lastUpdate, &ClickLabel::clicked, this, &AboutForm::arm);
    addRow("Label9", "For more information, contact:", 82, 1920, "Label10", texts::kContactAddress, 1920);
    addRow("Label12", "Or visit:", 85, 2400, "Label11", texts::kWebAddress, 2400);
    // This value stands 30 twips higher than its caption; the other rows use one top for both.
    addRow("Label13", "Special thanks to:", 82, 2880, "Label14", texts::kThanksAddress, 2850);
}

// The caption's trailing blanks carry its underline across the row; the
// value stands right-aligned above that line and lets clicks through to the
// caption beneath.
ClickLabel* AboutForm::addRow(const char* captionName, const char* caption, int blanks, int top,
                              const char* valueName, const char* value, int valueTop)
{
    ClickLabel* captionLabel = makeLabel(this, QLatin1String(caption) + QString(blanks, QLatin1Char(' ')),
                                         QLatin1String(captionName));
    // Leaves out the blanks, which a screen reader would otherwise get as part of the name.
    captionLabel->setAccessibleName(QLatin1String(caption));
    captionLabel->setFont(withStyle(dialogFont(), false, true));
    placeTwips(*captionLabel, 360, top, 3855, 255);

    // Made after the caption, so it stacks above it; both end at 4215 twips (360 + 3855 and 240 +
    // 3975).
    ClickLabel* valueLabel = makeLabel(this, QString::fromUtf8(value), QLatin1String(valueName));
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeTwips(*valueLabel, 240, valueTop, 3975, 255);
    return captionLabel;
}

void AboutForm::addBottomLine()
{
    ClickLabel* notice = makeLabel(this, QString::fromUtf8(texts::kNoticeOfRights), QStringLiteral("Label8"));
    notice->setAlignment(Qt::AlignRight | Qt::AlignTop);
    notice->setWordWrap(true);
    placeTwips(*notice, 645, 3345, 1815, 495);

    ClickLabel* verseSpot = makeLabel(this, QString(), QStringLiteral("Image1"));
    hideFromAssistiveTechnology(*verseSpot);
    placeTwips(*verseSpot, 2085, 3345, 375, 255);
    // The spot covers the last 375 twips of the notice (both end at 2460) and must lie above it to
    // get the click.
    verseSpot->raise();
    connect(verseSpot, &ClickLabel::clicked, this, &AboutForm::showVerse);

    Label0827_ = makeLabel(this, QStringLiteral("Label0827"), QStringLiteral("Label0827"));
    placeTwips(*Label0827_, 285, 3345, 255, 255);
    Label0827_->hide();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setFont(withStyle(dialogFont(), true, false));
    ok->setDefault(true);
    placeTwips(*ok, 2685, 3345, 1095, 375);
    connect(ok, &QPushButton::clicked, this, &AboutForm::ok);
}

void AboutForm::load()
{
    centreOnScreen(*this);
    show();
}

void AboutForm::reject()
{
    // QDialog also comes here when the window is asked to close; its own reject would skip the
    // check in ok.
    ok();
}

void AboutForm::ok()
{
    if (mainWindowX_() == kAboutOnlyMark) {
        system_.endProcess();
        // Keeps accept from running as well should endProcess come back.
        return;
    }
    accept();
}

void AboutForm::arm()
{
    Label0827_->setText(QLatin1String(kArmed));
}

void AboutForm::showVerse()
{
    if (Label0827_->text() != QLatin1String(kArmed))
        return;
    // messageBox is given only the prompt, so the caption is changed through the title and put
    // back after the call.
    system_.setTitle(Verse::title());
    system_.messageBox(Verse::text());
    system_.setTitle(kApplicationTitle);
}

}  // namespace tavorine
