#include <QTemporaryDir>

#include "ConfigFormFixture.h"
#include "desktop/QtSettingsStore.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

class ConfigFormOk : public ConfigFormFixture {
protected:
    ConfigFormOk()
    {
        addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a"), QStringLiteral("4")));
        addShow(QStringLiteral("b"), fullInfo(QStringLiteral("b"), QStringLiteral("2")));
    }
};

TEST_F(ConfigFormOk, WritesTheFiveSettingsInOrderThenEnds)
{
    open({{keys::TVRcombo, "1"}});
    music()->setChecked(false);
    press("Command1");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {keys::TVRdir, packages.path().toStdString()}, {keys::SSname, "b"}, {keys::SSspeed, "2"},
        {keys::TVRsound, "0"},                          {keys::TVRcombo, "1"},
    };
    EXPECT_EQ(store.writes(), expected);
    EXPECT_EQ(store.syncs(), 1);
    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(system.endProcessCalls(), 1);
    EXPECT_EQ(transcript.lines().back(), "endProcess");
}

// The show chosen is one of the listed folder's, so a folder typed since is
// listed first; a missing one is stored as it is, with no show.
TEST_F(ConfigFormOk, ListsAFolderTypedWithoutReloadBeforeStoringIt)
{
    PackageFolder other;
    other.addFolder(QStringLiteral("x"));
    other.addFolder(QStringLiteral("y"));
    open();
    folderBox()->setText(other.path());
    press("Command1");
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_EQ(entries(), QStringList({"x", "y"}));

    pick(1);
    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), other.path().toStdString());
    EXPECT_EQ(written().at(keys::SSname), "y");
    EXPECT_EQ(system.endProcessCalls(), 1);
}

TEST_F(ConfigFormOk, AMissingFolderTypedWithoutReloadIsReportedThenStoredWithNoShow)
{
    open();
    folderBox()->setText(QStringLiteral("/typed/only "));
    press("Command1");
    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt,
              "TVR does not exist in the /typed/only  folder.  Please check your TVR Folder selection.");
    EXPECT_TRUE(store.writes().empty());

    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), "/typed/only ");
    EXPECT_EQ(written().at(keys::SSname), "");
    EXPECT_EQ(written().at(keys::TVRcombo), "-1");
}

struct CancelCase {
    const char* name;
    bool byEscape;
};

void PrintTo(const CancelCase& value, std::ostream* out)
{
    *out << value.name;
}

class ConfigFormCancel : public ConfigFormOk, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ConfigFormCancel, EndsWithoutWritingAnything)
{
    open();
    pick(1);
    if (GetParam().byEscape)
        QTest::keyClick(form.get(), Qt::Key_Escape);
    else
        press("Command2");
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfigFormCancel,
                         ::testing::Values(CancelCase{"Button", false}, CancelCase{"Esc", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedSave {
    const char* name;
    bool syncSucceeds;
    std::function<void(Settings&)> alterReadBack;
};

void PrintTo(const FailedSave& value, std::ostream* out)
{
    *out << value.name;
}

class ConfigFormFailedSave : public ConfigFormOk, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(ConfigFormFailedSave, SaysWhereTheSettingsCouldNotBeSavedAndStaysOpen)
{
    open();
    store.setSyncSucceeds(GetParam().syncSucceeds);
    alterReadBack = GetParam().alterReadBack;
    press("Command1");

    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, "The settings could not be saved in fake settings store.");
    EXPECT_EQ(system.messages()[0].style, System::Critical);
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_TRUE(form->isVisible());

    store.setSyncSucceeds(true);
    alterReadBack = nullptr;
    press("Command1");
    EXPECT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.endProcessCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ConfigFormFailedSave,
    ::testing::Values(FailedSave{"StoreReportsAnError", false, nullptr},
                      FailedSave{"ValueCutShort", true, [](Settings& values) { values[keys::TVRcombo] = ""; }},
                      FailedSave{"NothingOnDisk", true,
                                 [](Settings& values) {
                                     for (auto& entry : values)
                                         entry.second.clear();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFormOk, WithTheRealStoreLeavesTheChoiceInTheSettingsFile)
{
    QTemporaryDir config;
    QtSettingsStore realStore(config.filePath(QStringLiteral("Tavorine/Tavorine.ini")));
    const QString file = QString::fromStdString(realStore.location());
    ASSERT_TRUE(file.startsWith(config.path()));
    form = std::make_unique<ConfigForm>(services(realStore, [&realStore] { return realStore.storedNow(); }));
    form->load();
    pick(1);
    press("Command1");

    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(system.endProcessCalls(), 1);
    EXPECT_EQ(realStore.storedNow(), (Settings{{keys::TVRdir, packages.path().toStdString()},
                                                  {keys::SSname, "b"},
                                                  {keys::SSspeed, "2"},
                                                  {keys::TVRsound, "1"},
                                                  {keys::TVRcombo, "1"}}));
}

}  // namespace
}  // namespace tavorine::test
