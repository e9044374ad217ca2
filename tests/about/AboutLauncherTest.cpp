/*
 * Tests that the launcher keeps to one About box at a time: showing it again while open leaves the
 * same box as it stands, and after OK a new one is made. The launcher is not asked for its box;
 * the tests look through the application's top-level windows instead. Moving and arming a box
 * leaves marks that tell an old one from a new one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "about/AboutForm.h"
#include "about/AboutLauncher.h"
#include "fakes/FakeSystem.h"

namespace tavorine {
namespace {

class AboutLauncherTest : public ::testing::Test {
protected:
    // The launcher's callback returns an empty optional, so OK closes the box and does not end the
    // process.
    AboutLauncherTest() : system(transcript), launcher(system, [] { return std::optional<double>(); }) {}

    static QList<AboutForm*> openBoxes()
    {
        QList<AboutForm*> boxes;
        // The list holds every top-level widget, hidden ones too, so both type and visibility are
        // checked.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<AboutForm*>(window); box && box->isVisible())
                boxes.append(box);
        return boxes;
    }

    static void arm(AboutForm& box) { QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton); }
    static QString armingMark(AboutForm& box) { return box.findChild<QLabel*>(QStringLiteral("Label0827"))->text(); }

    // Sends the deferred deletion at once, so the caller must not use the box after this returns.
    static void pressOk(AboutForm& box)
    {
        box.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QPoint screenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

    fakes::Transcript transcript;
    fakes::FakeSystem system;
    AboutLauncher launcher;
};

TEST_F(AboutLauncherTest, ShowingItWhileOpenBringsTheSameBoxForwardAsItStands)
{
    launcher.show();
    ASSERT_EQ(openBoxes().size(), 1);
    AboutForm* box = openBoxes().front();
    arm(*box);
    // Away from the centre, so that centring it again would show.
    box->move(10, 20);

    launcher.show();
    ASSERT_EQ(openBoxes().size(), 1);
    EXPECT_EQ(openBoxes().front(), box);
    EXPECT_EQ(box->pos(), QPoint(10, 20));
    EXPECT_EQ(armingMark(*box), QStringLiteral("1"));
}

TEST_F(AboutLauncherTest, ClosedWithOkAndOpenedAgainItIsCentredAndNotArmed)
{
    launcher.show();
    AboutForm* first = openBoxes().front();
    arm(*first);
    first->move(10, 20);
    pressOk(*first);
    EXPECT_TRUE(openBoxes().isEmpty());

    launcher.show();
    ASSERT_EQ(openBoxes().size(), 1);
    AboutForm* second = openBoxes().front();
    EXPECT_EQ(armingMark(*second), QStringLiteral("Label0827"));
    // manhattanLength adds both axes, so 2 allows a rounding pixel on each.
    EXPECT_LE((second->frameGeometry().center() - screenCentre()).manhattanLength(), 2);
    EXPECT_EQ(system.endProcessCalls(), 0);
}

}  // namespace
}  // namespace tavorine
