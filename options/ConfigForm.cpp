#include "options/ConfigForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "forms/Artwork.h"
#include "forms/ClickLabel.h"
#include "forms/FormFonts.h"
#include "forms/FormGeometry.h"
#include "options/HomeFolder.h"
#include "options/ShowInfoPanel.h"
#include "options/ShowListing.h"
#include "package/ShowInfo.h"
#include "package/ShowPaths.h"
#include "startup/SettingKeys.h"

namespace tavorine {

namespace {

const QString kPlaceholder = QStringLiteral("[no files available]");
// Saved list positions above this are never restored.
constexpr int kHighestRestoredPosition = 20;

}  // namespace

ConfigForm::ConfigForm(Services services)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(std::move(services)),
      controls_(*this)
{
    setObjectName(QStringLiteral("ConfigForm"));
    setWindowTitle(QStringLiteral("Options for Tavorine"));
    setWindowIcon(questionBalloonIcon());
    setFont(dialogFont());
    fixClientSizeTwips(*this, 5940, 3165);
    emptyList();
    connectControls();
    // Enter in the folder box lists the folder, so the dialog opens on the
    // show list, where Enter is OK.
    controls_.TVRcombo->setFocus();
}

void ConfigForm::connectControls()
{
    connect(controls_.Command4, &QPushButton::clicked, this, &ConfigForm::reload);
    connect(controls_.Command1, &QPushButton::clicked, this, &ConfigForm::ok);
    connect(controls_.Command2, &QPushButton::clicked, this, &ConfigForm::cancel);
    const auto showAbout = [this] { services_.showAbout(); };
    connect(controls_.Command3, &QPushButton::clicked, this, showAbout);
    for (ClickLabel* opener : {controls_.Picture1, controls_.Label1, controls_.Label2})
        connect(opener, &ClickLabel::clicked, this, showAbout);
    connect(controls_.TVRcombo, &QComboBox::activated, this, &ConfigForm::updatePanel);
    connect(controls_.chooseFolder, &QAction::triggered, this, &ConfigForm::chooseFolder);
    // Enter that picks a completion reaches the box past its filter, as
    // returnPressed; Enter typed in the box stops at the filter.
    connect(controls_.TVRfolder, &QLineEdit::returnPressed, this, &ConfigForm::reload);
    controls_.TVRfolder->installEventFilter(this);
}

bool ConfigForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != controls_.TVRfolder || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    reload();
    return true;
}

void ConfigForm::load()
{
    setCursor(Qt::WaitCursor);
    centreOnScreen(*this);
    show();
    controls_.TVRfolder->setText(QString::fromStdString(services_.settings.read(keys::TVRdir)));
    defaultEmptyFolder();
    if (!listFolder())
        return;
    restoreSaved();
    unsetCursor();
}

void ConfigForm::reload()
{
    emptyList();
    updatePanel();
    defaultEmptyFolder();
    if (!listFolder())
        return;
    restoreSaved();
    unsetCursor();
}

void ConfigForm::chooseFolder()
{
    const QString chosen = services_.chooseFolder(*this, folder());
    if (chosen.isEmpty())
        return;
    controls_.TVRfolder->setText(chosen);
    reload();
}

// The chosen show is one of the listed folder's: a folder typed since is
// listed first, for the user to choose from.
void ConfigForm::ok()
{
    if (folder() != listedFolder_) {
        reload();
        return;
    }
    std::map<std::string, std::string> chosen{
        {keys::TVRdir, listedFolder_.toStdString()},
        {keys::SSname, controls_.TVRcombo->currentText().toStdString()},
        {keys::SSspeed, SSspead_},
        {keys::TVRsound, controls_.TVRsound->isChecked() ? "1" : "0"},
        {keys::TVRcombo, std::to_string(controls_.TVRcombo->currentIndex())},
    };
    for (const char* key : keys::kWriteOrder)
        services_.settings.write(key, chosen[key]);
    if (!saved(chosen)) {
        services_.system.messageBox(
            "The settings could not be saved in " + services_.settings.location() + ".", System::Critical);
        return;
    }
    services_.system.endProcess();
}

// A store can report success over a file cut short, so what was written is
// also read back.
bool ConfigForm::saved(const std::map<std::string, std::string>& written)
{
    return services_.settings.sync() && services_.storedSettings() == written;
}

void ConfigForm::cancel()
{
    services_.system.endProcess();
}

void ConfigForm::reject()
{
    cancel();
}

bool ConfigForm::listFolder()
{
    listedFolder_ = folder();
    if (!QFileInfo::exists(listedFolder_)) {
        missingFolder();
        return false;
    }
    selectIndex(0);
    listShows();
    selectIndex(0);
    return true;
}

void ConfigForm::missingFolder()
{
    unsetCursor();
    services_.system.messageBox("TVR does not exist in the " + listedFolder_.toStdString()
                                    + " folder.  Please check your TVR Folder selection.",
                                System::Critical);
}

void ConfigForm::listShows()
{
    const QStringList shows = listShowFolders(listedFolder_ + QLatin1Char(kPathSeparator));
    if (shows.isEmpty())
        return;
    controls_.TVRcombo->clear();
    controls_.TVRcombo->addItems(shows);
}

void ConfigForm::emptyList()
{
    controls_.TVRcombo->clear();
    controls_.TVRcombo->addItem(kPlaceholder);
    controls_.TVRcombo->setCurrentIndex(-1);
}

void ConfigForm::restoreSaved()
{
    restorePosition();
    setMusicBox();
}

void ConfigForm::restorePosition()
{
    const std::string saved = services_.settings.read(keys::TVRcombo);
    if (saved.empty()) {
        selectIndex(0);
        return;
    }
    for (int position = 0; position <= kHighestRestoredPosition; ++position) {
        if (saved == std::to_string(position)) {
            selectIndex(position);
            return;
        }
    }
}

void ConfigForm::setMusicBox()
{
    const std::string saved = services_.settings.read(keys::TVRsound);
    if (saved.empty() || saved == "1")
        controls_.TVRsound->setChecked(true);
    else if (saved == "0")
        controls_.TVRsound->setChecked(false);
}

// Like a pick by the user, a selection from code updates the panel. The
// list refuses a position it does not have, and callers let that pass.
void ConfigForm::selectIndex(int index)
{
    if (index < 0 || index >= controls_.TVRcombo->count())
        return;
    controls_.TVRcombo->setCurrentIndex(index);
    updatePanel();
}

void ConfigForm::updatePanel()
{
    const QString entry = controls_.TVRcombo->currentText();
    const QString path = QString::fromStdString(ShowInfo::pathFor(folder().toStdString(), entry.toStdString()));
    if (entry == kPlaceholder)
        return;
    controls_.Frame1->reset();
    if (!QFileInfo::exists(path))
        return;
    const std::optional<ShowInfo> info = ShowInfo::read(path.toStdString());
    if (!info)
        return;
    const std::string show = showFolder(folder().toStdString(), entry.toStdString());
    controls_.Frame1->showInfo(*info, QString::fromStdString(show));
    if (const auto speedCode = info->line(9))
        SSspead_ = *speedCode;
}

QString ConfigForm::folderText() const
{
    return controls_.TVRfolder->text();
}

QString ConfigForm::folder() const
{
    return expandHome(folderText());
}

void ConfigForm::defaultEmptyFolder()
{
    if (folderText().isEmpty())
        controls_.TVRfolder->setText(services_.defaultFolder);
}

}  // namespace tavorine
