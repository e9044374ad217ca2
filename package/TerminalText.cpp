/*
 * Rewrites text so that control characters and malformed bytes show as visible escapes. The text
 * is walked once from the front: ASCII is copied or escaped byte by byte, and from 0x80 up
 * utf8SequenceLength() decides whether a whole character or a single stray byte is taken.
 */
#include "package/TerminalText.h"

#include <cstdio>

#include "package/Utf8.h"

namespace tavorine {

namespace {

void appendEscape(std::string& text, const char* format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    text += escape;
}

void appendControl(std::string& text, unsigned char byte)
{
    switch (byte) {
    case '\a': text += "\\a"; return;
    case '\b': text += "\\b"; return;
    case '\t': text += "\\t"; return;
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case 0x1B: text += "\\e"; return;
    default: appendEscape(text, "\\x%02x", byte);
    }
}

}  // namespace

std::string terminalText(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F) {
            appendControl(safe, byte);
            ++at;
            continue;
        }
        if (byte < 0x80) {
            safe += text[at++];
            continue;
        }
        const std::size_t length = utf8SequenceLength(text, at);
        // Only one byte is passed over, so a good character right after a broken one is kept: the
        // bytes E2 41 give \xe2 and then A.
        if (length == 0) {
            appendEscape(safe, "\\x%02x", byte);
            ++at;
            continue;
        }
        // C1 controls: a terminal takes U+009B as the start of a command too.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0)
            appendEscape(safe, "\\u%04x", static_cast<unsigned char>(text[at + 1]) & 0xFFu);
        else
            safe.append(text, at, length);
        at += length;
    }
    return safe;
}

}  // namespace tavorine
