#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "desktop/QtSettingsStore.h"

namespace tavorine {
namespace {

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // The test run's own config folder: Qt reads XDG_CONFIG_HOME only once.
    void SetUp() override { QDir(folder()).removeRecursively(); }

    static QString folder() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tavorine"; }
    static QString iniPath() { return folder() + "/Tavorine.ini"; }
};

TEST_F(QtSettingsStoreTest, missingKeyReadsAsEmptyText)
{
    QtSettingsStore store;
    EXPECT_EQ(store.read("TVRdir"), "");
}

TEST_F(QtSettingsStoreTest, livesInTheUsersConfigFolder)
{
    QtSettingsStore store;
    store.write("SSname", "test");
    ASSERT_TRUE(store.sync());
    EXPECT_EQ(store.location(), iniPath().toStdString());
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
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
    QDir().mkpath(folder());
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02garbage\n[Configuration\nnonsense\n[Configuration]\nTVRdir=/a,/b\nSSname=demo\n");
    file.close();
    QtSettingsStore store;
    EXPECT_EQ(store.read("SSname"), "demo");
    EXPECT_EQ(store.read("TVRdir"), "/a,/b");
    EXPECT_EQ(store.read("SSspeed"), "");
}

}  // namespace
}  // namespace tavorine
