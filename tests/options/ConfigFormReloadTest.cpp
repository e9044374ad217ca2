/*
 * Checks what the dialog's reload button does to the folder box, the show list and the information
 * panel. A reload lists the folder named in the box, selects the position kept in the settings and
 * updates the panel to match. The tests edit the box or the selection after opening, press the
 * button and compare; a missing folder, an empty one and an empty box each have their own outcome.
 */
#include <algorithm>

#include "ConfigFormFixture.h"
#include "forms/Artwork.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

// Three shows allow the first entry, the stored position and the pick to be three different ones.
class ConfigFormReload : public ConfigFormFixture {
protected:
    ConfigFormReload()
    {
        for (const char* name : {"a", "b", "c"})
            addShow(QLatin1String(name), fullInfo(QLatin1String(name)));
    }

    void reload() { press("Command4"); }
};

TEST_F(ConfigFormReload, SelectsTheStoredPositionAgainNotThePick)
{
    // Stored position 1 and pick 2 differ from each other and from the first entry, so ending at 1
    // can come just from the setting.
    open({{keys::TVRcombo, "1"}});
    pick(2);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of c"));
    reload();
    EXPECT_EQ(entries(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list()->currentIndex(), 1);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of b"));
}

TEST_F(ConfigFormReload, ListsTheFolderAsEditedWithoutReadingTheFolderSetting)
{
    PackageFolder other;
    other.addFolder(QStringLiteral("x"));
    other.addFolder(QStringLiteral("y"));
    open();
    folderBox()->setText(other.path());
    // Opening may read the folder setting, so the reads are counted here and just those made by
    // the reload are searched below.
    const std::size_t readsBefore = store.reads().size();
    reload();
    EXPECT_EQ(entries(), QStringList({"x", "y"}));
    const std::vector<std::string> reads(store.reads().begin() + readsBefore, store.reads().end());
    EXPECT_EQ(std::count(reads.begin(), reads.end(), keys::TVRdir), 0);
    // Folder x holds no information file, so the panel falls back to its default text.
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
}

TEST_F(ConfigFormReload, FillsAnEmptyFolderBoxWithTheDefault)
{
    open();
    folderBox()->clear();
    reload();
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a", "b", "c"}));
}

TEST_F(ConfigFormReload, OfAMissingFolderEmptiesTheListResetsThePanelAndKeepsTheMusicBox)
{
    open();
    // Unchecked is not the default, so a reload that reset the music box along with the panel
    // would show.
    music()->setChecked(false);
    const QString missing = packages.path() + QStringLiteral("/gone");
    folderBox()->setText(missing);
    reload();

    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, "TVR does not exist in the " + missing.toStdString()
                                               + " folder.  Please check your TVR Folder selection.");
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    // The placeholder is listed but not selected here, unlike in a folder that exists and has no
    // shows, where the index is 0.
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
    EXPECT_EQ(caption("TVRver"), QStringLiteral("[version unknown]"));
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon()));
    EXPECT_FALSE(music()->isChecked());
}

// Emptied, the list has no entry selected, so the direct update looks for
// "<folder>//.tvr"; the placeholder selected after it changes nothing.
TEST_F(ConfigFormReload, OfAFolderWithoutShowsLeavesThePanelAsTheDirectUpdateMadeIt)
{
    PackageFolder empty;
    // With an empty show name, the usual path of show, slash, show and .tvr shrinks to this file
    // directly in the folder.
    empty.addFile(QStringLiteral(".tvr"), "Loose title\r\n");
    open();
    folderBox()->setText(empty.path());
    reload();
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Loose title"));
    // The file has one line, so the author falls back to the default, while the title comes from
    // the file.
    EXPECT_EQ(caption("TVRauthor"), QStringLiteral("[author unknown]"));
}

}  // namespace
}  // namespace tavorine::test
