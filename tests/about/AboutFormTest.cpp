/*
 * Tests the About box against a fake system that records title changes, message boxes and requests
 * to end the process. The fixture loads a fresh box for each test, and the tests reach its
 * controls by object name. A click on Label5 arms the box, which Label0827 shows as "1"; after
 * that, clicks on Image1 show the verse. The parameterized test crosses three values of X with
 * three ways to press OK, and checks whether the process ends or the box is deleted.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <optional>

#include "about/AboutForm.h"
#include "about/Verse.h"
#include "fakes/FakeSystem.h"
#include "startup/LoadHandler.h"

namespace tavorine {
namespace {

class AboutFormTest : public ::testing::Test {
protected:
    AboutFormTest() : system(transcript)
    {
        // The title is set before the box exists, so that there is one to put back after the
        // verse.
        system.setTitle(kApplicationTitle);
        // The lambda reads X when the box calls it, not here, so a test can still set X after the
        // box has loaded.
        form = new AboutForm(system, [this] { return X; });
        form->load();
    }

    // The box may already have deleted itself after OK. The QPointer is null by then, and deleting
    // null does nothing.
    ~AboutFormTest() override { delete form; }

    // Gives null for an unknown name. The two helpers below don't check for that, so they need the
    // name of a control that exists.
    QWidget* control(const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); }
    QString caption(const char* name) { return form->findChild<QLabel*>(QLatin1String(name))->text(); }
    // The click goes straight to the named control, at its centre, even where another control lies
    // over it. Stacking is therefore tested separately, with childAt.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    // The order matters: system is built on transcript, so transcript must be declared first.
    fakes::Transcript transcript;
    fakes::FakeSystem system;
    std::optional<double> X;
    QPointer<AboutForm> form;
};

TEST_F(AboutFormTest, IsCaptionedAboutWithItsDesignedClientArea)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(form->size(), QSize(303, 258));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form->isModal());
}

TEST_F(AboutFormTest, SitsInTheMiddleOfTheScreen)
{
    // QRect::center rounds to whole pixels, so the two centres may differ by one on each axis.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint offset = form->frameGeometry().center() - screen.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AboutFormTest, ShowsTheFixedTexts)
{
    EXPECT_EQ(caption("Label2"), QStringLiteral("Tavorine"));
    EXPECT_EQ(caption("Label3"), QStringLiteral("v1.2"));
    EXPECT_EQ(caption("Label7"), QStringLiteral("April 17, 1998"));
    // The trailing blanks are part of the text, so their exact number is checked, and it differs
    // between captions: 82 here, 89 for Label5.
    EXPECT_EQ(caption("Label4"), QStringLiteral("Programmed by:") + QString(82, QLatin1Char(' ')));
    EXPECT_EQ(caption("Label5"), QStringLiteral("Last update on:") + QString(89, QLatin1Char(' ')));
    EXPECT_EQ(caption("Label9"), QStringLiteral("For more information, contact:") + QString(82, QLatin1Char(' ')));
    EXPECT_EQ(caption("Label12"), QStringLiteral("Or visit:") + QString(85, QLatin1Char(' ')));
    EXPECT_EQ(caption("Label13"), QStringLiteral("Special thanks to:") + QString(82, QLatin1Char(' ')));
    // Until the box is armed, this hidden label holds its own name as text. Later tests tell the
    // armed state by it.
    EXPECT_EQ(caption("Label0827"), QStringLiteral("Label0827"));
    EXPECT_FALSE(control("Label0827")->isVisible());
}

// What a screen reader reads: a name for each element shown, without the
// blanks that carry the captions' underlines, and no word of the verse's
// bare spot.
TEST_F(AboutFormTest, AssistiveTechnologyFindsANameForEachElementShownAndNothingElse)
{
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form.data());
    QStringList read;
    for (int index = 0; index < box->childCount(); ++index) {
        QAccessibleInterface* element = box->child(index);
        if (element->state().invisible)
            continue;
        const std::string which = element->object()->objectName().toStdString();
        const QString name = element->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << which;
        EXPECT_EQ(name, name.trimmed()) << which;
        // A description equal to the name would have a screen reader say the same words twice.
        EXPECT_NE(element->text(QAccessible::Description), name) << which;
        read.append(element->object()->objectName());
    }
    // Shows that the loop did meet visible elements; with none, its checks would pass without
    // testing anything.
    EXPECT_TRUE(read.contains(QStringLiteral("Label4")));
    EXPECT_FALSE(read.contains(QStringLiteral("Image1")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control("Picture1"))->text(QAccessible::Name),
              QStringLiteral("Tavorine icon"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control("Label4"))->text(QAccessible::Name),
              QStringLiteral("Programmed by:"));
}

TEST_F(AboutFormTest, EachRowsValueFitsBesideItsCaption)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Label4", "Label6"}, {"Label5", "Label7"}, {"Label9", "Label10"}, {"Label12", "Label11"}, {"Label13", "Label14"}};
    for (const auto& [captionName, valueName] : rows) {
        auto* captionLabel = form->findChild<QLabel*>(QLatin1String(captionName));
        auto* valueLabel = form->findChild<QLabel*>(QLatin1String(valueName));
        // The caption's padding is trimmed, as only its visible words can collide with the value.
        const int captionEnd = captionLabel->x()
            + captionLabel->fontMetrics().horizontalAdvance(captionLabel->text().trimmed());
        // The value is taken as right-aligned, so its text starts one text width before the
        // label's right edge. QRect::right is the last pixel inside, hence the 1: a label at x
        // 100, 80 wide, has right 179 and ends at 180, so text 30 wide starts at 150.
        const int valueStart = valueLabel->geometry().right() + 1
            - valueLabel->fontMetrics().horizontalAdvance(valueLabel->text());
        EXPECT_LT(captionEnd, valueStart) << captionName << " runs into " << valueName;
    }
}

TEST_F(AboutFormTest, ClicksOnARowGoToItsCaptionAndTheNoticesEndToTheHiddenSpot)
{
    const QRect value = control("Label7")->geometry();
    // childAt gives the topmost visible child, so the row's caption, not the value drawn there,
    // gets a click near the value's right end.
    EXPECT_EQ(form->childAt(value.right() - 5, value.center().y()), control("Label5"));
    const QRect spot = control("Image1")->geometry();
    // The overlap must exist, or the next check would say nothing about which of the two is on
    // top.
    EXPECT_TRUE(control("Label8")->geometry().intersects(spot));
    EXPECT_EQ(form->childAt(spot.center()), control("Image1"));
}

TEST_F(AboutFormTest, TheHiddenSpotDoesNothingUntilArmed)
{
    // Label5 is left out because clicking it arms the box.
    for (const char* other : {"Label1", "Label2", "Picture1", "Label4", "Label9", "Label12", "Label13", "Label8"})
        click(other);
    click("Image1");
    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(caption("Label0827"), QStringLiteral("Label0827"));
}

TEST_F(AboutFormTest, OnceArmedEveryClickShowsTheVerseUnderItsTitleAndPutsTheTitleBack)
{
    click("Label5");
    EXPECT_EQ(caption("Label0827"), QStringLiteral("1"));
    // A second click neither counts up nor disarms.
    click("Label5");
    EXPECT_EQ(caption("Label0827"), QStringLiteral("1"));
    // Drops what setup and arming recorded, so that the lines compared below come from the two
    // verse clicks alone.
    transcript.clear();

    click("Image1");
    click("Image1");
    const std::string title = std::string("setTitle ") + Verse::title();
    const std::vector<std::string> once = {title, "messageBox " + Verse::text(), "setTitle Tavorine"};
    std::vector<std::string> twice = once;
    // The copy comes from once, since a vector must not insert a range of its own elements.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(transcript.lines(), twice);
    ASSERT_EQ(system.messages().size(), 2u);
    EXPECT_EQ(system.messages()[0].style, System::Plain);
    EXPECT_EQ(system.title(), "Tavorine");
}

struct OkCase {
    const char* name;
    std::optional<double> X;
    bool ends;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const OkCase& value, std::ostream* out)
{
    *out << value.name;
}

struct Press {
    const char* name;
    void (*press)(AboutForm& form);
};

void PrintTo(const Press& value, std::ostream* out)
{
    *out << value.name;
}

class AboutFormOk : public AboutFormTest, public ::testing::WithParamInterface<std::tuple<OkCase, Press>> {};

TEST_P(AboutFormOk, EndsTheProgramOnlyInAboutOnlyModeAndOtherwiseUnloadsTheBox)
{
    const auto& [okCase, press] = GetParam();
    X = okCase.X;
    press.press(*form);
    // No event loop runs here, so a deletion put off with deleteLater happens only when its event
    // is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(system.endProcessCalls(), okCase.ends ? 1 : 0);
    // The fake only counts the call to end the process, so in that case the box is still there
    // afterwards.
    EXPECT_EQ(form.isNull(), !okCase.ends);
}

// Three values times three presses make nine tests.
INSTANTIATE_TEST_SUITE_P(
    MainWindowX, AboutFormOk,
    ::testing::Combine(::testing::Values(OkCase{"AboutOnly", kAboutOnlyMark, true},
                                         OkCase{"Unset", std::nullopt, false},
                                         OkCase{"SlideStep", 15.0, false}),
                       ::testing::Values(Press{"Button",
                                               [](AboutForm& form) {
                                                   form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
                                               }},
                                         Press{"Enter", [](AboutForm& form) { QTest::keyClick(&form, Qt::Key_Return); }},
                                         Press{"Esc", [](AboutForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }})),
    [](const auto& info) {
        // Joins both names, as in AboutOnlyEnter. Test names must be unique and hold no blanks or
        // punctuation.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace tavorine
