/*
 * Reads the first lines of a show's information file and hands them out by number. read loads a
 * bounded part of the file, firstLines splits the bytes, and decode turns them into the stored
 * text lines.
 */
#include "options/ShowInfo.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringDecoder>

#include "options/Windows1252.h"
#include "startup/ShowPaths.h"

namespace tavorine {

namespace {

QByteArrayList firstLines(const QByteArray& bytes, int count)
{
    QByteArrayList lines;
    qsizetype start = 0;
    // The bytes "a", CR, LF, LF, "b" give "a", an empty line and "b"; a line end closing the file
    // adds no further line.
    while (start < bytes.size() && lines.size() < count) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// One decision for the whole text, so that the lines of a file never mix
// two encodings. No line holds a line feed, which makes the join reversible.
QStringList decode(const QByteArrayList& lines)
{
    const QByteArray joined = lines.join('\n');
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(joined);
    if (utf8.hasError())
        text = decodeWindows1252(joined);
    // Splitting empty text would give one empty line, so a file without lines is answered
    // separately.
    return lines.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

QString ShowInfo::pathFor(const QString& folder, const QString& show)
{
    const std::string showDir = showFolder(folder.toStdString(), show.toStdString());
    return QString::fromStdString(showDir + kPathSeparator + show.toStdString() + ".tvr");
}

std::optional<ShowInfo> ShowInfo::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ShowInfo info;
    info.lines_ = decode(firstLines(file.read(kReadLimit), kUsedLines));
    return info;
}

std::optional<QString> ShowInfo::line(int number) const
{
    // A line the file lacks gives no value, which callers can tell from a line that is present but
    // empty.
    if (number < 1 || number > lines_.size())
        return std::nullopt;
    return lines_[number - 1];
}

}  // namespace tavorine
