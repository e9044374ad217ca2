/*
 * Checks which entries of a package folder count as shows and in what order they come. The tests
 * fill a temporary folder and look at what listShowFolders gives for it. A folder that cannot be
 * listed is told by the problem text beside the empty names.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "PackageFolder.h"
#include "options/ShowListing.h"

namespace tavorine {
namespace {

class ShowListingTest : public ::testing::Test {
protected:
    QStringList listed() { return listShowFolders(folder.path() + QLatin1Char('/')).names; }

    test::PackageFolder folder;
};

TEST_F(ShowListingTest, GivesFoldersSortedCaseBlindThenCaseSensitively)
{
    for (const char* name : {"beta", "alpha", "Gamma", "Alpha", "b", "Beta2", "_x", "10", "9"})
        folder.addFolder(QLatin1String(name));
    // Names compare character by character, so "10" precedes "9". "_" comes before the letters
    // only when they are folded to lower case, as 0x5F lies between Z and a. "Alpha" and "alpha"
    // tie without case, and the capital then goes first.
    EXPECT_EQ(listed(), QStringList({"10", "9", "_x", "Alpha", "alpha", "b", "beta", "Beta2", "Gamma"}));
}

TEST_F(ShowListingTest, LeavesOutFilesAndHiddenEntries)
{
    folder.addFolder(QStringLiteral("show"));
    folder.addFolder(QStringLiteral(".hidden"));
    folder.addFile(QStringLiteral("notes.txt"));
    folder.addFile(QStringLiteral("show.1"));
    EXPECT_EQ(listed(), QStringList({"show"}));
}

TEST_F(ShowListingTest, CountsALinkToAFolderAsAFolder)
{
    folder.addFolder(QStringLiteral("real"));
    ASSERT_TRUE(QFile::link(folder.path() + QStringLiteral("/real"), folder.path() + QStringLiteral("/linked")));
    // Nothing makes "gone", so this link leads nowhere and must be left out.
    ASSERT_TRUE(QFile::link(folder.path() + QStringLiteral("/gone"), folder.path() + QStringLiteral("/dangling")));
    EXPECT_EQ(listed(), QStringList({"linked", "real"}));
}

TEST_F(ShowListingTest, SkipsAnEntryWhoseNameCannotBeReadBack)
{
    folder.addFolder(QStringLiteral("good"));
    // The byte FF cannot occur in UTF-8, so a QString cannot carry this name faithfully;
    // std::filesystem makes the folder from the raw bytes instead.
    const std::filesystem::path root = folder.path().toStdString();
    ASSERT_TRUE(std::filesystem::create_directory(root / "bad\xff"));
    EXPECT_EQ(listed(), QStringList({"good"}));
}

TEST_F(ShowListingTest, AFolderThatCannotBeListedGivesNothingAndTheSystemsReason)
{
    folder.addFile(QStringLiteral("file"));
    const struct {
        const char* relative;
        const char* problem;
    } cases[] = {{"/none/", "No such file or directory"}, {"/file/", "Not a directory"}};
    for (const auto& [relative, problem] : cases) {
        const ShowFolders listing = listShowFolders(folder.path() + QLatin1String(relative));
        EXPECT_TRUE(listing.names.isEmpty()) << relative;
        EXPECT_EQ(listing.problem, problem) << relative;
    }
}

TEST_F(ShowListingTest, ADoubledSeparatorStillLists)
{
    folder.addFolder(QStringLiteral("show"));
    EXPECT_EQ(listShowFolders(folder.path() + QStringLiteral("//")).names, QStringList({"show"}));
}

}  // namespace
}  // namespace tavorine
