/*
 * Reads and edits INI text by byte offsets, without building a model of the file. A line reader
 * finds each line's end and its '=', and a section scan built on it hands each key and the range
 * of its value to a callback. Reading decodes those ranges; changing remembers them, splices
 * encoded values into the original text and adds a line for each key not found. The changed text
 * is then read again, and is returned only if every requested value comes back as asked.
 */
#include "desktop/IniFile.h"

#include <algorithm>
#include <cstdint>

namespace tavorine {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isSpace(char c)
{
    return isBlank(c) || isLineEnd(c) || c == '\f' || c == '\v';
}

// A digit too large for the base counts as no digit, so '8' gives -1 in base 8 and 8 in base 16.
int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Callers pass at most 16 bits, so three bytes are enough. Half of a surrogate pair has no UTF-8
// form and becomes U+FFFD. As an example, 0xE9 becomes the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code >= 0xD800 && code <= 0xDFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// One line as QSettings reads it: blanks and empty lines before it skipped,
// a quote or an escaped line end carrying it on to the next, a ';' outside
// quotes starting a comment that runs to the end of the line.
struct Line {
    // The first byte that is not white space, or the size of the text when nothing else is left.
    std::size_t start = 0;
    // Where its content ends: at a line end, a comment or the end of the text.
    std::size_t end = 0;
    // Its first '=' outside quotes.
    std::size_t equals = kNone;
    // Past its comment and its line end.
    std::size_t next = 0;
    // It ends in a line end, not at the end of the text.
    bool terminated = false;
};

// For "a=1;x\r\nb" read from 0, the content ends at 3, before the comment, '=' is at 1 and the
// next line starts at 7.
Line readLine(std::string_view text, std::size_t from)
{
    Line line;
    std::size_t i = from;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    line.start = i;
    bool inQuotes = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((isLineEnd(c) || c == ';') && !inQuotes)
            break;
        if (c == '=' && !inQuotes && line.equals == kNone) {
            line.equals = i;
        } else if (c == '"') {
            // An escaped character is stepped over here, so \" does not open or close a quote. An
            // escaped \r\n is stepped over as a pair, or its second half would end the line.
            inQuotes = !inQuotes;
        } else if (c == '\\' && i + 1 < text.size()) {
            const char escaped = text[++i];
            if (isLineEnd(escaped) && i + 1 < text.size() && isLineEnd(text[i + 1]) && text[i + 1] != escaped)
                ++i;
        }
    }
    line.end = i;
    // Quotes and backslashes have no meaning within a comment, so it ends at the first line end
    // whatever it holds.
    while (i < text.size() && !isLineEnd(text[i]))
        ++i;
    if (i < text.size()) {
        line.terminated = true;
        if (text[i++] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    line.next = i;
    return line;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded, whatever the locale; names of different lengths are never
    // equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

// "\" stands for "/", "%XX" and "%UXXXX" for the character of that number.
std::string unescapedName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (c == '\\') {
            out += '/';
            ++i;
            continue;
        }
        // "%20" takes two digits and "%U00E9" four. If the digits are too few or not hexadecimal,
        // the '%' is copied as it stands and reading goes on at the character after it.
        const std::size_t first = i + 1 < name.size() && name[i + 1] == 'U' ? i + 2 : i + 1;
        const std::size_t digits = first == i + 2 ? 4 : 2;
        std::uint32_t code = 0;
        bool number = c == '%' && first + digits <= name.size();
        for (std::size_t d = first; number && d < first + digits; ++d) {
            const int digit = digitValue(name[d], 16);
            number = digit >= 0;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        if (!number) {
            out += c;
            ++i;
            continue;
        }
        appendUtf8(out, code);
        i = first + digits;
    }
    return out;
}

// The reverse of unescapedName: "a b/c" becomes "a%20b\c". A real backslash or '%' is written as a
// number, so it cannot be taken for an escape. Bytes from 0x80 up pass unchanged, which keeps
// UTF-8 names whole.
std::string escapedName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                   || c == '.' || byte >= 0x80) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte / 16];
            out += kHex[byte % 16];
        }
    }
    return out;
}

// The section a line opens; nothing when it opens none.
std::optional<std::string> sectionOpened(std::string_view content)
{
    if (content.empty() || content.front() != '[')
        return std::nullopt;
    // Without a closing bracket the rest of the line is the name. "[General]", in whatever case,
    // opens the section with the empty name; "[%General]" opens one really called "General".
    const std::size_t close = content.find(']');
    const std::string_view name = trimmed(content.substr(1, close == kNone ? kNone : close - 1));
    if (sameIgnoringCase(name, "general"))
        return std::string();
    if (sameIgnoringCase(name, "%general"))
        return std::string(name.substr(1));
    return unescapedName(name);
}

char escapedCharacter(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return c;
    default: return 0;
    }
}

