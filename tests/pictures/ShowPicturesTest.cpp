#include <gtest/gtest.h>

#include "pictures/ShowPictures.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;

// A loader that takes as long on the fake clock as it is told, and counts
// its calls.
struct CostlyLoader {
    ShowPictures::Clock::time_point now{};
    ShowPictures::Clock::duration takes = 10ms;
    bool fails = false;
    int calls = 0;

    ShowPictures pictures()
    {
        return ShowPictures(
            [this](const QString&, QSize) {
                ++calls;
                now += takes;
                LoadedPicture loaded;
                if (fails)
                    loaded.reason = QStringLiteral("broken");
                else
                    loaded.image = QImage(64, 48, QImage::Format_RGB32);
                return loaded;
            },
            [this] { return now; });
    }
};

TEST(ShowPictures, LoadsAQuickPictureAfreshEachTime)
{
    CostlyLoader loader;
    ShowPictures pictures = loader.pictures();
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_FALSE(pictures.load(QStringLiteral("a"), QSize(800, 600)).image.isNull());
    EXPECT_EQ(loader.calls, 3);
}

TEST(ShowPictures, TriesAFailedPictureOnlyOnce)
{
    CostlyLoader loader;
    loader.fails = true;
    ShowPictures pictures = loader.pictures();
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_EQ(pictures.load(QStringLiteral("a"), QSize(800, 600)).reason, QStringLiteral("broken"));
    EXPECT_EQ(loader.calls, 1);
}

TEST(ShowPictures, KeepsAPictureThatTookASecondToDecode)
{
    CostlyLoader loader;
    loader.takes = 1200ms;
    ShowPictures pictures = loader.pictures();
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_EQ(pictures.load(QStringLiteral("a"), QSize(800, 600)).image.size(), QSize(64, 48));
    EXPECT_EQ(loader.calls, 1);
    // Another screen size is another picture.
    pictures.load(QStringLiteral("a"), QSize(1920, 1080));
    EXPECT_EQ(loader.calls, 2);
}

}  // namespace
}  // namespace tavorine
