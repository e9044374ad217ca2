/*
 * Checks IniFile from two sides: that its reading and writing agree with what QSettings does to
 * the same values, and that withValues changes a text only at the values asked for. The first test
 * has QSettings write a real file, reads it through IniFile::read, and then expects
 * IniFile::withValues to make the same bytes out of an empty text. The later tests work on strings
 * alone, mostly as tables of named cases with their texts written out in full. Each call is given
 * kSection, so keys in other sections of these texts must be neither found nor changed.
 */
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "desktop/IniFile.h"

namespace tavorine {
namespace {

// Both the QSettings group and the IniFile section; the comparison byte for byte needs them to be
// the same.
constexpr const char* kSection = "Configuration";

// Texts that QSettings escapes, quotes or marks in some way.
const std::string kAwkwardValues[] = {
    "",          " leading and trailing blanks ", "a, b, c",       "C:\\tvr\\shows\\", "key=value",
    "\"quoted\"", "'single'",                     "semi;colon # hash", "@Variant(",     "@@twice",
    "Grüße – 写真", "line\nbreak\r\ttab",          "\x01" "1f",      std::string("nul\0" "7", 5), "/home/user/My Shows",
};

// The file QSettings makes of these values, one key each.
std::string writtenByQt(const std::vector<std::pair<std::string, std::string>>& values)
{
    // The folder is deleted with its file on return, which is why the text is handed back and not
    // the path.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qt.ini"));
    {
        // QSettings may hold its changes back until it is destroyed, so the inner scope has to end
        // before the file is opened below.
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QLatin1String(kSection));
        for (const auto& [key, value] : values)
            settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    }
    QFile file(path);
    // ASSERT_TRUE works only in a function returning void; here a failed open is recorded and an
    // empty text returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// Each key is built from the number of values stored so far: the first gets "ka" at size 0, the
// fifteenth "ko" at size 14. The keys thus come in sorted order, which the comparison with the
// QSettings text relies on. More than 26 values would run past "kz".
std::vector<std::pair<std::string, std::string>> numberedValues()
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& value : kAwkwardValues)
        values.emplace_back("k" + std::string(1, char('a' + values.size())), value);
    return values;
}

// Settings files written before, by QSettings, read as they were written;
// what is written now reads the same to QSettings.
TEST(IniFile, ReadsAndWritesValuesAsQSettingsDoes)
{
    const auto values = numberedValues();
    const std::string qtText = writtenByQt(values);
    const IniFile::Values read = IniFile::read(qtText, kSection);
    for (const auto& [key, value] : values) {
        // Ends the test on a missing key, as at() in the next check would throw.
        ASSERT_TRUE(read.count(key)) << key;
        EXPECT_EQ(read.at(key), value) << key;
    }

    // An empty text stands for a file that does not exist yet, so the section heading has to be
    // written too.
    const std::optional<std::string> ours = IniFile::withValues("", kSection, values);
    ASSERT_TRUE(ours);
    // QSettings sorts its keys; these are named in order.
    EXPECT_EQ(*ours, qtText);
}

// TVRdir and SSname are in the section and change in place. TVRsound and TVRcombo are not, so they
// are added after its last key, ahead of the blank line before [Other]. The added lines must end
// in "\r\n" like the rest, and "Alps, 2024" needs quotes because a bare comma makes a list to
// QSettings.
TEST(IniFile, ChangesOnlyTheValuesOfAHandEditedFile)
{
    const std::string before =
        "; my settings\r\n"
        "[Mine]\r\n"
        "list=a,b,c\r\n"
        "\r\n"
        "[Configuration]\r\n"
        "# kept as it is\r\n"
        "TVRdir = /old/shows   ; where they live\r\n"
        "my key=with blank\r\n"
        "SSname=old\r\n"
        "\r\n"
        "[Other]\r\n"
        "SSname=not this one\r\n";
    const std::optional<std::string> after = IniFile::withValues(
        before, kSection, {{"TVRdir", "/new shows"}, {"SSname", "Alps, 2024"}, {"TVRsound", "0"}, {"TVRcombo", "3"}});
    ASSERT_TRUE(after);
    EXPECT_EQ(*after,
              "; my settings\r\n"
              "[Mine]\r\n"
              "list=a,b,c\r\n"
              "\r\n"
              "[Configuration]\r\n"
              "# kept as it is\r\n"
              "TVRdir = /new shows   ; where they live\r\n"
              "my key=with blank\r\n"
              "SSname=\"Alps, 2024\"\r\n"
              "TVRsound=0\r\n"
              "TVRcombo=3\r\n"
              "\r\n"
              "[Other]\r\n"
              "SSname=not this one\r\n");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct EditCase {
    const char* name;
    const char* before;
    IniFile::Changes changes;
    const char* after;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// EditCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const EditCase& value, std::ostream* out)
{
    *out << value.name;
}

class IniFileEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniFileEdit, LeavesEveryOtherByteAsItWas)
{
    const std::optional<std::string> after = IniFile::withValues(GetParam().before, kSection, GetParam().changes);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, GetParam().after);
}

