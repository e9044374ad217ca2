/*
 * Checks what the dialog shows after load() for different stored settings and folders, and what
 * Reload and OK then make of it. Shows and settings are prepared first, because open() loads at
 * once; the tests then read the list, the panel and the messages. A folder that is missing, empty
 * or unreadable must leave OK with nothing to store. The parameterized tests cover the choice of
 * the show, by stored name first and by stored position after that, and the state of the music
 * box.
 */
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <sys/stat.h>

#include "ConfigFormFixture.h"
#include "fakes/WithoutPrivileges.h"
#include "forms/Artwork.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

using ConfigFormLoad = ConfigFormFixture;

TEST_F(ConfigFormLoad, IsTheDesignedDialogInTheMiddleOfTheScreen)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Options for Tavorine"));
    EXPECT_EQ(form->size(), QSize(396, 211));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(iconImage(form->windowIcon()), iconImage(questionBalloonIcon()));
    // Centres are rounded to whole pixels, so the horizontal and vertical offsets together may
    // come to two.
    const QPoint offset = form->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(ConfigFormLoad, WithoutAFolderSettingListsTheDefaultFolder)
{
    // The shows are added in reverse, so the order "a", "b" in the list has to come from sorting.
    addShow(QStringLiteral("b"), fullInfo(QStringLiteral("b")));
    addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a")));
    open();
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a", "b"}));
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of a"));
    // The pointer must be the plain arrow again once loading is over.
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(system.messages().empty());
}

TEST_F(ConfigFormLoad, ListsTheFolderSettingAsWritten)
{
    PackageFolder other;
    other.addFolder(QStringLiteral("night"));
    other.addInfo(QStringLiteral("night"), fullInfo(QStringLiteral("night")));
    // The default folder holds a show as well, so "day" would turn up if the setting were ignored.
    addShow(QStringLiteral("day"));
    // The closing slash must survive in the box, although the folder is listed as it would be
    // without it.
    const QString withSeparator = other.path() + QLatin1Char('/');
    open({{keys::TVRdir, withSeparator.toStdString()}});
    EXPECT_EQ(folderBox()->text(), withSeparator);
    EXPECT_EQ(entries(), QStringList({"night"}));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of night"));
}

TEST_F(ConfigFormLoad, AMissingFolderIsReportedAndLeavesTheListEmptyAndTheMusicOn)
{
    const std::string missing = (packages.path() + QStringLiteral("/gone")).toStdString();
    // Both stored values would show if they were applied: "0" would clear the music box and "1"
    // would ask for the second entry.
    open({{keys::TVRdir, missing}, {keys::TVRsound, "0"}, {keys::TVRcombo, "1"}});

    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt,
              "TVR does not exist in the " + missing + " folder.  Please check your TVR Folder selection.");
    EXPECT_EQ(system.messages()[0].style, System::Critical);
    EXPECT_EQ(system.title(), "Tavorine");
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    // Nothing is selected here, although the placeholder stands in the list; an existing folder
    // without shows selects it at index 0.
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_TRUE(music()->isChecked());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(system.endProcessCalls(), 0);

    // The screen saver could not run what OK would store.
    press("Command1");
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
    // The first message came from the load, and OK adds the second, with its own reason for
    // storing nothing.
    ASSERT_EQ(system.messages().size(), 2u);
    EXPECT_EQ(system.messages()[1].prompt,
              "There is no show to store: the TVR folder " + missing
                  + " does not exist.  Please choose the folder that holds your shows, with the folder button or by"
                    " typing it.");
    EXPECT_EQ(system.messages()[1].style, System::Critical);
}

TEST_F(ConfigFormLoad, AFolderWithoutShowsSelectsThePlaceholderAndKeepsTheDesignPanel)
{
    // Neither a plain file nor a folder whose name begins with a dot counts as a show.
    packages.addFile(QStringLiteral("notes.txt"));
    packages.addFolder(QStringLiteral(".hidden"));
    open();
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    EXPECT_EQ(list()->currentIndex(), 0);
    // With no show to read, the panel keeps the texts and the icon it was designed with.
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
    EXPECT_EQ(caption("TVRver"), QStringLiteral("[version unknown]"));
    EXPECT_EQ(panelIcon(), iconImage(infoBalloonIcon()));

    press("Command1");
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
    // The load itself was silent, as an empty folder is no error; the one message comes from OK.
    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, "There is no show to store: the TVR folder " + packages.path().toStdString()
                                               + " holds no shows (each show is a folder of its own in it).  Please"
                                                 " choose the folder that holds your shows, with the folder button or"
                                                 " by typing it.");
}

