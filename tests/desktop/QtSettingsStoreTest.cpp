/*
 * Checks QtSettingsStore against real files: which texts come back as saved, what else in a file
 * survives a write, and what problem is reported on failure. Written values reach the file only
 * through sync, whose result tells whether that worked. A store made without a path uses
 * iniPath(), and the fixture empties that folder before each test, so a test starts with no file
 * and plants the one it needs. Many tests read back through a second store or from the file
 * itself, so that the first store's memory cannot hide a failed save.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/QtSettingsStore.h"
#include "desktop/SettingsFile.h"
#include "fakes/WithoutPrivileges.h"
#include "startup/SettingKeys.h"

namespace tavorine {
namespace {

using Values = std::map<std::string, std::string>;

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // The test run's own config folder.
    void SetUp() override { QDir(folder()).removeRecursively(); }

    // SetUp deletes this folder with everything in it, so XDG_CONFIG_HOME must name a place made
    // for the test run, not one with a user's real settings.
    static QString folder() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tavorine"; }
    static QString iniPath() { return folder() + "/Tavorine.ini"; }

    // The folder is made first, as QFile creates a file but not the folders leading to it. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    static void writeFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A file that cannot be opened gives an empty text, so a check on its content fails in the
    // ordinary way.
    static QByteArray fileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One value for each of the five keys, so the whole map can be compared with storedNow(). The
    // comma in the first makes quotes necessary in the file.
    const Values written{
        {keys::TVRdir, "/shows, with a comma"}, {keys::SSname, "Night"}, {keys::SSspeed, "4"},
        {keys::TVRsound, "0"},                  {keys::TVRcombo, "3"},
    };
};

TEST_F(QtSettingsStoreTest, missingKeyReadsAsEmptyText)
{
    QtSettingsStore store;
    EXPECT_EQ(store.read("TVRdir"), "");
    EXPECT_EQ(store.problem(), "") << "a missing file is no problem";
}

TEST_F(QtSettingsStoreTest, livesInTheUsersConfigFolder)
{
    QtSettingsStore store;
    store.write("SSname", "test");
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(store.location(), iniPath().toStdString());
    const QByteArray text = fileText(iniPath());
    EXPECT_TRUE(text.contains("[Configuration]"));
    EXPECT_TRUE(text.contains("SSname=test"));
}

TEST_F(QtSettingsStoreTest, everyTextRoundTripsExactly)
{
    const std::string values[] = {
        "",          " leading and trailing blanks ", "a, b, c",   "C:\\tvr\\shows\\",
        "key=value", "\"quoted\"",                    "'single'",  "semi;colon # hash",
        "@Variant(", "Grüße – 写真",                  "line\nbreak", "/home/user/My Shows",
    };
    {
        // The scope destroys the writing store, so the values read afterwards can only come from
        // the file.
        QtSettingsStore store;
        for (std::size_t i = 0; i < std::size(values); ++i)
            store.write("k" + std::to_string(i), values[i]);
        ASSERT_TRUE(store.sync());
    }
    QtSettingsStore reread;
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reread.read("k" + std::to_string(i)), values[i]) << "value " << i;
}

TEST_F(QtSettingsStoreTest, handEditedOrCorruptFileStillReads)
{
    // The first heading lacks its bracket and "nonsense" has no equals sign; the keys after the
    // complete heading must still be found.
    writeFile(iniPath(), "\x01\x02garbage\n[Configuration\nnonsense\n[Configuration]\nTVRdir=/a,/b\nSSname=demo\n");
    QtSettingsStore store;
    EXPECT_EQ(store.read("SSname"), "demo");
    // To QSettings a bare comma separates the items of a list; here the text must come back as one
    // value.
    EXPECT_EQ(store.read("TVRdir"), "/a,/b");
    EXPECT_EQ(store.read("SSspeed"), "");
}

// Other sections and keys a user put in the file stay as they were.
TEST_F(QtSettingsStoreTest, aWriteKeepsWhatElseTheFileHolds)
{
    writeFile(iniPath(), "[Mine]\nnote=keep me\n[Configuration]\nSSname=old\nExtra=1\n");
    QtSettingsStore store;
    store.write("SSname", "new");
    ASSERT_TRUE(store.sync());
    const QByteArray text = fileText(iniPath());
    EXPECT_TRUE(text.contains("note=keep me"));
    EXPECT_TRUE(text.contains("Extra=1"));
    EXPECT_EQ(QtSettingsStore().read("SSname"), "new");
}

// A FIFO, a device or a folder where the file should be: nothing blocks,
// everything reads as unset, and a write fails without replacing it.
TEST_F(QtSettingsStoreTest, somethingElseInPlaceOfTheFileIsNeitherReadNorReplaced)
{
    QDir().mkpath(folder());
    // Opening a FIFO for reading normally blocks until a writer comes, so a store that opened it
    // like a plain file would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
    QtSettingsStore store;
    EXPECT_EQ(store.read("SSname"), "");
    store.write("SSname", "x");
    EXPECT_FALSE(store.sync());
    // lstat looks at the entry itself, which shows that the failed write did not put a plain file
    // in its place.
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(iniPath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // This device never comes to an end, so reading it until the end of file would not return.
    QtSettingsStore device(QStringLiteral("/dev/zero"));
    EXPECT_EQ(device.read("SSname"), "");
}

// Each write is judged by itself: one that failed says nothing of the next.
TEST_F(QtSettingsStoreTest, aWriteSucceedsAfterOneThatFailed)
{
    QDir().mkpath(iniPath());  // a folder where the file belongs
    QtSettingsStore store;
    store.write("SSname", "first");
    EXPECT_FALSE(store.sync());
    // The obstacle goes but the store stays the same object, so a failure it remembered would show
    // in the next sync.
    QDir(iniPath()).removeRecursively();
    store.write("SSname", "second");
    EXPECT_TRUE(store.sync());
    EXPECT_EQ(QtSettingsStore().read("SSname"), "second");
}

TEST_F(QtSettingsStoreTest, aFileWithASyntaxErrorIsStillSaved)
{
    writeFile(iniPath(), "[Configuration]\nSSname=old\n[broken");
    QtSettingsStore store;
    store.write("SSname", "new");
    EXPECT_TRUE(store.sync());
    EXPECT_EQ(QtSettingsStore().read("SSname"), "new");
}

TEST_F(QtSettingsStoreTest, nothingIsWrittenWithoutAWrite)
{
    writeFile(iniPath(), "[Configuration]\nSSname=hand made\n");
    const QDateTime before = QFileInfo(iniPath()).lastModified();
    {
        // Covers both halves: a sync with nothing written succeeds without touching the file, and
        // a write without a sync is dropped when the store is destroyed.
        QtSettingsStore store;
        EXPECT_TRUE(store.sync());
        store.write("SSname", "not saved");
    }
    EXPECT_EQ(fileText(iniPath()), "[Configuration]\nSSname=hand made\n");
    EXPECT_EQ(QFileInfo(iniPath()).lastModified(), before);
}

TEST_F(QtSettingsStoreTest, aLinkedFileIsWrittenWhereTheLinkPoints)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("real.ini"));
    writeFile(target, "[Configuration]\nSSname=old\n");
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(target, iniPath()));
    QtSettingsStore store;
    EXPECT_EQ(store.read("SSname"), "old");
    store.write("SSname", "new");
    ASSERT_TRUE(store.sync());
    // Renaming a new file over iniPath() would have replaced the link and left the target with its
    // old text.
    EXPECT_TRUE(QFileInfo(iniPath()).isSymLink());
    EXPECT_TRUE(fileText(target).contains("SSname=new"));
}

TEST_F(QtSettingsStoreTest, storedNowReadsBackWhatTheStoreSaved)
{
    QtSettingsStore store;
    for (const auto& [key, value] : written)
        store.write(key, value);
    ASSERT_TRUE(store.sync());
    // Equality of the maps also means that storedNow() returns no key beyond the five.
    EXPECT_EQ(store.storedNow(), written);
}

// A write cut short that leaves the file's size and time as the writer
// recorded them: the writer's own view cannot tell, the disk can.
TEST_F(QtSettingsStoreTest, storedNowSeesTheFileAsItIsOnDisk)
{
    QtSettingsStore store;
    for (const auto& [key, value] : written)
        store.write(key, value);
    ASSERT_TRUE(store.sync());
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    // ReadWrite opens the file without emptying it, so writing as many line ends as it has bytes
    // wipes every setting and keeps the size.
    file.write(QByteArray(file.size(), '\n'));
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();

    const Values stored = store.storedNow();
    // at() throws on a missing key, so each of the five has to be present even when the file holds
    // none.
    for (const char* key : keys::kWriteOrder)
        EXPECT_EQ(stored.at(key), "") << key;
}

TEST_F(QtSettingsStoreTest, storedNowOfAMissingFileGivesFiveEmptyValues)
{
    const Values stored = QtSettingsStore().storedNow();
    ASSERT_EQ(stored.size(), 5u);
    for (const auto& [key, value] : stored)
        EXPECT_EQ(value, "") << key;
}

// Values a user may have given the five keys by hand, and keys of his own.
const QByteArray kHandEdited =
    "; written by hand\r\n"
    "[Configuration]\r\n"
    "TVRdir = /old   ; the shows\r\n"
    "list=a,b,c\r\n"
    "my key=1\r\n"
    "[Mine]\r\n"
    "SSname=mine\r\n";

// Only TVRdir is in the section, so its value is replaced and the blanks and comment after it
// stay. The SSname under [Mine] does not count: the other four keys are added at the end of
// [Configuration], before that heading, with the file's own "\r\n".
TEST_F(QtSettingsStoreTest, aWriteChangesOnlyTheValuesOfAHandEditedFile)
{
    writeFile(iniPath(), kHandEdited);
    QtSettingsStore store;
    for (const char* key : keys::kWriteOrder)
        store.write(key, written.at(key));
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(fileText(iniPath()).toStdString(),
              "; written by hand\r\n"
              "[Configuration]\r\n"
              "TVRdir = \"/shows, with a comma\"   ; the shows\r\n"
              "list=a,b,c\r\n"
              "my key=1\r\n"
              "SSname=Night\r\n"
              "SSspeed=4\r\n"
              "TVRsound=0\r\n"
              "TVRcombo=3\r\n"
              "[Mine]\r\n"
              "SSname=mine\r\n");
    EXPECT_EQ(QtSettingsStore().read("list"), "a,b,c");
}

// Far beyond what five settings take, and beyond any buffer of a few
// megabytes: every key after ours survives a write whole.
TEST_F(QtSettingsStoreTest, aLargeFileIsReadAndWrittenWhole)
{
    QByteArray text = "[Configuration]\nSSname=old\n";
    // Each line takes 35 bytes besides the digits of its number, about 3.99 million bytes in all,
    // well over the 3,145,728 asserted below.
    for (int key = 0; key < 100000; ++key)
        text += "extra" + QByteArray::number(key) + "=a value that takes some room\n";
    text += "last=end\n";
    ASSERT_GT(text.size(), 3 << 20);
    writeFile(iniPath(), text);
    QtSettingsStore store;
    EXPECT_EQ(store.read("last"), "end");
    store.write("SSname", "new");
    ASSERT_TRUE(store.sync());
    // A failed EXPECT_EQ would print both texts, megabytes of them; EXPECT_TRUE prints just the
    // expression.
    EXPECT_TRUE(fileText(iniPath()) == text.replace("SSname=old", "SSname=new"));
}

TEST_F(QtSettingsStoreTest, aFileTooLargeToBeSettingsIsRefusedAndLeftAsItIs)
{
    writeFile(iniPath(), "[Configuration]\nSSname=old\n");
    const auto size = qint64(SettingsFile::kLargest) + 1;
    // truncate lengthens the file with zero bytes to one byte over the limit, without the test
    // having to write them.
    ASSERT_EQ(::truncate(QFile::encodeName(iniPath()).constData(), size), 0);
    QtSettingsStore store;
    EXPECT_EQ(store.read("SSname"), "");
    EXPECT_NE(store.problem().find("too large to be a settings file"), std::string::npos) << store.problem();
    store.write("SSname", "new");
    EXPECT_FALSE(store.sync());
    EXPECT_EQ(QFileInfo(iniPath()).size(), size);
}

// The store needs no temporary folder: one where nothing can be made, as
// when it is full, changes nothing.
TEST_F(QtSettingsStoreTest, readsAndWritesWithoutATemporaryFolder)
{
    writeFile(iniPath(), "[Configuration]\nSSname=old\nTVRsound=0\n");
    const QByteArray saved = qgetenv("TMPDIR");
    // /dev/null is not a folder, so creating a file below it fails even for root.
    qputenv("TMPDIR", "/dev/null");
    QtSettingsStore store;
    const std::string sound = store.read("TVRsound");
    store.write("SSname", "new");
    const bool synced = store.sync();
    // TMPDIR is set back before the first check, so the results are kept in variables until then.
    qputenv("TMPDIR", saved);

    EXPECT_EQ(sound, "0");
    EXPECT_TRUE(synced) << store.problem();
    EXPECT_EQ(fileText(iniPath()).toStdString(), "[Configuration]\nSSname=new\nTVRsound=0\n");
}

// What a write killed before its rename leaves beside the file goes at the
// next write, which leaves nothing else behind.
TEST_F(QtSettingsStoreTest, aWriteRemovesWhatAWriteCutOffLeftBesideTheFile)
{
    writeFile(iniPath(), "[Configuration]\nSSname=old\n");
    writeFile(iniPath() + ".saving-x7Qk2P", "[Configuration]\nSSname=half");
    // The user's own file also starts with the name of the settings file, so the cleaning up must
    // match more than that beginning.
    writeFile(folder() + "/Tavorine.ini.backup", "mine");
    QtSettingsStore store;
    store.write("SSname", "new");
    ASSERT_TRUE(store.sync());
    // Hidden and system entries are listed too, so a leftover under a dotted name or a broken link
    // would show.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"Tavorine.ini", "Tavorine.ini.backup"}));
}

TEST_F(QtSettingsStoreTest, aNewFileKeepsThePermissionsOfTheOld)
{
    writeFile(iniPath(), "[Configuration]\nSSname=old\n");
    // The mode is set outright, as the one writeFile leaves depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0640), 0);
    QtSettingsStore store;
    store.write("SSname", "new");
    ASSERT_TRUE(store.sync());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The two reasons differ when a file can be read but not written: the first is then empty, and
// only the sync brings the second.
struct ProblemCase {
    const char* name;
    mode_t fileMode;
    // The reason the store gives when it is made, and after a failed sync.
    const char* readProblem;
    const char* syncProblem;
};

void PrintTo(const ProblemCase& value, std::ostream* out)
{
    *out << value.name;
}

// The parameter comes through WithParamInterface, since TestWithParam would bring in a second Test
// base beside the one the fixture already has.
class SettingsFileProblem : public QtSettingsStoreTest, public ::testing::WithParamInterface<ProblemCase> {};

// The system's own reason, for the dialog to show; the file stays as it was.
TEST_P(SettingsFileProblem, IsGivenWithTheSystemsReason)
{
    QTemporaryDir open;
    // QTemporaryDir makes its folder for the owner alone. Opened to all, it can be entered and
    // written by any user, so the file's own mode is what decides the outcome. It also means a new
    // file could be renamed over a read-only one, which the store must not do.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    const QString path = open.filePath("Tavorine.ini");
    writeFile(path, "[Configuration]\nSSname=old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), GetParam().fileMode), 0);

    // Made only after the files are ready. File modes do not hold root back, so with root's rights
    // neither case would fail as expected.
    const fakes::WithoutPrivileges nobody;
    QtSettingsStore store(path);
    EXPECT_EQ(store.problem(), GetParam().readProblem);
    store.write("SSname", "new");
    EXPECT_FALSE(store.sync());
    EXPECT_EQ(store.problem(), GetParam().syncProblem);
    // A failed save must leave no half-made file beside the old one.
    EXPECT_EQ(QDir(open.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"Tavorine.ini"}));
}

// Mode 0 stops the read already, so both reasons are set; 0444 lets the store read and stops only
// the sync.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFileProblem,
                         ::testing::Values(ProblemCase{"Unreadable", 0, "Permission denied", "Permission denied"},
                                           ProblemCase{"ReadOnly", 0444, "", "Permission denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtSettingsStoreTest, aFolderInPlaceOfTheFileIsNamedAsTheReason)
{
    QDir().mkpath(iniPath());
    QtSettingsStore store;
    // The reason is there as soon as the store is made, before any read or sync is asked for.
    EXPECT_EQ(store.problem(), "is a folder, not a file");
}

}  // namespace
}  // namespace tavorine
