#pragma once

class QAction;
class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavorine {

class ClickLabel;
class ShowInfoPanel;
class ShowList;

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
    // The folder button inside the folder box, next after it in the Tab
    // order, and what it does.
    QToolButton* folderButton;
    QAction* chooseFolder;
    QPushButton* Command4;
    ShowList* TVRcombo;
    QCheckBox* TVRsound;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;

private:
    void addHeading(QDialog& form);
    void addChoices(QDialog& form);
    void addFolderBox(QDialog& form);
    void addFolderButton(QDialog& form);
    void addButtons(QDialog& form);
};

}  // namespace tavorine