TEST_F(ConfigFormLoad, AFolderThatCannotBeReadIsReportedWithTheSystemsReasonAndNeverStored)
{
    addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a")));
    const QByteArray folder = QFile::encodeName(packages.path());
    // Mode 0 takes away the right to read the folder, which then exists but cannot be listed.
    ASSERT_EQ(::chmod(folder.constData(), 0), 0);
    {
        // Root may read a folder whatever its mode, so the dialog is opened and used while this
        // object is in scope.
        const fakes::WithoutPrivileges nobody;
        open();
        press("Command1");
        // The dialog is destroyed inside the block, so its whole life is spent under the same
        // rights.
        form.reset();
    }
    ::chmod(folder.constData(), 0700);

    // The checks wait until mode 0700 is back: a failed ASSERT returns at once and would leave the
    // folder unreadable for its removal.
    const std::string path = packages.path().toStdString();
    ASSERT_EQ(system.messages().size(), 2u);
    EXPECT_EQ(system.messages()[0].prompt, "The TVR folder " + path + " could not be read: Permission denied.");
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // message begins and leaves its advice open.
    EXPECT_EQ(system.messages()[1].prompt.rfind("There is no show to store: the TVR folder " + path
                                                    + " could not be read (Permission denied).",
                                                0),
              0u)
        << system.messages()[1].prompt;
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
}

// The folders to create, the settings stored beforehand and the show that must end up selected,
// both after load and after Reload.
struct ByNameCase {
    const char* name;
    std::vector<const char*> shows;
    Settings saved;
    const char* selected;
};

void PrintTo(const ByNameCase& value, std::ostream* out)
{
    *out << value.name;
}

class SavedShow : public ConfigFormFixture, public ::testing::WithParamInterface<ByNameCase> {};

// The show stored is selected again by its name, at load and at Reload,
// wherever it stands in the list; a name the list lacks leaves the
// position rule in charge.
TEST_P(SavedShow, IsSelectedByNameWhereTheListHasIt)
{
    for (const char* show : GetParam().shows)
        addShow(QLatin1String(show), fullInfo(QLatin1String(show)));
    open(GetParam().saved);
    EXPECT_EQ(list()->currentText(), QLatin1String(GetParam().selected));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of ") + QLatin1String(GetParam().selected));

    // The last entry is picked so that Reload has a selection to undo: with 200 shows it moves
    // from "show150" to "show199" and has to come back.
    pick(list()->count() - 1);
    press("Command4");
    EXPECT_EQ(list()->currentText(), QLatin1String(GetParam().selected));
}

// The cases keep bare character pointers, so the strings live in a static vector that outlasts the
// call. The pointers are taken in a second loop, after the vector has been filled, because growing
// it can move the strings.
std::vector<const char*> numberedShows(int count)
{
    static std::vector<std::string> names;
    // Numbers are padded to three digits, 7 giving "show007", so the sorted order is the order of
    // the numbers and "show150" stands at position 150.
    for (int number = static_cast<int>(names.size()); number < count; ++number)
        names.push_back(QStringLiteral("show%1").arg(number, 3, 10, QLatin1Char('0')).toStdString());
    std::vector<const char*> shows;
    for (int number = 0; number < count; ++number)
        shows.push_back(names[number].c_str());
    return shows;
}

