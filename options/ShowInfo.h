#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavorine {

// A show's information file <folder>/<show>/<show>.tvr: one field per line,
// 1 title, 2 author, 3 company, 4 web address, 5 e-mail address, 6 version,
// 7 unused, 8 icon file relative to the show folder, 9 speed code,
// 10 number of pictures.
class ShowInfo {
public:
    static constexpr int kUsedLines = 10;
    // Larger files are read only this far: the panel updates on the
    // interface thread.
    static constexpr qint64 kReadLimit = 1 << 20;

    static QString pathFor(const QString& folder, const QString& show);

    // The file's first lines, or nothing when it cannot be opened. Lines end
    // at CR LF, CR or LF; the text is UTF-8 when valid, else Windows-1252.
    static std::optional<ShowInfo> read(const QString& path);

    // Line number (from 1), when the file had that many.
    std::optional<QString> line(int number) const;

private:
    QStringList lines_;
};

}  // namespace tavorine
