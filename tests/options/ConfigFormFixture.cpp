/*
 * Runs the options dialog over fakes and lets a test act as its user and read what it shows.
 * open() seeds the store, builds the form and loads it at once, so shows to be listed at load must
 * be added first. The finders look widgets up by object name in the form, so they need open() too,
 * as do pick() and press(). What OK stores is read afterwards from the fake store's list of
 * writes.
 */
#include "ConfigFormFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>

#include "options/ShowInfoPanel.h"

#include "startup/SettingKeys.h"

namespace tavorine::test {

ConfigFormFixture::ConfigFormFixture()
    : system(transcript), about(system, [] { return std::optional<double>(); })
{
    system.setTitle("Tavorine");
}

ConfigFormFixture::~ConfigFormFixture() = default;

void ConfigFormFixture::open(const Settings& settings)
{
    store = fakes::FakeSettingsStore(settings);
    // The read-back runs when the form asks, so a test can still set alterReadBack after open(). A
    // key the store lacks comes back as an empty string, which keeps the map complete for
    // kWriteOrder.
    const auto readBack = [this] {
        Settings values;
        for (const char* key : keys::kWriteOrder)
            values[key] = store.values().count(key) ? store.values().at(key) : std::string();
        if (alterReadBack)
            alterReadBack(values);
        return values;
    };
    // The problem text is also fetched at the time of the call, so a change to settingsProblem
    // after open() is seen.
    form = std::make_unique<ConfigForm>(services(store, readBack, [this] { return settingsProblem; }));
    form->load();
}

ConfigForm::Services ConfigFormFixture::services(SettingsStore& settings, std::function<Settings()> readBack,
                                                std::function<std::string()> problem)
{
    const auto chooser = [this](QWidget&, const QString& start) {
        // The start folder is recorded before the answer is given, so a cancelled choice leaves
        // its trace too.
        chooserStarts.push_back(start);
        return chooserAnswer;
    };
    return ConfigForm::Services{system,          settings, std::move(readBack), std::move(problem),
                                packages.path(), [this] { about.show(); }, chooser};
}

void ConfigFormFixture::addShow(const QString& name, const std::optional<QStringList>& lines)
{
    packages.addFolder(name);
    if (lines)
        packages.addInfo(name, *lines);
}

QStringList ConfigFormFixture::fullInfo(const QString& name, const QString& speedCode)
{
    // The speed code is the ninth of the ten lines; the two empty lines before it hold its place.
    return {QStringLiteral("Title of ") + name, "author", "company", "url", "email", "1.2", "", "", speedCode, "24"};
}

QComboBox* ConfigFormFixture::list() const
{
    return form->findChild<QComboBox*>(QStringLiteral("TVRcombo"));
}

QStringList ConfigFormFixture::entries() const
{
    QStringList texts;
    for (int index = 0; index < list()->count(); ++index)
        texts.append(list()->itemText(index));
    return texts;
}

QCheckBox* ConfigFormFixture::music() const
{
    return form->findChild<QCheckBox*>(QStringLiteral("TVRsound"));
}

QLineEdit* ConfigFormFixture::folderBox() const
{
    return form->findChild<QLineEdit*>(QStringLiteral("TVRfolder"));
}

QString ConfigFormFixture::caption(const char* label) const
{
    return form->findChild<QLabel*>(QLatin1String(label))->text();
}

QImage ConfigFormFixture::panelIcon() const
{
    return form->findChild<QLabel*>(QStringLiteral("TVRicon"))->pixmap().toImage();
}

QImage ConfigFormFixture::iconImage(const QIcon& icon)
{
    // A fixed size and a pixel ratio of 1.0 make two icons comparable pixel by pixel, whatever the
    // scale of the screen.
    return icon.pixmap(QSize(36, 36), 1.0).toImage();
}

void ConfigFormFixture::waitForIcon() const
{
    const auto* panel = form->findChild<ShowInfoPanel*>(QStringLiteral("Frame1"));
    // A failed ASSERT returns from this method alone, so the calling test goes on after it.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->iconPending(); }, 30000)) << "the icon was never read";
}

QStringList ConfigFormFixture::toolTipLines(QWidget& widget, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &hover);
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    // The text may be HTML, so a document lays it out first: "a<br>b" gives the two lines "a" and
    // "b".
    shown.setHtml(QToolTip::text());
    return shown.toPlainText().split(QLatin1Char('\n'));
}

QWidget* ConfigFormFixture::toolTipWindow()
{
    // Qt has no public call for its tooltip window, so it is found by the object name Qt gives it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            return window;
    return nullptr;
}

// As the user picks: the list reports a pick even of the entry already chosen.
void ConfigFormFixture::pick(int index)
{
    list()->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is sent by hand, once the new index
    // is in place.
    emit list()->activated(index);
}

void ConfigFormFixture::press(const char* button)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

Settings ConfigFormFixture::written() const
{
    Settings values;
    // A key written twice keeps its last value here, while writtenKeys() lists it twice, in the
    // order of writing.
    for (const auto& [key, value] : store.writes())
        values[key] = value;
    return values;
}

std::vector<std::string> ConfigFormFixture::writtenKeys() const
{
    std::vector<std::string> keys;
    for (const auto& write : store.writes())
        keys.push_back(write.first);
    return keys;
}

}  // namespace tavorine::test
