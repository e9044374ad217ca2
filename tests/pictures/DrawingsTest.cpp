#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FifoWatch.h"
#include "HostilePictures.h"
#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"
#include "pictures/ShowIcon.h"

namespace tavorine {
namespace {

// A drawing may name other files, which its reader would open while it
// learns the drawing's size: a FIFO there hangs whatever reads it. Every
// reader of a package's pictures and icons refuses a drawing by its
// content, whatever the file is called, and opens nothing it names.
TEST(Drawings, areRefusedByTheirContentAndNothingTheyNameIsOpened)
{
    QTemporaryDir dir;
    test::FifoWatch fifo(dir.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made());
    const QString absolute = dir.filePath(QStringLiteral("fifo"));
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"naming a FIFO beside it", "show.1", test::svgNaming(QStringLiteral("fifo"))},
        {"naming it by its path", "show.2", test::svgNaming(absolute)},
        {"naming it by a file URL", "show.3", test::svgNaming(QStringLiteral("file://") + absolute)},
        {"after an XML declaration", "show.4", "<?xml version=\"1.0\"?>\n" + test::svgNaming(QStringLiteral("fifo"))},
        {"compressed", "show.5", test::gzipped(test::svgNaming(QStringLiteral("fifo")))},
        {"named like a PNG", "icon.png", test::svgNaming(QStringLiteral("fifo"))},
        {"claiming 2e9 x 2e9", "show.6", test::svgNaming(QStringLiteral("fifo"), QSize(2000000000, 2000000000))},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size()) << c.what;
        file.close();

        const LoadedPicture loaded = loadPicture(path, QSize(1920, 1080));
        EXPECT_TRUE(loaded.image.isNull()) << c.what;
        EXPECT_TRUE(loaded.reason.startsWith(QStringLiteral("is an SVG drawing"))) << c.what << ": " << loaded.reason.toStdString();
        EXPECT_FALSE(readPictureHeader(path).shown.isValid()) << c.what;
        EXPECT_TRUE(loadShowIcon(dir.path(), QLatin1String(c.name), QSize(1920, 1080)).isNull()) << c.what;
    }
    EXPECT_FALSE(fifo.opened()) << "a drawing's reader opened the FIFO it names";
}

}  // namespace
}  // namespace tavorine
