#include <QGuiApplication>
#include <QScreen>

#include "ConfigFormFixture.h"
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
    const QPoint offset = form->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(ConfigFormLoad, WithoutAFolderSettingListsTheDefaultFolder)
{
    addShow(QStringLiteral("b"), fullInfo(QStringLiteral("b")));
    addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a")));
    open();
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a", "b"}));
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of a"));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(system.messages().empty());
}

TEST_F(ConfigFormLoad, ListsTheFolderSettingAsWritten)
{
    PackageFolder other;
    other.addFolder(QStringLiteral("night"));
    other.addInfo(QStringLiteral("night"), fullInfo(QStringLiteral("night")));
    addShow(QStringLiteral("day"));
    const QString withSeparator = other.path() + QLatin1Char('/');
    open({{keys::TVRdir, withSeparator.toStdString()}});
    EXPECT_EQ(folderBox()->text(), withSeparator);
    EXPECT_EQ(entries(), QStringList({"night"}));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of night"));
}

TEST_F(ConfigFormLoad, AMissingFolderIsReportedAndLeavesTheListEmptyAndTheMusicOn)
{
    const std::string missing = (packages.path() + QStringLiteral("/gone")).toStdString();
    open({{keys::TVRdir, missing}, {keys::TVRsound, "0"}, {keys::TVRcombo, "1"}});

    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt,
              "TVR does not exist in the " + missing + " folder.  Please check your TVR Folder selection.");
    EXPECT_EQ(system.messages()[0].style, System::Critical);
    EXPECT_EQ(system.title(), "Tavorine");
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    EXPECT_EQ(list()->currentIndex(), -1);
    EXPECT_TRUE(music()->isChecked());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(system.endProcessCalls(), 0);

    press("Command1");
    EXPECT_EQ(written(), (Settings{{keys::TVRdir, missing}, {keys::SSname, ""}, {keys::SSspeed, ""},
                                   {keys::TVRsound, "1"}, {keys::TVRcombo, "-1"}}));
}

TEST_F(ConfigFormLoad, AFolderWithoutShowsSelectsThePlaceholderAndKeepsTheDesignPanel)
{
    packages.addFile(QStringLiteral("notes.txt"));
    packages.addFolder(QStringLiteral(".hidden"));
    open();
    EXPECT_EQ(entries(), QStringList({kPlaceholder}));
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
    EXPECT_EQ(caption("TVRver"), QStringLiteral("[version unknown]"));
    EXPECT_EQ(panelIcon(), iconImage(infoBalloonIcon()));

    press("Command1");
    EXPECT_EQ(written().at(keys::SSname), kPlaceholder.toStdString());
    EXPECT_EQ(written().at(keys::TVRcombo), "0");
}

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
        const QString name = QStringLiteral("show%1").arg(number, 2, 10, QLatin1Char('0'));
        addShow(name, fullInfo(name));
    }
    open({{keys::TVRcombo, GetParam().saved}});
    EXPECT_EQ(list()->currentIndex(), GetParam().selected);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of show%1").arg(GetParam().selected, 2, 10, QLatin1Char('0')));
}

INSTANTIATE_TEST_SUITE_P(Positions, SavedPosition,
                         ::testing::Values(PositionCase{"Two", "2", 5, 2}, PositionCase{"TwoOfTwo", "2", 2, 0},
                                           PositionCase{"Zero", "0", 3, 0}, PositionCase{"Empty", "", 3, 0},
                                           PositionCase{"Twenty", "20", 22, 20},
                                           PositionCase{"TwentyOne", "21", 22, 0},
                                           PositionCase{"MinusOne", "-1", 5, 0}, PositionCase{"Letter", "x", 5, 0},
                                           PositionCase{"LeadingZero", "02", 5, 0},
                                           PositionCase{"LeadingBlank", " 2", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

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

    music()->setChecked(false);
    press("Command4");
    EXPECT_EQ(music()->isChecked(), GetParam().checkedAfterReloadOfCleared);
}

INSTANTIATE_TEST_SUITE_P(Values, MusicBox,
                         ::testing::Values(MusicCase{"Off", "0", false, false}, MusicCase{"On", "1", true, true},
                                           MusicCase{"Absent", std::nullopt, true, true},
                                           MusicCase{"Empty", "", true, true},
                                           MusicCase{"Two", "2", true, false}, MusicCase{"Word", "off", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine::test