// A value's text as written, blanks around it left out: quotes taken away,
// escapes read, commas kept.
std::string unescapedValue(std::string_view value)
{
    std::string out;
    bool inQuotes = false;
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i++];
        if (c == '"') {
            inQuotes = !inQuotes;
            // Blanks after a closing quote are dropped while those inside quotes stay, so "a" b
            // reads as ab.
            if (!inQuotes)
                while (i < value.size() && isBlank(value[i]))
                    ++i;
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i == value.size())
            break;
        const char escape = value[i++];
        // Zero means that the letter is no simple escape; a NUL itself is written \0 and is read
        // as an octal number below.
        if (const char meant = escapedCharacter(escape)) {
            out += meant;
            continue;
        }
        const int base = escape == 'x' ? 16 : digitValue(escape, 8) >= 0 ? 8 : 0;
        if (base == 0) {
            // An escaped line end joins two lines; any other escape is dropped.
            if (isLineEnd(escape) && i < value.size() && isLineEnd(value[i]) && value[i] != escape)
                ++i;
            continue;
        }
        // The first octal digit has already been taken as the escape letter, so it is given back
        // to be counted: \101 reads as 65, an 'A'.
        if (base == 8)
            --i;
        const std::size_t digits = i;
        // The number runs on for as long as digits follow and keeps its low 16 bits, so \x12345
        // gives 0x2345. An \x without digits adds nothing.
        std::uint16_t code = 0;
        for (; i < value.size() && digitValue(value[i], base) >= 0; ++i)
            code = static_cast<std::uint16_t>(code * base + digitValue(value[i], base));
        if (i > digits)
            appendUtf8(out, code);
    }
    return out;
}

// QSettings marks a text that begins with "@" by another "@"; other "@"
// forms hold values of other types, of which only byte arrays and texts
// read as text.
std::string storedText(std::string value)
{
    // The length test keeps the subtraction below from going under zero: "@String(ab)" has 11
    // characters, 8 of them the opening, which leaves 2 after the bracket is taken off.
    const auto wrapped = [&value](std::string_view opening) {
        return value.size() > opening.size() && value.compare(0, opening.size(), opening) == 0
               && value.back() == ')';
    };
    // This undoes the marking done in escapedValue: "@@home" is the text "@home". It comes first,
    // so that a text that merely looks like a wrapped form, stored as "@@String(x)", is not
    // unwrapped.
    if (value.rfind("@@", 0) == 0)
        return value.substr(1);
    if (value == "@Invalid()")
        return std::string();
    for (const std::string_view opening : {std::string_view("@ByteArray("), std::string_view("@String(")})
        if (wrapped(opening))
            return value.substr(opening.size(), value.size() - opening.size() - 1);
    return value;
}

