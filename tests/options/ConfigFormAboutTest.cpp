/*
 * Clicks each control of the options form that opens the about box, then closes the box by its
 * button. The form must stay visible throughout, with no process ended and nothing written to the
 * store.
 */
#include <QApplication>
#include <QPushButton>

#include "ConfigFormFixture.h"
#include "about/AboutForm.h"
#include "forms/ClickLabel.h"

namespace tavorine::test {
namespace {

class AboutOpener : public ConfigFormFixture, public ::testing::WithParamInterface<const char*> {
protected:
    static AboutForm* openAboutBox()
    {
        // Closed windows can still be in this list, so a box counts as open only while visible.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<AboutForm*>(window); box && box->isVisible())
                return box;
        return nullptr;
    }
};

TEST_P(AboutOpener, OpensTheAboutBoxWhoseOkClosesOnlyIt)
{
    open();
    QTest::mouseClick(form->findChild<QWidget*>(QLatin1String(GetParam())), Qt::LeftButton);
    AboutForm* box = openAboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(form->isVisible());

    box->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // Carries out deletions put off with deleteLater, which a plain return from click leaves
    // pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openAboutBox(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(system.endProcessCalls(), 0);
    EXPECT_TRUE(store.writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Openers, AboutOpener, ::testing::Values("Command3", "Picture1", "Label1", "Label2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tavorine::test
