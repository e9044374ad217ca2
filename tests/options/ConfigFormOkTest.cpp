/*
 * Presses the buttons of the options dialog and checks what reaches the settings store, which
 * messages appear and whether the process is ended. The fixture lays out show folders, opens the
 * form on them and records writes, syncs and messages, which the tests compare after a press. A
 * save counts as done when the sync succeeds and the settings read back equal what was written;
 * otherwise a message appears and the form stays open. Two tests put QtSettingsStore on a
 * temporary folder in place of the recording store, to check the file itself.
 */
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "ConfigFormFixture.h"
#include "desktop/QtSettingsStore.h"
#include "fakes/WithoutPrivileges.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

// The two shows carry different speed codes, 4 for a and 2 for b, so the stored speed tells which
// show it was taken from.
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
    // The stored position counts from zero, so 1 selects show b without a pick. That is why b and
    // its speed code 2 are expected below.
    open({{keys::TVRcombo, "1"}});
    music()->setChecked(false);
    press("Command1");

    // A vector of pairs rather than a map, because the order of the writes is part of what is
    // compared.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {keys::TVRdir, packages.path().toStdString()}, {keys::SSname, "b"}, {keys::SSspeed, "2"},
        {keys::TVRsound, "0"},                          {keys::TVRcombo, "1"},
    };
    EXPECT_EQ(store.writes(), expected);
    // One sync covers all five writes.
    EXPECT_EQ(store.syncs(), 1);
    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(system.endProcessCalls(), 1);
    // Ending the process must be the last thing recorded, since nothing that follows it could be
    // relied on to happen.
    EXPECT_EQ(transcript.lines().back(), "endProcess");
}

// The show chosen is one of the listed folder's, so a folder typed since is
// listed first; a missing one is stored as it is, with no show.
TEST_F(ConfigFormOk, ListsAFolderTypedWithoutReloadBeforeStoringIt)
{
    // The names differ from the fixture's a and b, so the entries show which folder was listed.
    PackageFolder other;
    other.addFolder(QStringLiteral("x"));
    other.addFolder(QStringLiteral("y"));
    open();
    folderBox()->setText(other.path());
    // The box was edited without a reload, so this press just lists the new folder. It takes a
    // second press to store.
    press("Command1");
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_EQ(entries(), QStringList({"x", "y"}));

    // Position 1 of the new list is y, and it must be stored together with the new folder.
    pick(1);
    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), other.path().toStdString());
    EXPECT_EQ(written().at(keys::SSname), "y");
    EXPECT_EQ(system.endProcessCalls(), 1);
}

TEST_F(ConfigFormOk, AMissingFolderTypedWithoutReloadIsReportedAndNeverStored)
{
    open();
    // The trailing space belongs to the folder name and is kept, which is why the prompts below
    // have two spaces after "only".
    folderBox()->setText(QStringLiteral("/typed/only "));
    press("Command1");
    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt,
              "TVR does not exist in the /typed/only  folder.  Please check your TVR Folder selection.");
    EXPECT_TRUE(store.writes().empty());

    // The missing folder has been tried by now, so the second press gives another message: there
    // is no show to store.
    press("Command1");
    ASSERT_EQ(system.messages().size(), 2u);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // prompt begins with this text. The rest of the prompt is left open.
    EXPECT_EQ(system.messages()[1].prompt.rfind("There is no show to store: the TVR folder /typed/only  does not exist.", 0),
              0u)
        << system.messages()[1].prompt;
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_TRUE(form->isVisible());
}

struct CancelCase {
    const char* name;
    bool byEscape;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const CancelCase& value, std::ostream* out)
{
    *out << value.name;
}

class ConfigFormCancel : public ConfigFormOk, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ConfigFormCancel, EndsWithoutWritingAnything)
{
    open();
    // Moves the selection first, so that there is a change which a wrong write would carry into
    // the store.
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

// A save can fail in two ways: the sync reports failure, or it succeeds and the values read back
// differ from those written. The cases below cover both.
struct FailedSave {
    const char* name;
    bool syncSucceeds;
    // Changes the settings as they are read back after the save; null leaves them as they are.
    std::function<void(Settings&)> alterReadBack;
    // What the store says went wrong.
    std::string problem;
    std::string prompt;
};

void PrintTo(const FailedSave& value, std::ostream* out)
{
    *out << value.name;
}

class ConfigFormFailedSave : public ConfigFormOk, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(ConfigFormFailedSave, SaysWhereAndWhyTheSettingsCouldNotBeSavedAndStaysOpen)
{
    open();
    // The failure is set up after open(), because a settings problem present while loading brings
    // up a message of its own and the count below would be off.
    store.setSyncSucceeds(GetParam().syncSucceeds);
    alterReadBack = GetParam().alterReadBack;
    settingsProblem = GetParam().problem;
    press("Command1");

    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, GetParam().prompt);
    EXPECT_EQ(system.messages()[0].style, System::Critical);
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_TRUE(form->isVisible());

    // With the cause removed, the same form must save on the next press. The message count stays
    // at 1, and the process ends just this once.
    store.setSyncSucceeds(true);
    alterReadBack = nullptr;
    settingsProblem.clear();
    press("Command1");
    EXPECT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.endProcessCalls(), 1);
}

const std::string kNotReadBack = "The settings could not be saved in fake settings store: the file does not read back as written.";

