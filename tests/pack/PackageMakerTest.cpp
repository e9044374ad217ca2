/*
 * Runs makePackage on photos, tunes and stray files laid out in a scratch folder and looks at what
 * it leaves on disk, returns and reports. A fixture holds a request that needs only source files
 * to succeed; a test adds them, alters the request and calls make, often several times on one
 * output folder. Results are read back with the program's own counting, loading and checking code,
 * so that making and reading are held against each other. Failed, interrupted and planned runs are
 * judged above all by what stays untouched.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QTransform>
#include <atomic>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include "HeifWriter.h"
#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/FindingReport.h"
#include "pack/PackageCheck.h"
#include "pack/PackageMaker.h"
#include "package/EntryCount.h"
#include "package/ShowInfo.h"
#include "pictures/PictureLoader.h"

namespace tavorine {
namespace {

namespace fs = std::filesystem;

// Pictures scaled down for this screen end up inside a box of 638x478, two pixels less each way. A
// 4:3 photo is bound by the height, 478 * 4 / 3 = 637, which gives the 637x478 expected below.
const QSize kScreen(640, 480);

// Takes in names that begin with a dot, so a working folder left beside the package shows up in a
// comparison. It does not go into subfolders, and it throws if the folder does not exist.
std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Encodes in memory, so that a test can write the same picture hundreds of times for the cost of
// one encoding.
std::string pngBytes(QSize size, QColor colour = Qt::darkGreen)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Positive degrees turn clockwise, as y grows downwards in a QImage. A turn by -90 is what EXIF
// orientation 6 undoes, and it swaps the sides: 1600x1200 becomes 1200x1600.
QImage rotated(const QImage& picture, int degrees) { return picture.transformed(QTransform().rotate(degrees)); }

// googletest builds a new fixture for each test, so the scratch folder, the request and the
// reports start afresh.
class PackageMakerTest : public ::testing::Test {
protected:
    PackageMakerTest()
    {
        request.name = "holiday";
        request.info.title = "Holiday";
        request.info.version = "1.0";
        request.info.speedCode = "2";
        request.screen = kScreen;
        // Not created here: several tests take its absence after a make as proof that nothing was
        // written.
        request.outputFolder = scratch.file("shows");
        request.sources = {scratch.file("photos")};
        surroundings.threads = 4;
        surroundings.report = [this](const std::string& line) { reported.push_back(line); };
    }

    // Follows the fixture's default name and folder, not later changes to the request.
    std::string show() const { return scratch.file("shows/holiday"); }
    std::string picture(int n) const { return show() + "/holiday." + std::to_string(n); }

    // Photos as a phone stores them, each to be shown with red on top.
    void addPhotos()
    {
        const QImage upright = test::photo(QSize(1600, 1200));
        // The numbers 1, 2 and 10 tell natural order from plain text order, which would put IMG_10
        // before IMG_2.
        test::writeJpeg(scratch.file("photos/IMG_2.jpg"), upright);
        test::ExifTags sideways;
        sideways.orientation = 6;  // shown turned a quarter clockwise
        // The pixels are turned one way and the tag asks for the opposite turn, so a make that
        // ignored the tag would leave the red at the side.
        test::writeJpeg(scratch.file("photos/IMG_10.jpg"), rotated(upright, -90), sideways);
        test::ExifTags upsideDown;
        upsideDown.orientation = 3;
        test::writeJpeg(scratch.file("photos/IMG_1.jpg"), rotated(upright, 180), upsideDown);
    }

    // Uses request and surroundings as they stand at the call, so a test can change them and call
    // again. The lines in reported add up over such calls until a test clears them.
    MadePackage make() { return makePackage(request, surroundings); }

    fakes::ScratchFolder scratch;
    MakeRequest request;
    MakeSurroundings surroundings;
    std::vector<std::string> reported;
};

TEST_F(PackageMakerTest, aPackageMadeFromPhotosAndTunesIsFoundSoundAndFullyCounted)
{
    addPhotos();
    QImage transparent(300, 200, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    test::writePicture(scratch.file("photos/logo.png"), transparent, "PNG");
    test::writePicture(scratch.file("photos/map.png"), test::drawing(QSize(900, 600)), "PNG");
    // A photo stored as PNG comes out as JPEG, while the drawing above stays PNG: the content
    // decides, not the suffix of the source.
    test::writePicture(scratch.file("photos/scan.png"), test::photo(QSize(500, 400)), "PNG");
    test::writePicture(scratch.file("photos/wallpaper.png"), test::photo(kScreen), "PNG");
    test::writeTune(scratch.file("photos/song.mid"));
    test::writeTune(scratch.file("photos/other.MIDI"));
    test::writePicture(scratch.file("art/icon.png"), test::drawing(QSize(32, 32)), "PNG");
    request.iconSource = scratch.file("art/icon.png");

    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, 7);
    EXPECT_EQ(made.tunes, 2);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), 7);
    EXPECT_EQ(countTunes(scratch.file("shows"), "holiday"), 2);
    EXPECT_EQ(checkPackage(show(), {kScreen, 2}), std::vector<Finding>());
    // Nothing of the work is left beside the package.
    EXPECT_EQ(entries(scratch.file("shows")), std::set<std::string>{"holiday"});

    // Natural order: IMG_1, IMG_2, IMG_10, then logo, map, scan, wallpaper.
    const char* formats[] = {"jpeg", "jpeg", "jpeg", "png", "png", "jpeg", "jpeg"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(QImageReader::imageFormat(QString::fromStdString(picture(n))), formats[n - 1]) << n;
    for (int n = 1; n <= 3; ++n) {
        // Turned upright in the pixels, with no orientation left to apply.
        QImageReader stored(QString::fromStdString(picture(n)));
        // Keeps the reader from applying an orientation, so that the test sees the pixels as
        // stored. A tag left beside upright pixels would turn them wrong in a viewer that obeys
        // it.
        stored.setAutoTransform(false);
        const QImage pixels = stored.read();
        EXPECT_EQ(pixels.size(), QSize(637, 478)) << n;
        EXPECT_TRUE(test::redOnTop(pixels)) << n;
        EXPECT_TRUE(test::redOnTop(loadPicture(QString::fromStdString(picture(n)), kScreen).image)) << n;
    }
    // The map is 900x600 and bound by the width: 638 * 600 / 900 = 425.
    EXPECT_EQ(QImageReader(QString::fromStdString(picture(5))).size(), QSize(638, 425));
    EXPECT_EQ(QImageReader(QString::fromStdString(picture(4))).size(), QSize(300, 200));  // never scaled up
    // As large as the screen, it would count as off the screen once centred.
    EXPECT_EQ(QImageReader(QString::fromStdString(picture(7))).size(), QSize(637, 478));
}

TEST_F(PackageMakerTest, theInformationFileReadsBackAsGivenThroughTheDialogsReader)
{
    addPhotos();
    request.info = {"F\u00eate \u00e0 Zo\u00eb's \u2013 \u20ac", "Andr\u00e9", "Caf\u00e9 Ltd", "https://example.org/",
                    "me@example.org", "2.0", "", "5", 0};
    for (const bool western : {true, false}) {
        if (!western) {
            request.info.title = "\u65c5\u884c";  // no place in Windows-1252: the file is UTF-8
            // The first round left a package in the same place, and without force the second would
            // be refused.
            request.force = true;
        }
        ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
        const std::optional<ShowInfo> info = ShowInfo::read(ShowInfo::pathFor(scratch.file("shows"), "holiday"));
        ASSERT_TRUE(info);
        const std::string expected[] = {request.info.title, "Andr\u00e9", "Caf\u00e9 Ltd", "https://example.org/",
                                        "me@example.org", "2.0", "", "", "5", "3"};
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(info->line(n), expected[n - 1]) << "line " << n;
    }
}

TEST_F(PackageMakerTest, unreadableSourcesAreNamedAndLeftOut)
{
    addPhotos();
    // Its suffix does not claim a picture, so it goes into the summary line and not into the
    // number skipped.
    test::writeBytes(scratch.file("photos/notes.txt"), "not a picture");
    test::writeBytes(scratch.file("photos/broken.jpg"), "\xFF\xD8\xFF\xE0 cut off");
    test::writeBytes(scratch.file("photos/bad.mid"), std::string("MThd\0\0\0\6", 8));
    // A hidden file is neither reported nor counted: the four skipped are broken.jpg, bad.mid,
    // pipe.jpg and missing.jpg.
    test::writeBytes(scratch.file("photos/.hidden.jpg"), "passed over");
    // Opening a pipe for reading normally waits for a writer, so it has to be recognised by its
    // type or the make could hang here.
    ASSERT_EQ(::mkfifo(scratch.file("photos/pipe.jpg").c_str(), 0600), 0);
    request.sources.push_back(scratch.file("missing.jpg"));

    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, 3);
    EXPECT_EQ(made.skipped, 4);
    const std::set<std::string> lines(reported.begin(), reported.end());
    EXPECT_TRUE(lines.count("left out 1 file that is not a picture: 1 .txt")) << testing::PrintToString(lines);
    for (const char* expected : {"skipped photos/broken.jpg: not a picture this program reads",
                                 "skipped photos/bad.mid: a broken MIDI file: header cut off",
                                 "skipped photos/pipe.jpg: is not a regular file", "skipped missing.jpg: No such file or directory"}) {
        // expected + 8 steps over "skipped ", because in the real line the scratch folder's path
        // stands between that word and the name.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("skipped " + scratch.file("")) && line.find(expected + 8) != std::string::npos;
        });
        EXPECT_TRUE(found) << expected;
    }
}

TEST_F(PackageMakerTest, strictFailsOnAnUnreadableSourceAndLeavesNothing)
{
    addPhotos();
    test::writeBytes(scratch.file("photos/notes.txt"), "not a picture, nor meant as one: left out");
    test::writeBytes(scratch.file("photos/broken.png"), "meant as a picture");
    request.strict = true;
    const MadePackage made = make();
    EXPECT_EQ(made.outcome, MadePackage::Outcome::Failed);
    // The text file does not count against strict: the error speaks of one source, not two.
    EXPECT_EQ(made.error, "1 of the sources could not be read (--strict)");
    EXPECT_FALSE(fs::exists(scratch.file("shows")));
}

TEST_F(PackageMakerTest, anExistingPackageIsReplacedOnlyWhenForced)
{
    addPhotos();
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // One photo fewer lets the two packages be told apart: 3 pictures mean that the old one still
    // stands, 2 that it was replaced.
    fs::remove(scratch.file("photos/IMG_1.jpg"));

    const MadePackage refused = make();
    EXPECT_EQ(refused.outcome, MadePackage::Outcome::Failed);
    EXPECT_EQ(refused.error, show() + " exists already; --force replaces it");
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), 3);

    request.force = true;
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), 2);
    EXPECT_EQ(entries(scratch.file("shows")), std::set<std::string>{"holiday"});
}

TEST_F(PackageMakerTest, forceNeverReplacesWhatIsNoPackageNorWhatHoldsTheSources)
{
    addPhotos();
    request.force = true;
    request.outputFolder = scratch.path();
    // The target is now the source folder itself, which holds photos but is no package, so force
    // must not touch it.
    request.name = "photos";
    const MadePackage notAPackage = make();
    EXPECT_EQ(notAPackage.outcome, MadePackage::Outcome::Failed);
    EXPECT_EQ(notAPackage.error, scratch.file("photos") + " is not a show package; --force replaces only a show package");

    request.name = "holiday";
    request.outputFolder = scratch.file("shows");
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // The source lies in the package that force would replace, so the make would take away its own
    // source.
    request.sources = {picture(1)};
    const MadePackage inside = make();
    EXPECT_EQ(inside.outcome, MadePackage::Outcome::Failed);
    EXPECT_EQ(inside.error, picture(1) + " lies in " + show() + ", which --force would replace");
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), 3);
}

TEST_F(PackageMakerTest, anInterruptedMakeLeavesNothingAndKeepsThePackageBefore)
{
    for (int i = 1; i <= 24; ++i)
        test::writeJpeg(scratch.file("photos/p" + std::to_string(i) + ".jpg"), test::photo(QSize(800, 600), i));
    test::writeTune(scratch.file("photos/song.mid"));
    std::atomic<int> asked{0};
    // The count rises from 0, so the answer is never yes: this run only measures how often a whole
    // make asks. The counter is atomic because the make may use four threads.
    surroundings.interrupted = [&] { return ++asked < 0; };
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // The work asks before each picture, each tune and the renaming into place.
    const int askedInAll = asked;
    const std::set<std::string> before = entries(show());
    request.force = true;
    // The value is how many askings pass before the answer turns to yes: 0 stops the make at the
    // first, askedInAll - 1 at the last, just before the package would be renamed into place.
    for (const int after : {0, 1, 5, askedInAll / 2, askedInAll - 1}) {
        asked = 0;
        surroundings.interrupted = [&] { return ++asked > after; };
        const MadePackage made = make();
        EXPECT_EQ(made.outcome, MadePackage::Outcome::Interrupted) << after;
        EXPECT_EQ(entries(scratch.file("shows")), std::set<std::string>{"holiday"}) << after;
        EXPECT_EQ(entries(show()), before) << after;
    }
}

TEST_F(PackageMakerTest, refusesWhatNoShowCouldHoldBeforeAnyWork)
{
    test::writeTune(scratch.file("photos/song.mid"));
    const MadePackage noPictures = make();
    EXPECT_EQ(noPictures.error, "no pictures among the sources");

    const std::string tiny = pngBytes(QSize(2, 2));
    // One more than the limit of 998. The names have no suffix, yet the files count as pictures.
    for (int i = 1; i <= 999; ++i)
        test::writeBytes(scratch.file("many/" + std::to_string(i)), tiny);
    request.sources = {scratch.file("many")};
    EXPECT_EQ(make().error, "999 pictures: a show holds at most 998; --max-pictures 998 takes that many spread over them all");

    // The information file is read by line number, so a break in the title would push the later
    // lines down. The 999 pictures are still in the request, so this error also shows that the
    // title is examined before they are refused.
    request.info.title = "Two\nlines";
    EXPECT_EQ(make().error, "the title holds a line break");
    EXPECT_FALSE(fs::exists(scratch.file("shows")));
}

// A phone's photos: HEIC turned by its irot box (its EXIF orientation only
// repeats it), PNG and WebP by their EXIF blocks, all sorted by their dates.
TEST_F(PackageMakerTest, phonesFormatsAreTurnedUprightAndSortedByWhenTheyWereTaken)
{
    const QImage upright = test::photo(QSize(800, 600));
    const auto tags = [](int orientation, const char* date) {
        test::ExifTags exif;
        exif.orientation = orientation;
        exif.dateTimeOriginal = date;
        return exif;
    };
    // The pixels are turned once, while the box and the tag both ask for the turn back; obeying
    // both would turn the picture too far.
    test::writeBytes(scratch.file("photos/IMG_A.HEIC"),
                     test::heicOf(rotated(upright, -90), 6, tags(6, "2019:05:01 10:00:00")).toStdString());
    test::writeBytes(scratch.file("photos/IMG_B.png"),
                     test::pngWithExif(rotated(upright, -90), tags(6, "2021:05:01 10:00:00")).toStdString());
    test::writeBytes(scratch.file("photos/IMG_C.webp"),
                     test::webpWithExif(rotated(upright, 180), tags(3, "2020:05:01 10:00:00")).toStdString());
    test::writeJpeg(scratch.file("photos/IMG_D.jpg"), upright, tags(1, "2018:05:01 10:00:00"));
    // By date the order is D, A, C, B, which neither the names nor the order of writing would
    // give.
    request.order = PictureOrder::Date;
    // The plan lists the source paths in order, which the numbered files of a finished package no
    // longer show.
    request.dryRun = true;
    EXPECT_EQ(make().pictureSources,
              (std::vector<std::string>{scratch.file("photos/IMG_D.jpg"), scratch.file("photos/IMG_A.HEIC"),
                                        scratch.file("photos/IMG_C.webp"), scratch.file("photos/IMG_B.png")}));

    request.dryRun = false;
    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, 4) << testing::PrintToString(reported);
    for (int n = 1; n <= 4; ++n) {
        const QImage shown = loadPicture(QString::fromStdString(picture(n)), kScreen).image;
        EXPECT_EQ(shown.size(), QSize(637, 478)) << n;
        EXPECT_TRUE(test::redOnTop(shown)) << n;
    }
    EXPECT_FALSE(hasError(checkPackage(show(), {kScreen, 2})));
}

// A camera's folder as it comes: each photo with its sidecars.
TEST_F(PackageMakerTest, sidecarsAndVideosAreLeftOutWithOneLineEvenWhenStrict)
{
    addPhotos();
    for (const char* photo : {"IMG_1", "IMG_2", "IMG_10"}) {
        test::writeBytes(scratch.file("photos/") + photo + ".xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>");
        test::writeBytes(scratch.file("photos/") + photo + ".jpg.json", "{\"title\": \"photo\"}");
    }
    test::writeBytes(scratch.file("photos/IMG_2.AAE"), "<?xml version=\"1.0\"?><plist/>");
    // The literal is split because f is a hexadecimal digit, and \x14f would be read as one
    // escape. The zero bytes call for an explicit length: 4 + 8 + 8 = 20.
    test::writeBytes(scratch.file("photos/IMG_2.MOV"), std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20));
    request.strict = true;
    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, 3);
    EXPECT_EQ(made.skipped, 0);
    // Three .xmp, three .json, one .AAE and one .MOV make 8. Suffixes are listed in lower case,
    // larger counts first and equal ones by alphabet. Files left out this way are not skipped
    // ones, which is why strict lets the folder pass.
    EXPECT_EQ(reported, std::vector<std::string>{"left out 8 files that are not pictures: 3 .json, 3 .xmp, 1 .aae, 1 .mov"});
}

// The limit is on pictures: a file that only its name calls a picture
// does not count, and is named.
TEST_F(PackageMakerTest, theMostAShowHoldsCountsOnlyPictures)
{
    const std::string tiny = pngBytes(QSize(2, 2));
    // Fills the show to its limit, so that counting broken.jpg by its suffix would push it one
    // over and have the make refused.
    for (int i = 1; i <= kMaxCount; ++i)
        test::writeBytes(scratch.file("many/" + std::to_string(i) + ".png"), tiny);
    test::writeBytes(scratch.file("many/broken.jpg"), "x");
    request.sources = {scratch.file("many")};
    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, kMaxCount);
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), kMaxCount);
    EXPECT_EQ(reported, std::vector<std::string>{"skipped " + scratch.file("many/broken.jpg")
                                                 + ": not a picture this program reads (its first bytes are of no picture "
                                                   "format known here)"});
}

// A photo cut short by an interrupted copy decodes, mostly grey: only the
// reader's warning tells.
TEST_F(PackageMakerTest, aPictureCutShortIsLeftOutAndNamedAndFailsStrict)
{
    addPhotos();
    test::writeBytes(scratch.file("photos/IMG_5.jpg"), test::cutShort(test::photo(QSize(1600, 1200), 5), 0.6));
    const MadePackage made = make();
    ASSERT_EQ(made.outcome, MadePackage::Outcome::Made) << made.error;
    EXPECT_EQ(made.pictures, 3);
    EXPECT_EQ(reported, std::vector<std::string>{"skipped " + scratch.file("photos/IMG_5.jpg")
                                                 + ": damaged: Corrupt JPEG data: premature end of data segment"});
    request.strict = true;
    // The first make left a package, and without force that would be the error instead.
    request.force = true;
    EXPECT_EQ(make().error, "1 of the sources could not be read (--strict)");
}

TEST_F(PackageMakerTest, maxPicturesTakesThatManySpreadEvenlyADamagedOneGivingWayToItsNeighbour)
{
    // Picture i is 20 + i pixels wide, so that each can be told in the package.
    for (int i = 0; i < 10; ++i)
        test::writePicture(scratch.file("photos/p" + std::to_string(i) + ".png"), test::photo(QSize(20 + i, 16), i), "PNG");
    request.maxPictures = 3;
    // Reads the widths back in package order; a width less 20 is the number of the source picture.
    const auto widths = [&] {
        std::vector<int> found;
        for (int n = 1; n <= countPictures(scratch.file("shows"), "holiday"); ++n)
            found.push_back(QImageReader(QString::fromStdString(picture(n))).size().width());
        return found;
    };
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // Three of ten, spread evenly: 0 * 10 / 3, 1 * 10 / 3 and 2 * 10 / 3, rounded down, are 0, 3
    // and 6.
    EXPECT_EQ(widths(), (std::vector<int>{20, 23, 26}));

    // Its header reads: it is found damaged only as it decodes.
    fs::remove(scratch.file("photos/p3.png"));
    test::writeBytes(scratch.file("photos/p3.jpg"), test::cutShort(test::photo(QSize(230, 160), 3), 0.6));
    request.force = true;
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // p3 is dropped and p4 takes its place, while p0 and p6 stay as chosen.
    EXPECT_EQ(widths(), (std::vector<int>{20, 24, 26}));

    request.maxPictures = 20;
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    // More are asked for than there are: the nine sound ones are taken, and 23 is missing.
    EXPECT_EQ(widths(), (std::vector<int>{20, 21, 22, 24, 25, 26, 27, 28, 29}));
}

TEST_F(PackageMakerTest, aDryRunPlansAndWritesNothing)
{
    addPhotos();
    test::writeTune(scratch.file("photos/song.mid"));
    test::writeBytes(scratch.file("photos/IMG_1.xmp"), "<x:xmpmeta/>");
    request.dryRun = true;
    const MadePackage planned = make();
    ASSERT_EQ(planned.outcome, MadePackage::Outcome::Planned) << planned.error;
    EXPECT_EQ(planned.pictureSources, (std::vector<std::string>{scratch.file("photos/IMG_1.jpg"), scratch.file("photos/IMG_2.jpg"),
                                                                scratch.file("photos/IMG_10.jpg")}));
    EXPECT_EQ(planned.tuneSources, std::vector<std::string>{scratch.file("photos/song.mid")});
    // A dry run reports what it leaves out just as a real make does, so the user learns of it
    // beforehand.
    EXPECT_EQ(reported, std::vector<std::string>{"left out 1 file that is not a picture: 1 .xmp"});
    EXPECT_FALSE(fs::exists(scratch.file("shows")));
}

// The user's own things in the package folder are never the package's to replace.
TEST_F(PackageMakerTest, forceRefusesAPackageHoldingWhatIsNotItsOwnAndNamesIt)
{
    addPhotos();
    test::writePicture(scratch.file("art/icon.png"), test::drawing(QSize(32, 32)), "PNG");
    request.iconSource = scratch.file("art/icon.png");
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    request.force = true;
    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made) << "its own icon is the package's";

    test::writeJpeg(show() + "/originals/IMG_1.jpg", test::photo(QSize(64, 48)));
    test::writeBytes(show() + "/notes.txt", "keep");
    const std::set<std::string> before = entries(show());
    const MadePackage refused = make();
    EXPECT_EQ(refused.outcome, MadePackage::Outcome::Failed);
    EXPECT_EQ(refused.error, show() + " holds what is not the package's: notes.txt, originals/; --force replaces only a "
                                      "package's pictures, tunes, information file and icon, so move them out first");
    EXPECT_EQ(entries(show()), before);
    // entries compares names at the top level alone, so the file within the subfolder is looked up
    // by itself.
    EXPECT_TRUE(fs::exists(show() + "/originals/IMG_1.jpg"));
}

TEST_F(PackageMakerTest, whatAKilledMakeLeftIsCleanedUpAndSaidWhatALiveOneHasIsNot)
{
    addPhotos();
    const std::string killed = scratch.file("shows/.holiday.making-a1b2c3");
    // 3 << 20 is 3,145,728 bytes, reported as 3 MB; the single byte of holiday.1 makes no
    // difference to that.
    test::writeBytes(killed + "/part-0", std::string(3 << 20, 'x'));
    test::writeBytes(killed + "/holiday.1", "x");
    // One whose maker still runs: it holds the folder's lock.
    const std::string live = scratch.file("shows/.holiday.making-d4e5f6");
    fs::create_directories(live);
    // flock belongs to the open file description, not to the process, so this lock stands in the
    // way of the make although both run in one process.
    const int lock = ::open(live.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    ASSERT_EQ(make().outcome, MadePackage::Outcome::Made);
    EXPECT_EQ(reported, std::vector<std::string>{"removed " + killed + " (3 MB), left by a make that was killed"});
    EXPECT_EQ(entries(scratch.file("shows")), (std::set<std::string>{".holiday.making-d4e5f6", "holiday"}));
    ::close(lock);

    // Killed while it had the package before moved aside: put back.
    fs::rename(show(), scratch.file("shows/.holiday.replaced-g7h8i9"));
    reported.clear();
    // A source that does not exist gives the make nothing to build, so the three pictures counted
    // afterwards can only be those of the old package.
    request.sources = {scratch.file("nothing")};
    make();
    EXPECT_EQ(countPictures(scratch.file("shows"), "holiday"), 3);
    const std::string putBack = "put back " + show() + ", which a make that was killed had moved aside to replace it";
    // Other lines may stand beside this one, so it is searched for instead of comparing the whole
    // list.
    EXPECT_NE(std::find(reported.begin(), reported.end(), putBack), reported.end()) << testing::PrintToString(reported);
}

}  // namespace
}  // namespace tavorine