// Blanks around a value belong to the line, not to the value. "TVRsound= ;c" set to 0 becomes
// "TVRsound= 0;c", and "SSname = old " set to nothing keeps the blank on either side of "old", so
// two remain. Added lines take the line end the text already uses, with "\n" for an empty text. A
// last line without an end gets one first, or the new key would run into it.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileEdit,
    ::testing::Values(
        EditCase{"NoFile", "", {{"TVRdir", "/s"}, {"SSname", "a"}}, "[Configuration]\nTVRdir=/s\nSSname=a\n"},
        EditCase{"NoSection", "[Mine]\nx=1", {{"SSname", "a"}}, "[Mine]\nx=1\n[Configuration]\nSSname=a\n"},
        EditCase{"EmptySection", "[Configuration]\n[Mine]\nx=1\n", {{"SSname", "a"}},
                 "[Configuration]\nSSname=a\n[Mine]\nx=1\n"},
        EditCase{"LastLineWithoutLineEnd", "[Configuration]\r\nSSname=old", {{"TVRsound", "1"}},
                 "[Configuration]\r\nSSname=old\r\nTVRsound=1\r\n"},
        EditCase{"CarriageReturnsAlone", "[Configuration]\rSSname=old\r", {{"SSname", "new"}, {"TVRcombo", "0"}},
                 "[Configuration]\rSSname=new\rTVRcombo=0\r"},
        EditCase{"EmptyValue", "[Configuration]\nSSname=\nTVRsound= ;c\n", {{"SSname", "a"}, {"TVRsound", "0"}},
                 "[Configuration]\nSSname=a\nTVRsound= 0;c\n"},
        EditCase{"ToEmptyValue", "[Configuration]\nSSname = old \n", {{"SSname", ""}},
                 "[Configuration]\nSSname =  \n"},
        EditCase{"KeyGivenTwiceTheLastCounts", "[Configuration]\nSSname=a\n[Configuration]\nSSname=b\n",
                 {{"SSname", "c"}}, "[Configuration]\nSSname=a\n[Configuration]\nSSname=c\n"},
        EditCase{"KeySpelledEscaped", "[Configuration]\nSS%6Eame=old\n", {{"SSname", "new"}},
                 "[Configuration]\nSS%6Eame=new\n"},
        EditCase{"SectionSpelledLoosely", "[ Configuration ]\nSSname=old\n", {{"SSname", "new"}},
                 "[ Configuration ]\nSSname=new\n"},
        EditCase{"ValueOverTwoLines", "[Configuration]\nSSname=\"one\ntwo\"\nTVRsound=1\n", {{"SSname", "x"}},
                 "[Configuration]\nSSname=x\nTVRsound=1\n"},
        EditCase{"ValueGoingOnAfterABackslash", "[Configuration]\nSSname=one\\\ntwo\nTVRsound=1\n",
                 {{"SSname", "x"}}, "[Configuration]\nSSname=x\nTVRsound=1\n"},
        EditCase{"BrokenSectionHeadingOfTheSameName", "[Configuration\nSSname=old\n", {{"SSname", "new"}},
                 "[Configuration\nSSname=new\n"},
        EditCase{"LeadingAt", "[Configuration]\nSSname=x\n", {{"SSname", "@home"}},
                 "[Configuration]\nSSname=@@home\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* text;
    // The value of SSname, or nothing when it is not in the section.
    std::optional<std::string> value;
};

void PrintTo(const ReadCase& value, std::ostream* out)
{
    *out << value.name;
}

class IniFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniFileRead, FindsTheValueAsQSettingsWould)
{
    const IniFile::Values values = IniFile::read(GetParam().text, kSection);
    const auto found = values.find("SSname");
    // Presence is compared first and ends the test on a mismatch, so found can be dereferenced
    // below whenever a value is expected.
    ASSERT_EQ(found != values.end(), GetParam().value.has_value());
    if (GetParam().value) {
        EXPECT_EQ(found->second, *GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniFileRead,
    ::testing::Values(ReadCase{"Plain", "[Configuration]\nSSname=a\n", "a"},
                      ReadCase{"CommaIsPartOfTheText", "[Configuration]\nSSname=a, b,c\n", "a, b,c"},
                      ReadCase{"Quoted", "[Configuration]\nSSname = \" a;b \" \n", " a;b "},
                      ReadCase{"Escapes", "[Configuration]\nSSname=\\x41\\102\\t\\\"\\\\\\q\n", "AB\t\"\\"},
                      ReadCase{"CommentAfterTheValue", "[Configuration]\nSSname=a ; not this\n", "a"},
                      ReadCase{"CommentLine", "[Configuration]\n;SSname=a\n", std::nullopt},
                      ReadCase{"OtherSection", "[Mine]\nSSname=a\n", std::nullopt},
                      ReadCase{"BeforeAnySection", "SSname=a\n[Configuration]\n", std::nullopt},
                      ReadCase{"SectionOfOtherCase", "[configuration]\nSSname=a\n", std::nullopt},
                      ReadCase{"MarkedAt", "[Configuration]\nSSname=@@a\n", "@a"},
                      ReadCase{"ByteArray", "[Configuration]\nSSname=@ByteArray(b)\n", "b"},
                      ReadCase{"Garbage", "\x01\x02garbage\n[Configuration\nnonsense\n[Configuration]\nSSname=d\n", "d"},
                      ReadCase{"LastOfTwo", "[Configuration]\nSSname=a\nSSname=b\n", "b"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line added after an open quote would be read as part of the quote.
TEST(IniFile, RefusesToAddToAFileThatEndsInsideAQuote)
{
    EXPECT_FALSE(IniFile::withValues("[Configuration]\nSSname=\"open", kSection, {{"TVRdir", "/s"}}));
    // Changing SSname replaces the open quote itself, so nothing has to be added after it and the
    // same text is accepted.
    EXPECT_TRUE(IniFile::withValues("[Configuration]\nSSname=\"open", kSection, {{"SSname", "shut"}}));
}

}  // namespace
}  // namespace tavorine
