/*
 * Checks that a show's icon is taken only from inside the show's own folder. The fixture builds a
 * real folder tree with pictures of different colours, a text file and two links, so a wrong pick
 * shows up as a wrong colour. The tests then ask loadShowIcon for the picture and findShowIcon for
 * the reason there is none.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "PackageFolder.h"
#include "pictures/ShowIcon.h"

namespace tavorine {
namespace {

class ShowIconTest : public ::testing::Test {
protected:
    ShowIconTest()
    {
        folder.addPicture(QStringLiteral("show/icon.png"), Qt::red);
        folder.addPicture(QStringLiteral("show/art/deep.png"), Qt::green);
        folder.addPicture(QStringLiteral("outside.png"), Qt::blue);
        folder.addFile(QStringLiteral("show/notes.txt"), "not a picture");
        // Both links lie in the show folder; away.png leads out of it and near.png stays inside,
        // so the outcome must follow the link's target, not its place.
        QFile::link(folder.path() + QStringLiteral("/outside.png"), folder.path() + QStringLiteral("/show/away.png"));
        QFile::link(folder.path() + QStringLiteral("/show/icon.png"), folder.path() + QStringLiteral("/show/near.png"));
    }

    QImage load(const char* line8)
    {
        return loadShowIcon(folder.path() + QStringLiteral("/show"), QLatin1String(line8), QSize(1920, 1080));
    }

    test::PackageFolder folder;
};

TEST_F(ShowIconTest, LoadsAPictureInsideTheShowFolder)
{
    const struct {
        const char* line8;
        QRgb colour;
    } cases[] = {
        {"icon.png", qRgb(255, 0, 0)},
        {"art/deep.png", qRgb(0, 255, 0)},
        {"./art/../icon.png", qRgb(255, 0, 0)},
        {"near.png", qRgb(255, 0, 0)},
        // Joined as written: a leading separator only doubles the one before it.
        {"/icon.png", qRgb(255, 0, 0)},
    };
    for (const auto& [line8, colour] : cases) {
        const QImage icon = load(line8);
        // A null image has no pixel to read, so this check ends the test first.
        ASSERT_FALSE(icon.isNull()) << line8;
        EXPECT_EQ(icon.pixel(0, 0), colour) << line8;
    }
}

TEST_F(ShowIconTest, RefusesWhatLiesOutsideOrIsNoPicture)
{
    // outside.png is a readable picture, so a null image for the paths that reach it means
    // refusal, not a failed decode.
    for (const char* line8 : {"../outside.png", "away.png", "art/../../outside.png", "missing.png", "", "art", "notes.txt"})
        EXPECT_TRUE(load(line8).isNull()) << line8;
}

TEST_F(ShowIconTest, SaysWhyALineNamesNoIcon)
{
    using Problem = ShowIconFile::Problem;
    const struct {
        const char* line8;
        Problem problem;
    } cases[] = {
        {"icon.png", Problem::None},
        {"art", Problem::None},  // found, but no picture: loading says so
        {"missing.png", Problem::Missing},
        {"", Problem::Missing},
        {"../outside.png", Problem::Outside},
        {"away.png", Problem::Outside},
    };
    for (const auto& [line8, problem] : cases) {
        const ShowIconFile icon = findShowIcon(folder.path() + QStringLiteral("/show"), QLatin1String(line8));
        EXPECT_EQ(icon.problem, problem) << line8;
        // A path comes back exactly when there is no problem.
        EXPECT_EQ(icon.path.isEmpty(), problem != Problem::None) << line8;
    }
}

TEST_F(ShowIconTest, RefusesEverythingWhenTheShowFolderIsMissing)
{
    // Joined as text this is none/../show/icon.png, which would tidy up to a picture that exists;
    // the missing folder must still refuse it.
    EXPECT_TRUE(loadShowIcon(folder.path() + QStringLiteral("/none"), QStringLiteral("../show/icon.png"), QSize(800, 600))
                    .isNull());
}

}  // namespace
}  // namespace tavorine