const char* namedEscape(char c)
{
    switch (c) {
    case '\0': return "\\0";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

void appendNumber(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    if (byte >= 16)
        out += kHex[byte / 16];
    out += kHex[byte % 16];
}

// As QSettings writes a text, so that older readers of the file read it too.
std::string escapedValue(const std::string& value)
{
    // The marks go on before the escaping, the opposite of the order in which reading takes them
    // off.
    std::string text = value;
    if (value.find('\0') != std::string::npos)
        text = "@String(" + value + ')';
    else if (value.rfind('@', 0) == 0)
        text = '@' + value;
    std::string out;
    bool quoted = false;
    // After a number, a hex digit would read as part of it.
    bool digitAfterNumber = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        quoted = quoted || c == ';' || c == ',' || c == '=';
        // Byte 1 followed by 'a' is written \x1\x61, because \x1a would read back as the single
        // byte 26. The flag stays set, so a run of hex digits is numbered up to the first other
        // character.
        if (digitAfterNumber && digitValue(c, 16) >= 0) {
            appendNumber(out, byte);
        } else if (const char* named = namedEscape(c)) {
            out += named;
            digitAfterNumber = c == '\0';
        } else if (byte < 0x20) {
            appendNumber(out, byte);
            digitAfterNumber = true;
        } else {
            out += c;
            digitAfterNumber = false;
        }
    }
    // Unquoted, a ';' would start a comment, a ',' would make QSettings read a list, and spaces at
    // either end would be trimmed. Tabs need no such care, since they are already written as \t.
    if (quoted || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        return '"' + out + '"';
    return out;
}

// Where a new key line goes: after the last key line of the section's last
// appearance, or after its heading when it has none.
struct Insertion {
    // Stays false when the section has no heading in the text. When atLineStart is false, the text
    // ends at this place without a line end, and one has to be put in first.
    bool found = false;
    std::size_t at = 0;
    bool atLineStart = false;
};

// Calls entry(key, valueStart, valueEnd) for each key line of the section, in
// the text's order, the value's bytes given without the blanks around them.
template <typename OnEntry>
Insertion scanSection(std::string_view text, std::string_view section, OnEntry&& entry)
{
    Insertion insertion;
    bool inSection = false;
    std::string unescaped;
    for (std::size_t position = 0;;) {
        const Line line = readLine(text, position);
        // Only white space was left, so the text is done.
        if (line.start >= text.size())
            break;
        position = line.next;
        const std::string_view content = text.substr(line.start, line.end - line.start);
        // A section may appear several times: the keys of every appearance are reported, while
        // each heading that matches moves the insertion place on to itself. Other headings leave
        // the place alone.
        if (const auto opened = sectionOpened(content)) {
            inSection = *opened == section;
            if (inSection)
                insertion = {true, line.next, line.terminated};
            continue;
        }
        // Comment lines end up here too, since their content is empty and has no '='.
        if (!inSection || line.equals == kNone)
            continue;
        std::size_t keyEnd = line.equals;
        while (keyEnd > line.start && isBlank(text[keyEnd - 1]))
            --keyEnd;
        std::size_t valueStart = line.equals + 1;
        while (valueStart < line.end && isBlank(text[valueStart]))
            ++valueStart;
        std::size_t valueEnd = line.end;
        while (valueEnd > valueStart && isBlank(text[valueEnd - 1]))
            --valueEnd;
        // Most keys are spelled as they are: only escapes need a copy.
        std::string_view key = text.substr(line.start, keyEnd - line.start);
        // The key handed on may point into this buffer, which the next escaped key overwrites, so
        // a callback has to copy a key it keeps.
        if (key.find_first_of("%\\") != kNone) {
            unescaped = unescapedName(key);
            key = unescaped;
        }
        entry(key, valueStart, valueEnd);
        insertion = {true, line.next, line.terminated};
    }
    return insertion;
}

// The file's own line end: the first one in it.
std::string lineEndOf(std::string_view text)
{
    const std::size_t first = text.find_first_of("\r\n");
    if (first == kNone || text[first] == '\n')
        return "\n";
    return first + 1 < text.size() && text[first + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

IniFile::Values IniFile::read(std::string_view text, std::string_view section, const Keys* only)
{
    Values values;
    // Keys that are not wanted are passed over before their values are decoded. Assigning, not
    // inserting, lets the last of several equal keys win.
    scanSection(text, section, [&](std::string_view key, std::size_t valueStart, std::size_t valueEnd) {
        if (!only || only->count(key))
            values[std::string(key)] = storedText(unescapedValue(text.substr(valueStart, valueEnd - valueStart)));
    });
    return values;
}

std::optional<std::string> IniFile::withValues(std::string_view text, std::string_view section,
                                               const Changes& changes)
{
    Keys changed;
    for (const auto& change : changes)
        changed.insert(change.first);
    // Offsets into the original text. With a key given twice the later range replaces the earlier,
    // because that is the one a reader takes.
    std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> lastOf;
    const Insertion insertion =
        scanSection(text, section, [&](std::string_view key, std::size_t valueStart, std::size_t valueEnd) {
            if (changed.count(key))
                lastOf[std::string(key)] = {valueStart, valueEnd};
        });

    // Bytes from start up to end give way to the text; equal offsets make it a plain insertion.
    struct Edit {
        std::size_t start;
        std::size_t end;
        std::string text;
    };
    std::vector<Edit> edits;
    const std::string lineEnd = lineEndOf(text);
    std::string added;
    for (const auto& [key, value] : changes) {
        const auto found = lastOf.find(key);
        if (found != lastOf.end())
            edits.push_back({found->second.first, found->second.second, escapedValue(value)});
        else
            added += escapedName(key) + '=' + escapedValue(value) + lineEnd;
    }
    if (!added.empty()) {
        // Setting b to 2 in "[s]\na=1" gives "[s]\na=1\nb=2\n": the last line had no end, so one
        // goes in front. A section not found is appended at the end of the text under a new
        // heading.
        const std::size_t at = insertion.found ? insertion.at : text.size();
        const bool atLineStart = insertion.found ? insertion.atLineStart : text.empty() || isLineEnd(text.back());
        if (!insertion.found)
            added = '[' + escapedName(section) + ']' + lineEnd + added;
        edits.push_back({at, at, atLineStart ? added : lineEnd + added});
    }
    // All offsets refer to the unchanged text, so the edits are applied in one pass from front to
    // back, copying the bytes between them.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

    std::string result;
    result.reserve(text.size() + added.size() + 64);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        result.append(text.substr(copied, edit.start - copied));
        result += edit.text;
        copied = edit.end;
    }
    result.append(text.substr(copied));

    // A quote left open in the text swallows whatever is added after it: with a="1 as the last
    // line, a new b=2 becomes part of a's value. The key is then missing here, and the caller gets
    // nothing instead of a damaged file.
    const Values reread = read(result, section, &changed);
    for (const auto& [key, value] : changes) {
        const auto found = reread.find(key);
        if (found == reread.end() || found->second != value)
            return std::nullopt;
    }
    return result;
}

}  // namespace tavorine
