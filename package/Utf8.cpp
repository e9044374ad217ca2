/*
 * Checks, decodes and writes UTF-8. The rules for a well-formed sequence are in
 * utf8SequenceLength(); isValidUtf8() and codePointsOfUtf8() step through a text by the lengths it
 * returns and give up at the first 0. codePointAt() checks nothing itself and relies on a length
 * found that way.
 */
#include "package/Utf8.h"

namespace tavorine {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // ASCII is taken whole, as the mask below would cut 0x41 down to 0x01.
    if (length == 1)
        return lead;
    // The mask drops the length bits of the lead byte. For E2 82 AC it is 0x7F >> 3 = 0x0F, and
    // the code grows from 0x2 to 0x82 to 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

}  // namespace

// The second byte's range rules out overlong forms, surrogates and code
// points past U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at)
{
    // The byte is read before any length check, so at must lie inside the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so the two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        // ED A0 would start U+D800, the first surrogate, so after ED the second byte ends at 9F.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, and the reads below stay
    // inside the text.
    if (text.size() - at < length)
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::optional<std::u32string> codePointsOfUtf8(std::string_view bytes)
{
    std::u32string codes;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0)
            return std::nullopt;
        codes += codePointAt(bytes, at, length);
        at += length;
    }
    return codes;
}

// Picks the shortest form that holds the code, six bits to each byte after the first: 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace tavorine
