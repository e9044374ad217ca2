#pragma once

#include <string>
#include <string_view>

namespace tavorine {

// What a source file is, told from its first bytes (kSniffBytes of them)
// and, where those say nothing, its suffix.
struct SourceKind {
    enum class Kind {
        Picture,  // or meant as one: it is decoded, and named when it does not decode
        Tune,
        Other,  // sidecars, videos, camera raw files, text: left out
    };
    Kind kind = Kind::Other;
    // The picture format the bytes show ("jpeg", "heif", "webp", ...);
    // empty when only the suffix says picture.
    std::string format;
};

inline constexpr std::size_t kSniffBytes = 32;

SourceKind sniffSource(std::string_view firstBytes, std::string_view fileName);

// For a picture of this format that no reader here reads: what would read
// it ("qt6-image-formats-plugins reads WebP pictures"); empty when nothing
// is to be said.
std::string readerAdvice(const std::string& format);

}  // namespace tavorine
