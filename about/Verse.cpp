/*
 * Holds the verse as an array of lines and joins them into one string, with a blank line after
 * each full stanza.
 */
#include "about/Verse.h"

namespace tavorine {

namespace {

constexpr const char* kLines[] = {
    "When the desk falls still and the screen goes black,",
    "a picture slides in from the edge of the night,",
    "holds for a heartbeat, then slips back.",
    "Another unrolls from a corner of dark,",
    "lays out its meadows, its harbour, its sky,",
    "then folds itself down to a spark.",
    "They come without knocking and leave without sound,",
    "small windows that open on somewhere else",
    "and close as the dark comes round.",
    "Stir the mouse and the gallery sleeps;",
    "the dark keeps the pictures it keeps.",
};

// The verse falls into three stanzas of three lines and a closing couplet.
constexpr int kStanzaLength = 3;
constexpr char kLineEnd = '\r';

}  // namespace

const char* Verse::title()
{
    return "Pictures in the Dark";
}

std::string Verse::text()
{
    std::string text;
    int number = 0;
    for (const char* line : kLines) {
        if (number > 0)
            text += kLineEnd;
        if (number > 0 && number % kStanzaLength == 0)
            text += kLineEnd;
        text += line;
        ++number;
    }
    return text;
}

}  // namespace tavorine
