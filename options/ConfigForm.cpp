/*
 * Runs the options dialog: it turns a folder name into a list of shows, shows the picked one's
 * information, and saves the choice. load() and reload() share one path: fill in a default folder
 * if the box is empty, list the folder, then reselect the saved show and sound setting.
 * listFolder() records in listedFolder_ what the list was made from, and ok() saves only while the
 * box still names that folder. The list holds either shows or a single placeholder entry, which
 * the selecting, panel and saving code treat as no show.
 */
#include "options/ConfigForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "forms/Artwork.h"
#include "forms/ClickLabel.h"
#include "forms/FormFonts.h"
#include "forms/FormGeometry.h"
#include "options/HomeFolder.h"
#include "options/ShowInfoPanel.h"
#include "options/ShowList.h"
#include "options/ShowListing.h"
#include "package/ShowInfo.h"
#include "package/ShowPaths.h"
#include "startup/SettingKeys.h"

namespace tavorine {

namespace {

const QString kPlaceholder = QStringLiteral("[no files available]");
// Saved list positions above this are never restored.
constexpr int kHighestRestoredPosition = 20;

// Qt reports the main Enter key and the keypad's as two different keys; both count here.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A show's folder holds its information file or its first picture, named
// after the folder.
bool isShowsOwnFolder(const QString& folder)
{
    // For "/shows/alpha" the parent is "/shows" and the show "alpha", and the files looked for are
    // that show's own. A path without a last part, such as "/", gives an empty name and is
    // refused.
    const QFileInfo named(folder);
    const std::string parent = named.absolutePath().toStdString();
    const std::string show = named.fileName().toStdString();
    return !show.empty()
           && (QFileInfo::exists(QString::fromStdString(ShowInfo::pathFor(parent, show)))
               || QFileInfo::exists(QString::fromStdString(picturePath(parent, show, 1))));
}

}  // namespace

// CustomizeWindowHint drops the window manager's default buttons, and WindowTitleHint brings back
// just the title bar.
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
    // activated is sent for the user's picks and not for setCurrentIndex(), so selectIndex() has
    // to update the panel itself.
    connect(controls_.TVRcombo, &QComboBox::activated, this, &ConfigForm::updatePanel);
    connect(controls_.chooseFolder, &QAction::triggered, this, &ConfigForm::chooseFolder);
    // Enter that picks a completion reaches the box past its filter, as
    // returnPressed; Enter typed in the box stops at the filter.
    connect(controls_.TVRfolder, &QLineEdit::returnPressed, this, &ConfigForm::reload);
    controls_.TVRfolder->installEventFilter(this);
    controls_.folderButton->installEventFilter(this);
}

bool ConfigForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == controls_.TVRfolder) {
        reload();
        // Returning true ends the key here. Passed on, it would reach the dialog and press OK as
        // well.
        return true;
    }
    if (watched == controls_.folderButton) {
        controls_.chooseFolder->trigger();
        return true;
    }
    return false;
}

void ConfigForm::load()
{
    setCursor(Qt::WaitCursor);
    centreOnScreen(*this);
    // The dialog is on screen before the settings and the folder are read, so a message about
    // either appears with the dialog already there.
    show();
    reportUnreadableSettings();
    controls_.TVRfolder->setText(QString::fromStdString(services_.settings.read(keys::TVRdir)));
    defaultEmptyFolder();
    // On failure missingFolder() has already restored the cursor, and the saved show and sound
    // setting are not applied.
    if (!listFolder())
        return;
    restoreSaved();
    unsetCursor();
}

