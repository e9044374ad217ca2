/*
 * Checks how a typed folder is turned into the path that is used. expandHome replaces a leading
 * tilde and leaves the rest of the text alone, while absoluteFolder also resolves the result
 * against the current folder and cleans it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "options/HomeFolder.h"

namespace tavorine::test {
namespace {

TEST(HomeFolder, OnlyALeadingTildeAloneOrBeforeASeparatorIsTheHomeFolder)
{
    // Asked for at run time, so the table holds for whichever user runs the tests.
    const QString home = QDir::homePath();
    // Trailing and doubled separators survive the expansion: "~//shows" becomes the home folder
    // followed by "//shows". A space before the tilde prevents it. QString compares null and empty
    // as equal, so QString() stands for either.
    const struct {
        const char* typed;
        QString expected;
    } cases[] = {
        {"~", home},
        {"~/", home + QStringLiteral("/")},
        {"~/shows", home + QStringLiteral("/shows")},
        {"~/shows/", home + QStringLiteral("/shows/")},
        {"~//shows", home + QStringLiteral("//shows")},
        {"~shows", QStringLiteral("~shows")},
        {"~user/shows", QStringLiteral("~user/shows")},
        {"/srv/~/shows", QStringLiteral("/srv/~/shows")},
        {" ~/shows", QStringLiteral(" ~/shows")},
        {"", QString()},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(expandHome(QLatin1String(entry.typed)), entry.expected) << entry.typed;
}

TEST(HomeFolder, AFolderIsStoredAbsoluteAndClean)
{
    const QString home = QDir::homePath();
    const QString current = QDir::currentPath();
    // Cleaning resolves ".." and drops the last separator, so "./shows/../more/" becomes "more"
    // under the current folder. The root keeps its separator, and a trailing space stays because
    // it is part of the name.
    const struct {
        const char* typed;
        QString expected;
    } cases[] = {
        {"shows", current + QStringLiteral("/shows")},
        {"./shows/../more/", current + QStringLiteral("/more")},
        {"~/shows/", home + QStringLiteral("/shows")},
        {"/srv//shows/", QStringLiteral("/srv/shows")},
        {"/typed/only ", QStringLiteral("/typed/only ")},
        {"/", QStringLiteral("/")},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(absoluteFolder(QLatin1String(entry.typed)), entry.expected) << entry.typed;
}

}  // namespace
}  // namespace tavorine::test
