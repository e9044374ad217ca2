#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorine {

// A show's information file <folder>/<show>/<show>.tvr: one field per line,
// 1 title, 2 author, 3 company, 4 web address, 5 e-mail address, 6 version,
// 7 unused, 8 icon file relative to the show folder, 9 speed code,
// 10 number of pictures.
class ShowInfo {
public:
    static constexpr int kUsedLines = 10;
    // Larger files are read only this far: the dialog reads them on its
    // interface thread.
    static constexpr std::size_t kReadLimit = 1 << 20;

    static std::string pathFor(const std::string& folder, const std::string& show);

    // The file's first lines, or nothing when it cannot be opened.
    static std::optional<ShowInfo> read(const std::string& path);

    // Lines end at CR LF, CR or LF; the text is UTF-8 when valid, else
    // Windows-1252. Lines are given back in UTF-8.
    static ShowInfo parse(std::string_view bytes);

    // Line number (from 1), when the file had that many.
    std::optional<std::string> line(int number) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace tavorine