void ConfigForm::reload()
{
    emptyList();
    // emptyList() leaves nothing selected, so the current text is empty rather than the
    // placeholder. updatePanel() therefore gets past its placeholder check and blanks the panel.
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
// listed first, for the user to choose from. A list that names no show
// stores nothing, for the show would have nothing to run.
void ConfigForm::ok()
{
    if (folder() != listedFolder_) {
        reload();
        return;
    }
    if (const std::string reason = whyNoShow(); !reason.empty()) {
        services_.system.messageBox(reason, System::Critical);
        return;
    }
    const QString show = controls_.TVRcombo->currentText();
    // The position is stored beside the name as a fallback for restorePosition(). save() looks up
    // the keys of kWriteOrder with at(), which throws if one is missing, so a key added there must
    // be added here too.
    const std::map<std::string, std::string> chosen{
        {keys::TVRdir, listedFolder_.toStdString()},
        {keys::SSname, show.toStdString()},
        {keys::SSspeed, speedCodeOf(show)},
        {keys::TVRsound, controls_.TVRsound->isChecked() ? "1" : "0"},
        {keys::TVRcombo, std::to_string(controls_.TVRcombo->currentIndex())},
    };
    std::string problem;
    if (!save(chosen, problem)) {
        services_.system.messageBox("The settings could not be saved in " + services_.settings.location()
                                        + (problem.empty() ? std::string() : ": " + problem) + ".",
                                    System::Critical);
        // After a failed save the dialog stays open, with the choices still in place.
        return;
    }
    services_.system.endProcess();
}

// A store can report success over a file cut short, so what was written is
// also read back.
bool ConfigForm::save(const std::map<std::string, std::string>& chosen, std::string& problem)
{
    for (const char* key : keys::kWriteOrder)
        services_.settings.write(key, chosen.at(key));
    if (!services_.settings.sync()) {
        problem = services_.settingsProblem();
        return false;
    }
    // The maps are compared whole, so a missing or extra key fails the save just as a changed
    // value does.
    if (services_.storedSettings() != chosen) {
        problem = "the file does not read back as written";
        return false;
    }
    return true;
}

std::string ConfigForm::whyNoShow() const
{
    if (controls_.TVRcombo->currentIndex() >= 0 && controls_.TVRcombo->currentText() != kPlaceholder)
        return std::string();
    // listingProblem_ completes this phrase, so its texts start with a verb: "does not exist" or
    // "could not be read (...)".
    const std::string folder = "the TVR folder " + listedFolder_.toStdString();
    if (!listingProblem_.empty())
        return "There is no show to store: " + folder + " " + listingProblem_
               + ".  Please choose the folder that holds your shows, with the folder button or by typing it.";
    return "There is no show to store: " + folder
           + " holds no shows (each show is a folder of its own in it).  Please choose the folder that holds"
             " your shows, with the folder button or by typing it.";
}

// The speed code of the show stored, whatever show the panel read last.
std::string ConfigForm::speedCodeOf(const QString& show) const
{
    const std::optional<ShowInfo> info = ShowInfo::read(ShowInfo::pathFor(listedFolder_.toStdString(), show.toStdString()));
    return info ? info->line(9).value_or(std::string()) : std::string();
}

void ConfigForm::cancel()
{
    services_.system.endProcess();
}

// QDialog also comes here when the window is closed, so that ends the process as Cancel does.
void ConfigForm::reject()
{
    cancel();
}

void ConfigForm::reportUnreadableSettings()
{
    const std::string problem = services_.settingsProblem();
    if (problem.empty())
        return;
    services_.system.messageBox("The settings could not be read from " + services_.settings.location() + ": "
                                    + problem + ".  The dialog shows the defaults instead.",
                                System::Critical);
}

bool ConfigForm::listFolder()
{
    // Set even when the folder turns out to be missing. A second OK then finds the box unchanged
    // and explains the problem through whyNoShow() instead of listing again.
    listedFolder_ = folder();
    listingProblem_.clear();
    // A show named by an earlier folder must not win over the saved one in restoreShow().
    namedShow_.clear();
    if (!QFileInfo::exists(listedFolder_)) {
        listingProblem_ = "does not exist";
        missingFolder();
        return false;
    }
    takeParentOfAShowsFolder();
    // At this point the list holds just the placeholder, which is selected in case listShows()
    // leaves it there. If shows replace it, the second call selects the first of them and fills
    // the panel.
    selectIndex(0);
    listShows();
    selectIndex(0);
    return true;
}

// Named as the package folder, a show's own folder lists nothing; it stands
// for that show in its parent's list.
void ConfigForm::takeParentOfAShowsFolder()
{
    if (!isShowsOwnFolder(listedFolder_))
        return;
    const QFileInfo named(listedFolder_);
    // "/shows/alpha" becomes the folder "/shows" with "alpha" to be selected. The box is rewritten
    // too, because ok() compares it with listedFolder_.
    namedShow_ = named.fileName();
    listedFolder_ = named.absolutePath();
    controls_.TVRfolder->setText(listedFolder_);
}

void ConfigForm::missingFolder()
{
    // The wait cursor set by load() must go before the message, since the callers return without
    // clearing it.
    unsetCursor();
    services_.system.messageBox("TVR does not exist in the " + listedFolder_.toStdString()
                                    + " folder.  Please check your TVR Folder selection.",
                                System::Critical);
}

void ConfigForm::listShows()
{
    const ShowFolders shows = listShowFolders(listedFolder_ + QLatin1Char(kPathSeparator));
    if (!shows.problem.empty()) {
        listingProblem_ = "could not be read (" + shows.problem + ")";
        unsetCursor();
        services_.system.messageBox("The TVR folder " + listedFolder_.toStdString() + " could not be read: "
                                        + shows.problem + ".",
                                    System::Critical);
        return;
    }
    // With no shows the placeholder stays, and that is how whyNoShow() recognises an empty folder.
    if (shows.names.isEmpty())
        return;
    controls_.TVRcombo->clear();
    controls_.TVRcombo->addItems(shows.names);
}

void ConfigForm::emptyList()
{
    controls_.TVRcombo->clear();
    controls_.TVRcombo->addItem(kPlaceholder);
    // Adding an item to an empty combo box selects it, so the selection has to be removed
    // afterwards.
    controls_.TVRcombo->setCurrentIndex(-1);
}

void ConfigForm::restoreSaved()
{
    restoreShow();
    setMusicBox();
}

// By name where the list has it: a position shifts as folders come and go.
void ConfigForm::restoreShow()
{
    // A show the user has just named through its folder comes before the stored one. selectShow()
    // refuses an empty name, which is the usual case here.
    if (selectShow(namedShow_))
        return;
    if (selectShow(QString::fromStdString(services_.settings.read(keys::SSname))))
        return;
    restorePosition();
}

bool ConfigForm::selectShow(const QString& name)
{
    if (name.isEmpty() || name == kPlaceholder)
        return false;
    const int index = controls_.TVRcombo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    selectIndex(index);
    return true;
}

void ConfigForm::restorePosition()
{
    const std::string saved = services_.settings.read(keys::TVRcombo);
    if (saved.empty()) {
        selectIndex(0);
        return;
    }
    // The saved text is matched against "0" to "20" as written, so "07", "25" or "abc" selects
    // nothing and the first entry stays selected. The same happens for "3" in a list of two, which
    // selectIndex() ignores.
    for (int position = 0; position <= kHighestRestoredPosition; ++position) {
        if (saved == std::to_string(position)) {
            selectIndex(position);
            return;
        }
    }
}

void ConfigForm::setMusicBox()
{
    // With nothing saved the sound is on, and a value other than "1" or "0" leaves the box as it
    // is.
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
    // The reset comes before the file checks, so a show without readable information gets an empty
    // panel instead of keeping the previous show's. The placeholder returns earlier and leaves the
    // panel alone.
    controls_.Frame1->reset();
    if (!QFileInfo::exists(path))
        return;
    const std::optional<ShowInfo> info = ShowInfo::read(path.toStdString());
    if (!info)
        return;
    const std::string show = showFolder(folder().toStdString(), entry.toStdString());
    controls_.Frame1->showInfo(*info, QString::fromStdString(show));
}

QString ConfigForm::folderText() const
{
    return controls_.TVRfolder->text();
}

QString ConfigForm::folder() const
{
    return absoluteFolder(folderText());
}

void ConfigForm::defaultEmptyFolder()
{
    // The default is written into the box itself, so the user sees the folder that is listed and
    // folder() needs no special case for empty text.
    if (folderText().isEmpty())
        controls_.TVRfolder->setText(services_.defaultFolder);
}

}  // namespace tavorine
