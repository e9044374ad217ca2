/*
 * Checks what the information panel shows for a show's .tvr file, and which speed code is stored
 * from it. The file is read by line number: lines one to six fill the captions, eight names an
 * icon, nine is the speed code and ten a picture count added to the version. Texts appear at once,
 * while the icon is decoded on a thread pool and arrives later through the event loop. Tests that
 * look at an icon therefore have to wait for it, or drain the pool and the events first.
 */
#include <QThreadPool>

#include "ConfigFormFixture.h"
#include "forms/Artwork.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

struct PanelCase {
    const char* name;
    // No value leaves the show folder without an information file, which is not the same as an
    // empty file.
    std::optional<QByteArray> file;
    // title, author, company, url, email, version
    QStringList captions;
    // The speed code OK then stores.
    std::string speedCode;
};

void PrintTo(const PanelCase& value, std::ostream* out)
{
    *out << value.name;
}

// The panel's texts without an information file. Each one also stands in for its own line when a
// file is too short to have it.
const QStringList kReset = {"[title unknown]", "[author unknown]", "[company unknown]",
                            "[url unknown]",   "[email unknown]",  "[version unknown]"};

class InfoPanel : public ConfigFormFixture, public ::testing::WithParamInterface<PanelCase> {
protected:
    QStringList captions() const
    {
        QStringList texts;
        // In the order of the first six lines of the file, so the expected captions read like the
        // file itself.
        for (const char* label : {"TVRtitle", "TVRauthor", "TVRcompany", "TVRurl", "TVRemail", "TVRver"})
            texts.append(caption(label));
        return texts;
    }
};

TEST_P(InfoPanel, ShowsWhatTheInformationFileGives)
{
    addShow(QStringLiteral("s"));
    // Has to be written before open(), which selects the first show and reads its file.
    if (GetParam().file)
        packages.addFile(QStringLiteral("s/s.tvr"), *GetParam().file);
    open();
    EXPECT_EQ(captions(), GetParam().captions);
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon()));
    press("Command1");
    EXPECT_EQ(written().at(keys::SSspeed), GetParam().speedCode);
}

