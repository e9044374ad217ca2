#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "PackageFolder.h"
#include "about/AboutLauncher.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSystem.h"
#include "options/ConfigForm.h"

namespace tavorine::test {

using Settings = std::map<std::string, std::string>;

inline const QString kPlaceholder = QStringLiteral("[no files available]");

// The options dialog over a fake system and store, its default folder a
// package folder of the test's own.
class ConfigFormFixture : public ::testing::Test {
protected:
    ConfigFormFixture();
    ~ConfigFormFixture() override;

    void open(const Settings& settings = {});
    // The dialog's services over this store, its read-back and what it says
    // went wrong, the folder chooser stubbed.
    ConfigForm::Services services(SettingsStore& settings, std::function<Settings()> readBack,
                                  std::function<std::string()> problem);

    // A show folder, with an information file when lines are given.
    void addShow(const QString& name, const std::optional<QStringList>& lines = std::nullopt);
    // Ten lines whose title is "Title of <name>" and whose speed code is speedCode.
    static QStringList fullInfo(const QString& name, const QString& speedCode = QStringLiteral("3"));

    QComboBox* list() const;
    QStringList entries() const;
    QCheckBox* music() const;
    QLineEdit* folderBox() const;
    QString caption(const char* label) const;
    QImage panelIcon() const;
    static QImage iconImage(const QIcon& icon);
    // Until the panel has the icon it is reading, if any.
    void waitForIcon() const;

    // The lines of the tooltip that hovering over the widget at a point
    // brings up, as the tooltip shows them; none when it brings none.
    static QStringList toolTipLines(QWidget& widget, QPoint at);
    static QStringList toolTipLines(QWidget& widget) { return toolTipLines(widget, widget.rect().center()); }
    // The window of the tooltip on screen, if any.
    static QWidget* toolTipWindow();

    void pick(int index);
    void press(const char* button);

    Settings written() const;
    std::vector<std::string> writtenKeys() const;

    fakes::Transcript transcript;
    fakes::FakeSystem system;
    fakes::FakeSettingsStore store;
    // Changes what reading the settings back gives.
    std::function<void(Settings&)> alterReadBack;
    // What the store says went wrong.
    std::string settingsProblem;
    AboutLauncher about;
    // What the stubbed folder chooser answers, and where it was opened.
    QString chooserAnswer;
    std::vector<QString> chooserStarts;
    PackageFolder packages;
    std::unique_ptr<ConfigForm> form;
};

}  // namespace tavorine::test
