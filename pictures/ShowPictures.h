#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "pictures/FileStamp.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

// The show's pictures, each kept as decoded while its file stays as it was,
// so that a show coming back to a picture does not decode it again:
//  - one that took long to decode, within kSlowBytes, for the whole show;
//    without that, one crafted file would take a second or more of every
//    cycle it is drawn in;
//  - any other within kRecentBytes, the one shown longest ago given up first
//    to make room;
//  - one that failed, without its picture, so that it is not tried again.
class ShowPictures {
public:
    using Clock = std::chrono::steady_clock;
    using Load = std::function<LoadedPicture(const QString& path, QSize screen)>;
    using Stamp = std::function<std::optional<FileStamp>(const QString& path)>;

    static constexpr Clock::duration kSlowDecode = std::chrono::seconds(1);
    static constexpr std::size_t kSlowBytes = 256 << 20;
    // About ten photos fitted to a 1920 x 1080 screen, or two to a 4K one.
    static constexpr std::size_t kRecentBytes = 64 << 20;

    explicit ShowPictures(Load load = loadPicture, std::function<Clock::time_point()> now = Clock::now,
                          Stamp stamp = fileStamp);

    LoadedPicture load(const QString& path, QSize screen);

private:
    using Key = std::pair<QString, std::pair<int, int>>;
    struct Kept {
        std::optional<FileStamp> stamp;
        LoadedPicture picture;
        // Slow to decode, or failed: never given up to make room.
        bool forTheShow = false;
        std::uint64_t lastShown = 0;
    };
    using Store = std::map<Key, Kept>;

    void keep(const Key& key, Kept kept);
    void forget(Store::iterator kept);
    // Gives up recent pictures, the one shown longest ago first, until the
    // given bytes fit beside the rest.
    void makeRoom(std::size_t bytes);
    static std::size_t bytesOf(const Kept& kept);

    Load load_;
    std::function<Clock::time_point()> now_;
    Stamp stamp_;
    Store kept_;
    std::size_t slowBytes_ = 0;
    std::size_t recentBytes_ = 0;
    std::uint64_t shows_ = 0;
};

}  // namespace tavorine