// A missing line and an empty one differ: two lines give "[version unknown]", but an empty sixth
// line with a count of 24 gives ", 24 pics". Lines seven, eleven and twelve are not shown. CR, LF
// and CRLF each end a line, so in CrAlone the two empty lines put 2 on line nine and 7 on line
// ten. The speed code is stored with its spaces, and markup appears as plain text.
INSTANTIATE_TEST_SUITE_P(
    Files, InfoPanel,
    ::testing::Values(
        PanelCase{"NoFile", std::nullopt, kReset, ""},
        PanelCase{"SixLines", "T\r\nA\r\nC\r\nU\r\nE\r\n1.2\r\n", {"T", "A", "C", "U", "E", "1.2"}, ""},
        PanelCase{"TwoLines", "T\r\nA", {"T", "A", "[company unknown]", "[url unknown]", "[email unknown]",
                                         "[version unknown]"}, ""},
        PanelCase{"NineLines", "T\r\nA\r\nC\r\nU\r\nE\r\n1.2\r\nx\r\n\r\n5\r\n", {"T", "A", "C", "U", "E", "1.2"}, "5"},
        PanelCase{"TenLines", "T\r\nA\r\nC\r\nU\r\nE\r\n1.2\r\n\r\n\r\n3\r\n24\r\n",
                  {"T", "A", "C", "U", "E", "1.2, 24 pics"}, "3"},
        PanelCase{"TenLinesVersionEmpty", "T\r\nA\r\nC\r\nU\r\nE\r\n\r\n\r\n\r\n3\r\n24\r\n",
                  {"T", "A", "C", "U", "E", ", 24 pics"}, "3"},
        PanelCase{"TwelveLinesAndLineSeven", "T\r\nA\r\nC\r\nU\r\nE\r\n1.2\r\nSEVEN\r\n\r\n4\r\n24\r\nELEVEN\r\n99\r\n",
                  {"T", "A", "C", "U", "E", "1.2, 24 pics"}, "4"},
        PanelCase{"CrAlone", "T\rA\rC\rU\rE\r1.2\r\r\r2\r7", {"T", "A", "C", "U", "E", "1.2, 7 pics"}, "2"},
        PanelCase{"LfAlone", "T\nA\nC\nU\nE\n1.2\n\n\n2\n7\n", {"T", "A", "C", "U", "E", "1.2, 7 pics"}, "2"},
        PanelCase{"SpeedCodeAsWritten", "T\r\nA\r\nC\r\nU\r\nE\r\nV\r\n\r\n\r\n 02 \r\n", {"T", "A", "C", "U", "E", "V"},
                  " 02 "},
        PanelCase{"MarkupShownAsText", "<b>T</b>\r\n", {"<b>T</b>", "[author unknown]", "[company unknown]",
                                                        "[url unknown]", "[email unknown]", "[version unknown]"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

using InfoPanelPicks = ConfigFormFixture;

TEST_F(InfoPanelPicks, PickingTheSameShowAgainGivesTheSamePanel)
{
    addShow(QStringLiteral("s"), fullInfo(QStringLiteral("s")));
    open();
    // The count is added to the version text, so a second reading that started from the shown
    // caption would give "1.2, 24 pics, 24 pics".
    pick(0);
    pick(0);
    EXPECT_EQ(caption("TVRver"), QStringLiteral("1.2, 24 pics"));
}

// The speed code stored is the stored show's own, or none, whatever show
// the panel read before.
TEST_F(InfoPanelPicks, TheSpeedCodeStoredIsTheStoredShowsOwn)
{
    // Show a alone has a speed code. If the 3 were kept while passing over b and c, it would be
    // stored with c instead of the empty code.
    addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a"), QStringLiteral("3")));
    addShow(QStringLiteral("b"));
    addShow(QStringLiteral("c"), {{"Short"}});
    open();
    pick(1);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
    pick(2);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Short"));
    press("Command1");
    EXPECT_EQ(written().at(keys::SSname), "c");
    EXPECT_EQ(written().at(keys::SSspeed), "");
}

TEST_F(InfoPanelPicks, LooksUnderTheFolderTextAsEdited)
{
    PackageFolder other;
    other.addFolder(QStringLiteral("s"));
    other.addInfo(QStringLiteral("s"), {"Elsewhere"});
    addShow(QStringLiteral("s"), {{"Here"}});
    open();
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Here"));
    // Both folders have a show called s, and the list is not reloaded, so the changed title can
    // come just from the edited path.
    folderBox()->setText(other.path());
    pick(0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Elsewhere"));
}

TEST_F(InfoPanelPicks, ShowsTheIconNamedOnLineEightFromInsideTheShowFolder)
{
    addShow(QStringLiteral("inside"), {{"T", "", "", "", "", "", "", "pics/icon.png"}});
    packages.addPicture(QStringLiteral("inside/pics/icon.png"), Qt::red);
    // The path leads to a picture that does exist, so the default icon shows that it was turned
    // down for lying outside the show's folder, not for being absent.
    addShow(QStringLiteral("outside"), {{"T", "", "", "", "", "", "", "../inside/pics/icon.png"}});
    addShow(QStringLiteral("unreadable"), {{"T", "", "", "", "", "", "", "s.tvr"}});
    open();
    waitForIcon();
    EXPECT_EQ(panelIcon().pixel(0, 0), qRgb(255, 0, 0));
    pick(1);
    waitForIcon();
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon()));
    // There is no wait after this pick, so the icon of the first show may still be being read when
    // the next show is picked.
    pick(0);
    pick(2);
    waitForIcon();
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon()));
}

// However long an icon takes to decode, the dialog goes on meanwhile: the
// panel shows the show's texts at once and its icon once it is there.
TEST_F(InfoPanelPicks, TheIconIsReadOffTheInterfaceThread)
{
    addShow(QStringLiteral("s"), {{"Title", "", "", "", "", "", "", "icon.png"}});
    packages.addPicture(QStringLiteral("s/icon.png"), Qt::red);
    open();
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title"));
    // Must come before anything that runs the event loop, as the finished icon could be delivered
    // there.
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon())) << "the icon was read before the dialog went on";
    // Waiting runs the event loop, which lets the icon arrive; the limit is 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return panelIcon().pixel(0, 0) == qRgb(255, 0, 0); }, 30000));
}

// An icon read for a show no longer shown never lands on the panel.
TEST_F(InfoPanelPicks, AnIconStillBeingReadIsDroppedWhenAnotherShowIsPicked)
{
    addShow(QStringLiteral("a"), {{"A", "", "", "", "", "", "", "icon.png"}});
    packages.addPicture(QStringLiteral("a/icon.png"), Qt::red);
    addShow(QStringLiteral("b"), {{"B"}});
    addShow(QStringLiteral("c"), {{"C", "", "", "", "", "", "", "icon.png"}});
    packages.addPicture(QStringLiteral("c/icon.png"), Qt::green);
    open();
    pick(1);
    // An unchanged icon proves something only when no result is outstanding. The pool is emptied
    // first, then the events it queued are handled.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(panelIcon(), iconImage(questionBalloonIcon()));

    // The two pictures have different colours, so a late red one from a would be told apart from
    // the green one of c.
    pick(0);
    pick(2);
    waitForIcon();
    // The icon of c may arrive before that of a, so the pool is drained again to give a late
    // result its chance to do harm.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(panelIcon().pixel(0, 0), qRgb(0, 255, 0));
}

TEST_F(InfoPanelPicks, ThePlaceholderLeavesThePanelAsItWas)
{
    open();
    // The icon at the start is not the question balloon that reading a show sets, so finding it
    // again after the pick shows that the panel was not updated.
    EXPECT_EQ(panelIcon(), iconImage(infoBalloonIcon()));
    pick(0);
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("[title unknown]"));
    EXPECT_EQ(panelIcon(), iconImage(infoBalloonIcon()));
}

}  // namespace
}  // namespace tavorine::test