// A reason is added after a colon and closed with a full stop; with an empty reason the sentence
// ends after the location. In the last two cases the sync succeeds, so the comparison with the
// values read back has to find the fault: one value emptied, or all of them.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConfigFormFailedSave,
    ::testing::Values(
        FailedSave{"StoreGivesItsReason", false, nullptr, "Permission denied",
                   "The settings could not be saved in fake settings store: Permission denied."},
        FailedSave{"StoreGivesNoReason", false, nullptr, "", "The settings could not be saved in fake settings store."},
        FailedSave{"ValueCutShort", true, [](Settings& values) { values[keys::TVRcombo] = ""; }, "", kNotReadBack},
        FailedSave{"NothingOnDisk", true,
                   [](Settings& values) {
                       // Clears the values but keeps the keys, so a check that merely looks for
                       // the keys would not notice.
                       for (auto& entry : values)
                           entry.second.clear();
                   },
                   "", kNotReadBack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFormOk, WithTheRealStoreLeavesTheChoiceInTheSettingsFile)
{
    QTemporaryDir config;
    // The subfolder does not exist yet, so saving has to create it as well as the file.
    QtSettingsStore realStore(config.filePath(QStringLiteral("Tavorine/Tavorine.ini")));
    const QString file = QString::fromStdString(realStore.location());
    // Stops the test before anything is written if the store points outside the temporary folder,
    // for instance at the user's own settings.
    ASSERT_TRUE(file.startsWith(config.path()));
    // The lambdas take the place of the recording store's read-back and problem text, so the form
    // compares against what the real store holds.
    form = std::make_unique<ConfigForm>(services(
        realStore, [&realStore] { return realStore.storedNow(); }, [&realStore] { return realStore.problem(); }));
    form->load();
    pick(1);
    press("Command1");

    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(system.endProcessCalls(), 1);
    // The music box was not touched, so its default, checked, is stored as 1. The pick of b gives
    // the name, the speed 2 and the position 1.
    EXPECT_EQ(realStore.storedNow(), (Settings{{keys::TVRdir, packages.path().toStdString()},
                                                  {keys::SSname, "b"},
                                                  {keys::SSspeed, "2"},
                                                  {keys::TVRsound, "1"},
                                                  {keys::TVRcombo, "1"}}));
}

TEST_F(ConfigFormOk, SettingsThatCannotBeReadAreReportedWithTheReasonAndTheDefaultsShown)
{
    // Set before open(), so that loading already meets the problem.
    settingsProblem = "Permission denied";
    open();
    ASSERT_GE(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, "The settings could not be read from fake settings store: Permission"
                                           " denied.  The dialog shows the defaults instead.");
    EXPECT_EQ(system.messages()[0].style, System::Critical);
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a", "b"}));
}

// Each message holds %s where the location of the settings file goes, as the path is not known
// until the test runs.
struct FileCase {
    const char* name;
    mode_t mode;
    // The messages, the first at load when the file cannot be read.
    std::vector<std::string> messages;
};

void PrintTo(const FileCase& value, std::ostream* out)
{
    *out << value.name;
}

class ConfigFormSettingsFile : public ConfigFormOk, public ::testing::WithParamInterface<FileCase> {};

// The real store in a folder open to all, the file closed to the user.
TEST_P(ConfigFormSettingsFile, ThatTheUserMayNotChangeIsReportedWithTheSystemsReasonAndLeftAsItIs)
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Tavorine.ini"));
    // These exact bytes are expected again at the end, so a save that fails must not touch the
    // file.
    const QByteArray text = "[Configuration]\nSSname=b\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    // QTemporaryDir makes its folder accessible to the owner alone. Opening it to everybody leaves
    // the mode of the file as the one obstacle, and the show folder must be readable for the list
    // to fill. The cast to int gives the three pairs one type, which the braced list needs.
    for (const auto& [entry, mode] : {std::pair(config.path(), 0777), std::pair(path, int(GetParam().mode)),
                                      std::pair(packages.path(), 0755)})
        ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), mode_t(mode)), 0);
    {
        // The superuser is not held back by file modes, so the form has to load and save while
        // this object lives.
        const fakes::WithoutPrivileges nobody;
        QtSettingsStore realStore(path);
        const std::string location = realStore.location();
        form = std::make_unique<ConfigForm>(services(
            realStore, [&realStore] { return realStore.storedNow(); }, [&realStore] { return realStore.problem(); }));
        form->load();
        press("Command1");
        std::vector<std::string> expected;
        // Puts the location in place of the two characters %s. A message must contain them: if
        // find gave npos, npos + 2 would wrap round to 1 and the text would be repeated from its
        // second character.
        for (const std::string& message : GetParam().messages)
            expected.push_back(message.substr(0, message.find("%s")) + location + message.substr(message.find("%s") + 2));
        std::vector<std::string> prompts;
        for (const auto& message : system.messages())
            prompts.push_back(message.prompt);
        EXPECT_EQ(prompts, expected);
        EXPECT_EQ(system.endProcessCalls(), 0);
        // The form's lambdas refer to realStore, which ends with this block, so the form is
        // destroyed first.
        form.reset();
    }
    // The mode is set to 0600 before opening, since a file with mode 0 could not be read back by
    // an ordinary user.
    QFile file(path);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
}

// The unreadable file fails twice, on loading and again on saving. The read-only one loads without
// a message and fails on saving alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConfigFormSettingsFile,
    ::testing::Values(FileCase{"Unreadable", 0,
                               {"The settings could not be read from %s: Permission denied.  The dialog shows the"
                                " defaults instead.",
                                "The settings could not be saved in %s: Permission denied."}},
                      FileCase{"ReadOnly", 0444, {"The settings could not be saved in %s: Permission denied."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine::test
