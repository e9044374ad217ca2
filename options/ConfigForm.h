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
    };

    explicit ConfigForm(Services services);

    // Centres and shows the dialog, then fills it from the settings and the
    // package folder.
    void load();

protected:
    // Esc presses Cancel.
    void reject() override;

private:
    void connectControls();
    void reload();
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
    void defaultEmptyFolder();

    Services services_;
    ConfigControls controls_;
    // The show's speed code that OK stores: line 9 of the last information
    // file read. Options mode reads no settings, so it starts empty.
    std::string SSspead_;
};

}  // namespace tavorine
