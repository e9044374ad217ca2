/*
 * Checks the verse's layout and title without fixing its words.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "about/Verse.h"

namespace tavorine {
namespace {

QStringList verseLines()
{
    // split keeps empty parts, so the blank lines between stanzas are counted.
    return QString::fromStdString(Verse::text()).split(QLatin1Char('\r'));
}

TEST(Verse, IsElevenLinesInThreeStanzasAndACoupletPartedByLoneCarriageReturns)
{
    const std::string text = Verse::text();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // A carriage return at the end would add an empty fifteenth part.
    EXPECT_NE(text.back(), '\r');

    const QStringList lines = verseLines();
    ASSERT_EQ(lines.size(), 14);
    for (int index = 0; index < lines.size(); ++index) {
        // Indexes 0-2, 4-6 and 8-10 are the stanzas, 12-13 the couplet.
        const bool gap = index == 3 || index == 7 || index == 11;
        EXPECT_EQ(lines[index].isEmpty(), gap) << "line " << index + 1;
    }
}

TEST(Verse, HasATitleOfItsOwn)
{
    EXPECT_STRNE(Verse::title(), "");
    EXPECT_STRNE(Verse::title(), "Tavorine");
}

}  // namespace
}  // namespace tavorine
