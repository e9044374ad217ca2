#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tavorine {

// What tells the file at a path apart from the one there before: a file
// rewritten or put in its place has another size or another time.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedMs = 0;
    qint64 changedMs = 0;  // of its metadata: a rename in place changes it

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at path, links followed; none when there is
// no regular file there. Reads the file's metadata only: never blocks on a
// FIFO or a device.
std::optional<FileStamp> fileStamp(const QString& path);

}  // namespace tavorine
