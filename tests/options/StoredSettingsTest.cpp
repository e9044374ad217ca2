/*
 * Checks that readStoredSettings returns what a settings file on disk holds. QtSettingsStore
 * writes the file and must sync before the reader opens it by its location. The reader gives a
 * value for all five keys, empty where the file has none, even when there is no file.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "desktop/QtSettingsStore.h"
#include "options/StoredSettings.h"
#include "startup/SettingKeys.h"

namespace tavorine {
namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    // setPath acts on QSettings objects made later, so it must run before a test makes its store;
    // user-scope INI files then land in the temporary folder.
    StoredSettingsTest() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path()); }

    // The comma matters: an unquoted one in an INI value makes QSettings read a list.
    const std::map<std::string, std::string> written{
        {keys::TVRdir, "/shows, with a comma"}, {keys::SSname, "Night"}, {keys::SSspeed, "4"},
        {keys::TVRsound, "0"},                  {keys::TVRcombo, "3"},
    };
    QTemporaryDir config;
};

TEST_F(StoredSettingsTest, ReadsBackWhatTheStoreSaved)
{
    QtSettingsStore store;
    for (const auto& [key, value] : written)
        store.write(key, value);
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(readStoredSettings(QString::fromStdString(store.location())), written);
}

// A write cut short that leaves the file's size and time as the writer
// recorded them: the writer's own view cannot tell, the disk can.
TEST_F(StoredSettingsTest, SeesTheFileAsItIsOnDisk)
{
    QtSettingsStore store;
    for (const auto& [key, value] : written)
        store.write(key, value);
    ASSERT_TRUE(store.sync());
    const QString path = QString::fromStdString(store.location());
    QFile file(path);
    // ReadWrite keeps the old content and starts at offset 0, so writing as many LF bytes as the
    // file is long replaces all of it without changing its size.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    file.write(QByteArray(file.size(), '\n'));
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();

    const std::map<std::string, std::string> stored = readStoredSettings(path);
    // at() throws on an absent key, so the keys must be there although the file now holds nothing
    // but empty lines.
    for (const char* key : keys::kWriteOrder)
        EXPECT_EQ(stored.at(key), "") << key;
}

TEST_F(StoredSettingsTest, AMissingFileGivesFiveEmptyValues)
{
    const std::map<std::string, std::string> stored = readStoredSettings(config.filePath(QStringLiteral("none.ini")));
    ASSERT_EQ(stored.size(), 5u);
    for (const auto& [key, value] : stored)
        EXPECT_EQ(value, "") << key;
}

}  // namespace
}  // namespace tavorine