// Position 150 lies past the limit of twenty, so the name alone can find "show150". With "Alps"
// added in front, position 2 would give "kites", but the name still finds "long". "gone" and "C"
// match no entry, so position 1 gives "b": names are compared with their case. The stored
// placeholder names no show and has no position beside it, which leaves the first entry.
INSTANTIATE_TEST_SUITE_P(
    Lists, SavedShow,
    ::testing::Values(
        ByNameCase{"PastTwenty", numberedShows(200), {{keys::SSname, "show150"}, {keys::TVRcombo, "150"}}, "show150"},
        ByNameCase{"AFolderAddedBeforeIt",
                   {"Alps", "emoji", "kites", "long"},
                   {{keys::SSname, "long"}, {keys::TVRcombo, "2"}},
                   "long"},
        ByNameCase{"NameGone", {"a", "b", "c"}, {{keys::SSname, "gone"}, {keys::TVRcombo, "1"}}, "b"},
        ByNameCase{"NameOfOtherCase", {"a", "b", "c"}, {{keys::SSname, "C"}, {keys::TVRcombo, "1"}}, "b"},
        ByNameCase{"NoName", {"a", "b", "c"}, {{keys::TVRcombo, "2"}}, "c"},
        ByNameCase{"ThePlaceholder", {"a", "b"}, {{keys::SSname, "[no files available]"}}, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored position is kept as text, because its spelling matters: "2" counts and "02" does not.
struct PositionCase {
    const char* name;
    const char* saved;
    int shows;
    int selected;
};

void PrintTo(const PositionCase& value, std::ostream* out)
{
    *out << value.name;
}

class SavedPosition : public ConfigFormFixture, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SavedPosition, SelectsTheStoredPositionFromZeroToTwentyWhenTheListHasIt)
{
    for (int number = 0; number < GetParam().shows; ++number) {
        // Two digits keep the sorted order equal to the numbers, so an index and the title of its
        // show can be checked against each other.
        const QString name = QStringLiteral("show%1").arg(number, 2, 10, QLatin1Char('0'));
        addShow(name, fullInfo(name));
    }
    // No show name is stored, so the position rule decides alone.
    open({{keys::TVRcombo, GetParam().saved}});
    EXPECT_EQ(list()->currentIndex(), GetParam().selected);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of show%1").arg(GetParam().selected, 2, 10, QLatin1Char('0')));
}

// Twenty is the last position accepted: with 22 shows "20" selects entry 20, while "21" falls back
// to 0 although the entry exists. "2" with two shows falls back as well, since their positions are
// 0 and 1. A sign, a letter, a leading zero or a leading blank also gives the first entry.
INSTANTIATE_TEST_SUITE_P(Positions, SavedPosition,
                         ::testing::Values(PositionCase{"Two", "2", 5, 2}, PositionCase{"TwoOfTwo", "2", 2, 0},
                                           PositionCase{"Zero", "0", 3, 0}, PositionCase{"Empty", "", 3, 0},
                                           PositionCase{"Twenty", "20", 22, 20},
                                           PositionCase{"TwentyOne", "21", 22, 0},
                                           PositionCase{"MinusOne", "-1", 5, 0}, PositionCase{"Letter", "x", 5, 0},
                                           PositionCase{"LeadingZero", "02", 5, 0},
                                           PositionCase{"LeadingBlank", " 2", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected states of the box for one stored value; nullopt means that the key is not stored at
// all, unlike an empty value.
struct MusicCase {
    const char* name;
    std::optional<std::string> saved;
    bool checkedAtLoad;
    bool checkedAfterReloadOfCleared;
};

void PrintTo(const MusicCase& value, std::ostream* out)
{
    *out << value.name;
}

class MusicBox : public ConfigFormFixture, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicBox, FollowsTheMusicSettingAtLoadAndReload)
{
    addShow(QStringLiteral("a"));
    Settings settings;
    if (GetParam().saved)
        settings[keys::TVRsound] = *GetParam().saved;
    open(settings);
    EXPECT_EQ(music()->isChecked(), GetParam().checkedAtLoad);

    // The box is cleared by hand, so a tick found after Reload must have been set by Reload.
    music()->setChecked(false);
    press("Command4");
    EXPECT_EQ(music()->isChecked(), GetParam().checkedAfterReloadOfCleared);
}

// "0" clears the box, while "1", an empty value and a missing key tick it. Other values such as
// "2" and "off" leave it as it stands: ticked at load, still cleared after Reload.
INSTANTIATE_TEST_SUITE_P(Values, MusicBox,
                         ::testing::Values(MusicCase{"Off", "0", false, false}, MusicCase{"On", "1", true, true},
                                           MusicCase{"Absent", std::nullopt, true, true},
                                           MusicCase{"Empty", "", true, true},
                                           MusicCase{"Two", "2", true, false}, MusicCase{"Word", "off", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine::test
