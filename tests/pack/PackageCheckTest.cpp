/*
 * Spoils a small show package on disk in one way at a time and compares what checkPackage finds
 * with the line a user would read. A helper writes a package without faults into a scratch folder;
 * a table pairs each way of breaking it with the beginning of the expected line, and one test runs
 * the rows on fresh folders. The break has to follow the writing, since it works on files already
 * there. The other tests take findings on to their JSON form, to names and texts with awkward
 * bytes, and to folders that are no package.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/FindingReport.h"
#include "pack/PackageCheck.h"
#include "pack/PackageInfo.h"

namespace tavorine {
namespace {

namespace fs = std::filesystem;

// The row with the picture larger than the screen prints this size, so the two change together.
// Its picture is 2000x1000, too large in width alone, and that is enough for the warning.
const QSize kScreen(1920, 1080);

// A sound package "show": three pictures, two tunes, the information file
// and an icon; each case below breaks one thing of it.
class Package {
public:
    // The last part of the path is the name of the show, and the files inside start with it:
    // show.1, show1.mid, show.tvr. Another folder name here would leave them belonging to a
    // different show.
    explicit Package(const fakes::ScratchFolder& scratch) : folder_(scratch.file("shows/show")) {}

    std::string path(const std::string& file) const { return folder_ + "/" + file; }
    const std::string& folder() const { return folder_; }

    // Writes files under the names the check looks for, and an information file that agrees with
    // them. By default that is show.1 to show.3 with a tenth line of 3, and the rows of the table
    // below count on this number.
    void makeSound(int pictures = 3) const
    {
        for (int n = 1; n <= pictures; ++n)
            picture(n);
        test::writeTune(path("show1.mid"));
        test::writeTune(path("show2.mid"));
        test::writePicture(path("icon.png"), test::drawing(QSize(32, 32)), "PNG");
        // The count comes from the same argument as the pictures, because a tenth line that
        // differs from them is a finding of its own. The speed code 3 lies within the accepted 2
        // to 5.
        info({"icon.png", "3", std::to_string(pictures)});
    }

    // The name ends in a number where a suffix would be, so the format is passed apart from it.
    void picture(int n) const { test::writePicture(path("show." + std::to_string(n)), test::drawing(QSize(64, 48)), "PNG"); }

    // The information file with these last three lines: icon, speed code, picture count.
    void info(const std::vector<std::string>& lastLines) const
    {
        std::string text = "Show\r\nMe\r\nUs\r\nexample.org\r\nme@example.org\r\n1.0\r\n\r\n";
        for (const std::string& line : lastLines)
            text += line + "\r\n";
        test::writeBytes(path("show.tvr"), text);
    }

    // std::filesystem does not treat a missing file as an error here, so a misspelt name leaves
    // the package whole and comes to light as a finding that fails to appear.
    void remove(const std::string& file) const { fs::remove(path(file)); }

private:
    std::string folder_;
};

// One row of the table: the change to make and the finding it must bring. The text in line also
// carries the severity, as the test looks for ": error: " in it.
struct BrokenPackage {
    const char* what;
    std::function<void(const Package&)> breakIt;
    const char* line;  // as check prints it, after "<folder>/"
};

std::vector<BrokenPackage> brokenPackages()
{
    return {
        {"no pictures", [](const Package& p) { for (int n = 1; n <= 3; ++n) p.remove("show." + std::to_string(n)); },
         "show.1: error: missing: the package has no pictures"},
        {"a folder renamed after the package was made",
         [](const Package& p) {
             for (int n = 1; n <= 3; ++n)
                 fs::rename(p.path("show." + std::to_string(n)), p.path("holiday." + std::to_string(n)));
         },
         "show.1: error: missing: the package has no pictures; those here are named for a show called holiday, so its "
         "folder should be named holiday"},
        {"a gap", [](const Package& p) { p.remove("show.2"); },
         "show.2: error: missing: the show stops counting pictures here, so show.3 is never shown"},
        {"a gap before several", [](const Package& p) { p.remove("show.1"); p.picture(7); },
         "show.1: error: missing: the show stops counting pictures here, so 3 pictures from show.2 to show.7 are never shown"},
        {"more than 998",
         [](const Package& p) {
             // Hard links give one small file 997 more names without writing its pixels again.
             // That makes 1000 pictures, two above the limit of 998: show.999 and show.1000.
             for (int n = 4; n <= 1000; ++n)
                 fs::create_hard_link(p.path("show.1"), p.path("show." + std::to_string(n)));
         },
         "show.999: error: the show counts at most 998 pictures, so 2 pictures from show.999 to show.1000 are never shown"},
        {"a picture that does not decode", [](const Package& p) { test::writeBytes(p.path("show.2"), "GIF89a and then nothing"); },
         "show.2: error: does not decode ("},
        {"a PNG cut short", [](const Package& p) { test::writeBytes(p.path("show.2"), test::cutShort(test::photo(QSize(64, 48)), 0.5, "PNG")); },
         "show.2: error: is damaged (cut short: the PNG file ends within a chunk): the show shows what decodes of it, if anything"},
        {"a PNG whose data changed", [](const Package& p) {
             std::string png = test::cutShort(test::photo(QSize(64, 48)), 1, "PNG");
             // Turns over a single bit halfway through the file, within the image data. The length
             // and the chunk layout stay as they were, so it is the checksum that gives the change
             // away.
             png[png.size() / 2] ^= 0x10;
             test::writeBytes(p.path("show.2"), png);
         },
         "show.2: error: is damaged (the checksum of the PNG file's IDAT chunk does not match): the show shows what decodes of it, if anything"},
        {"a picture cut short", [](const Package& p) { test::writeBytes(p.path("show.2"), test::cutShort(test::photo(QSize(640, 480)), 0.6)); },
         "show.2: error: is damaged (Corrupt JPEG data: premature end of data segment): the show shows what decodes of it"},
        {"a folder named like a picture", [](const Package& p) { p.remove("show.2"); fs::create_directory(p.path("show.2")); },
         "show.2: error: cannot be opened: is a folder, not a file"},
        {"a pipe named like a picture", [](const Package& p) { p.remove("show.2"); ::mkfifo(p.path("show.2").c_str(), 0600); },
         "show.2: error: cannot be opened: is not a regular file"},
        {"a link to nothing", [](const Package& p) { p.remove("show.2"); fs::create_symlink(p.path("gone"), p.path("show.2")); },
         "show.2: error: cannot be opened: No such file or directory"},
        {"a picture larger than the screen",
         [](const Package& p) { test::writePicture(p.path("show.3"), test::drawing(QSize(2000, 1000)), "PNG"); },
         "show.3: warning: 2000x1000 is larger than the 1920x1080 screen: the show scales it down each time it shows it"},
        {"a tune that is no MIDI file", [](const Package& p) { test::writeBytes(p.path("show2.mid"), "RIFF....WAVE"); },
         "show2.mid: error: not a MIDI file (no MIDI header): the show reports a sound error when it picks it"},
        {"a broken tune", [](const Package& p) { test::writeBytes(p.path("show1.mid"), std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14)); },
         "show1.mid: error: a broken MIDI file (ends after 0 of 1 tracks): the show reports a sound error when it picks it"},
        {"a gap among the tunes", [](const Package& p) { fs::rename(p.path("show2.mid"), p.path("show3.mid")); },
         "show2.mid: error: missing: the show stops counting tunes here, so show3.mid is never played"},
        {"no tunes", [](const Package& p) { p.remove("show1.mid"); p.remove("show2.mid"); },
         "show1.mid: warning: missing: the package has no tunes, so with music on the show reports a sound error"},
        {"no information file", [](const Package& p) { p.remove("show.tvr"); },
         "show.tvr: error: missing: the options dialog shows nothing about the show, and keeps the speed of the show picked before it"},
        {"a pipe for the information file", [](const Package& p) { p.remove("show.tvr"); ::mkfifo(p.path("show.tvr").c_str(), 0600); },
         "show.tvr: error: cannot be read: is not a regular file"},
        {"a short information file", [](const Package& p) { test::writeBytes(p.path("show.tvr"), "Show\r\nMe\r\nUs\r\nweb\r\nmail\r\n1.0\r\n"); },
         "show.tvr: error: has 6 of its 10 lines; missing: line 7, icon, speed code, picture count"},
        {"a speed code out of range", [](const Package& p) { p.info({"icon.png", "7", "3"}); },
         "show.tvr: warning: line 9, the speed code \"7\", is not 2 to 5: the show runs at its slowest"},
        {"a picture count that differs", [](const Package& p) { p.info({"icon.png", "3", "24"}); },
         "show.tvr: error: line 10 says \"24\" pictures, but the show counts 3"},
        {"a missing icon", [](const Package& p) { p.info({"art/icon.png", "3", "3"}); },
         "show.tvr: error: line 8 names the icon \"art/icon.png\", which is not there"},
        {"an icon outside the package",
         [](const Package& p) {
             // The icon exists and is a proper picture, so the place it lies in is the one thing
             // left to object to.
             test::writePicture(p.path("../other.png"), test::drawing(QSize(8, 8)), "PNG");
             p.info({"../other.png", "3", "3"});
         },
         "show.tvr: error: line 8 names the icon \"../other.png\", which lies outside the package"},
        {"an icon that is no picture", [](const Package& p) { test::writeBytes(p.path("icon.png"), "text"); },
         "show.tvr: error: line 8 names the icon \"icon.png\", which is not a picture ("},
        {"a picture with a suffix", [](const Package& p) { fs::rename(p.path("show.3"), p.path("show.3.jpg")); },
         "show.3.jpg: error: the show never reads this file: pictures are named show.1, show.2, ... with no suffix; rename it show.3"},
        {"a suffixed picture whose name is taken", [](const Package& p) { test::writeBytes(p.path("show.2.png"), "x"); },
         "show.2.png: error: the show never reads this file: pictures are named show.1, show.2, ... with no suffix; show.2 is there already"},
        {"a leading zero", [](const Package& p) { fs::rename(p.path("show.3"), p.path("show.03")); },
         "show.03: error: the show never reads this file: picture numbers have no leading zeros; rename it show.3"},
        {"picture number 0", [](const Package& p) { test::writeBytes(p.path("show.0"), "x"); },
         "show.0: error: the show never reads this file: pictures are numbered from 1; renumber it"},
        {"a name in other case", [](const Package& p) { fs::rename(p.path("show.3"), p.path("Show.3")); },
         "Show.3: error: the show never reads this file: names are case-sensitive; rename it show.3"},
        {"a tune with another suffix", [](const Package& p) { fs::rename(p.path("show2.mid"), p.path("show2.midi")); },
         "show2.midi: error: the show never reads this file: tunes are named show1.mid, show2.mid, ...; rename it show2.mid"},
        {"a tune named like a picture", [](const Package& p) { fs::rename(p.path("show2.mid"), p.path("show.2.mid")); },
         "show.2.mid: error: the show never reads this file: tunes are named show1.mid, show2.mid, ...; rename it show2.mid"},
        {"an information file in other case", [](const Package& p) { fs::rename(p.path("show.tvr"), p.path("show.TVR")); },
         "show.TVR: error: the show never reads this file: the information file is show.tvr; rename it show.tvr"},
        {"a stray file", [](const Package& p) { test::writeBytes(p.path("README.txt"), "notes"); },
         "README.txt: warning: the show never reads this file"},
    };
}

// The ground for the table test: if the unbroken package had findings, a row could pass without
// its break doing anything. The empty list rules out warnings too.
TEST(PackageCheck, aSoundPackageHasNoFindings)
{
    fakes::ScratchFolder scratch;
    Package package(scratch);
    package.makeSound();
    EXPECT_EQ(checkPackage(package.folder(), {kScreen, 2}), std::vector<Finding>());
}

TEST(PackageCheck, eachBrokenPackageGetsItsFinding)
{
    for (const BrokenPackage& broken : brokenPackages()) {
        fakes::ScratchFolder scratch;
        Package package(scratch);
        package.makeSound();
        broken.breakIt(package);
        const std::vector<Finding> findings = checkPackage(package.folder(), {kScreen, 2});
        const std::string printed = findingLines(package.folder(), findings);
        const std::string expected = package.folder() + "/" + broken.line;
        // The expected text has to begin a line, at the start of the output or right after a line
        // break, and may be shorter than that line. A match in the middle of another message does
        // not count.
        EXPECT_TRUE(printed.starts_with(expected) || printed.find("\n" + expected) != std::string::npos)
            << broken.what << ": expected\n  " << expected << "\nin\n" << printed;
        // A warning row therefore demands that the package has no error at all: a speed code of 7
        // must leave hasError false. For an error row, one error among the findings is enough.
        const bool error = std::string(broken.line).find(": error: ") != std::string::npos;
        EXPECT_EQ(hasError(findings), error) << broken.what << "\n" << printed;
    }
}

// Arranged to yield one error and one warning. Without show.2 the count stops at 1, and the tenth
// line is set to 1 to match; left at 3, it would add a second error.
TEST(PackageCheck, findingsAsJson)
{
    fakes::ScratchFolder scratch;
    Package package(scratch);
    package.makeSound();
    package.remove("show.2");
    package.info({"icon.png", "3", "1"});
    test::writeBytes(package.path("README.txt"), "notes");
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                           findingJson("shows/show", checkPackage(package.folder(), {kScreen, 1}))))
                                   .object();
    EXPECT_EQ(report.value("folder").toString(), "shows/show");
    EXPECT_EQ(report.value("errors").toInt(), 1);
    EXPECT_EQ(report.value("warnings").toInt(), 1);
    const QJsonArray findings = report.value("findings").toArray();
    ASSERT_EQ(findings.size(), 2);
    const QJsonObject gap = findings.at(0).toObject();
    EXPECT_EQ(gap.value("severity").toString(), "error");
    EXPECT_EQ(gap.value("kind").toString(), "picture-gap");
    EXPECT_EQ(gap.value("file").toString(), "show.2");
    EXPECT_EQ(gap.value("message").toString(), "missing: the show stops counting pictures here, so show.3 is never shown");
    // The gap comes ahead of the stray file, though README.txt would sort before show.2 by name.
    EXPECT_EQ(findings.at(1).toObject().value("kind").toString(), "not-read");
}

// A package's texts and names are the package author's: printed, none may
// set the terminal's title, clear its screen or break a line in two.
TEST(PackageCheck, controlCharactersOfNamesAndTextsNeverReachTheTerminal)
{
    fakes::ScratchFolder scratch;
    Package package(scratch);
    package.makeSound();
    test::writeBytes(package.path("show.tvr"), "\x1b]0;owned\a\x1b[2J\r\nMe\r\nUs\r\nweb\r\nmail\r\n1.0\r\n\r\nicon.png\r\n\x1b[5m\r\n3\r\n");
    test::writeBytes(package.path("two\nlines\x1b[2J"), "x");

    const std::string lines = findingLines(package.folder(), checkPackage(package.folder(), {kScreen, 1}));
    EXPECT_NE(lines.find("the speed code \"\\e[5m\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("/two\\nlines\\e[2J: warning: the show never reads this file\n"), std::string::npos) << lines;
    const PackageInfoText info = describePackage(package.folder());
    EXPECT_TRUE(info.text.starts_with("title:               \\e]0;owned\\a\\e[2J\n")) << info.text;
    for (const std::string& printed : {lines, info.text}) {
        const bool control = std::any_of(printed.begin(), printed.end(), [](char c) {
            // The cast matters where char is signed: a byte of 0x80 or more would be negative
            // there and be taken for a control character. The line feed is let through because it
            // ends the output's own lines.
            return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f;
        });
        EXPECT_FALSE(control) << printed;
    }
    EXPECT_EQ(describePackage(scratch.file("nowhere")).error, scratch.file("nowhere") + ": no such folder");
    EXPECT_EQ(describePackage(scratch.file("nowhere")).text, "");
}

// File names are bytes: a tool reading the JSON finds the file by them.
TEST(PackageCheck, namesThatAreNotUtf8ComeAsTheirBytesInJson)
{
    fakes::ScratchFolder scratch;
    Package package(scratch);
    package.makeSound();
    // In UTF-8 the byte 0xE9 opens a sequence of three, and the full stop after it cannot continue
    // one. The name is therefore not valid UTF-8, and a JSON string cannot carry it as it stands.
    const std::string latin1 = "caf\xe9.jpg";
    std::ofstream(package.path(latin1)) << "x";
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                           findingJson(package.folder(), checkPackage(package.folder(), {kScreen, 1}))))
                                   .object();
    const QJsonArray findings = report.value("findings").toArray();
    ASSERT_EQ(findings.size(), 1) << QJsonDocument(report).toJson().toStdString();
    const std::string bytes = QByteArray::fromBase64(findings.at(0).toObject().value("file_base64").toString().toLatin1()).toStdString();
    EXPECT_EQ(bytes, latin1);
    EXPECT_TRUE(std::filesystem::exists(package.folder() + "/" + bytes));
    // The base64 field goes with a name that needs it; the folder's path is ordinary text here and
    // gets none.
    EXPECT_FALSE(report.contains("folder_base64"));
}

TEST(PackageCheck, aFolderThatIsNoPackage)
{
    fakes::ScratchFolder scratch;
    const std::vector<Finding> missing = checkPackage(scratch.file("none"), {kScreen, 1});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].kind, "unreadable-folder");
    // at() throws on an empty list, so a lack of findings fails the test instead of reading past
    // the end.
    EXPECT_EQ(checkPackage("/", {kScreen, 1}).at(0).kind, "not-a-package");
}

}  // namespace
}  // namespace tavorine
