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
    // Enter in the folder box lists that folder; elsewhere it presses OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void reload();
    void chooseFolder();
    void ok();
    bool saved(const std::map<std::string, std::string>& written);
    void cancel();

    bool listFolder();
    void missingFolder();
    void listShows();
    void emptyList();
    void restoreSaved();
    void restorePosition();
    void setMusicBox();
    void selectIndex(int index);
    void updatePanel();

    QString folderText() const;
    // The folder the box names, "~" standing for the home folder.
    QString folder() const;
    void defaultEmptyFolder();

    Services services_;
    ConfigControls controls_;
    // The show's speed code that OK stores: line 9 of the last information
    // file read. Options mode reads no settings, so it starts empty.
    std::string SSspead_;
    // The folder whose shows the list holds, or tried to: what OK stores.
    QString listedFolder_;
};

}  // namespace tavorine
