#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;

namespace tavorine {

class ClickLabel;
class ShowInfoPanel;

// The options dialog's controls, created on it at their designed places.
// The dialog owns them.
class ConfigControls {
public:
    explicit ConfigControls(QDialog& form);

    ShowInfoPanel* Frame1;
    ClickLabel* Picture1;
    ClickLabel* Label1;
    ClickLabel* Label2;
    QLineEdit* TVRfolder;
    // The folder button inside the folder box.
    QAction* chooseFolder;
    QPushButton* Command4;
    QComboBox* TVRcombo;
    QCheckBox* TVRsound;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;

private:
    void addHeading(QDialog& form);
    void addChoices(QDialog& form);
    void addFolderBox(QDialog& form);
    void addButtons(QDialog& form);
};

}  // namespace tavorine
