#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "options/ConfigControls.h"
#include "startup/SettingsStore.h"
#include "startup/System.h"

namespace tavorine {

// The options dialog: names the folder of show packages, picks a show,
// shows its information and stores the choice for the next show. OK and
// Cancel end the process.
class ConfigForm : public QDialog {
public:
    struct Services {
        System& system;
        SettingsStore& settings;
        // The five settings as they are stored now, read afresh.
        std::function<std::map<std::string, std::string>()> storedSettings;
        // Why the settings could not be read, or the last save failed, in the
        // system's words; empty when neither happened.
        std::function<std::string()> settingsProblem;
        // Stands in for an empty folder text.
        QString defaultFolder;
        // Shows the About box, or brings it forward.
        std::function<void()> showAbout;
        // The desktop's folder chooser, opened at a folder: the folder
        // chosen, or empty text when the user cancels.
        std::function<QString(QWidget& parent, const QString& start)> chooseFolder;
    };

    explicit ConfigForm(Services services);

    // Centres and shows the dialog, then fills it from the settings and the
    // package folder.
    void load();

protected:
    // Esc presses Cancel.
    void reject() override;
    // Enter in the folder box lists that folder, on the folder button opens
    // the chooser; elsewhere it presses OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void reload();
    void chooseFolder();
    void ok();
    bool save(const std::map<std::string, std::string>& chosen, std::string& problem);
    std::string whyNoShow() const;
    std::string speedCodeOf(const QString& show) const;
    void cancel();

    void reportUnreadableSettings();
    bool listFolder();
    void takeParentOfAShowsFolder();
    void missingFolder();
    void listShows();
    void emptyList();
    void restoreSaved();
    void restoreShow();
    bool selectShow(const QString& name);
    void restorePosition();
    void setMusicBox();
    void selectIndex(int index);
    void updatePanel();

    QString folderText() const;
    // The folder the box names, absolute: what is listed and stored.
    QString folder() const;
    void defaultEmptyFolder();

    Services services_;
    ConfigControls controls_;
    // The folder whose shows the list holds, or tried to: what OK stores.
    QString listedFolder_;
    // Why that folder gave no list: it is missing or could not be read.
    std::string listingProblem_;
    // The show whose own folder was named as the package folder: its parent
    // is listed instead, with this show selected.
    QString namedShow_;
};

}  // namespace tavorine
