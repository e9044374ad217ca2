#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>

#include "pictures/PictureLoader.h"

namespace tavorine {

// The show's pictures, loaded afresh at every cycle, except those that cost
// too much: a picture that failed is not tried again, and one that took
// long to decode is kept as decoded, within a memory budget. Without that,
// one crafted file would take a second or more of every cycle.
class ShowPictures {
public:
    using Clock = std::chrono::steady_clock;
    using Load = std::function<LoadedPicture(const QString& path, QSize screen)>;

    static constexpr Clock::duration kSlowDecode = std::chrono::seconds(1);
    static constexpr std::size_t kKeptBytes = 256 << 20;

    explicit ShowPictures(Load load = loadPicture, std::function<Clock::time_point()> now = Clock::now);

    LoadedPicture load(const QString& path, QSize screen);

private:
    using Key = std::pair<QString, std::pair<int, int>>;

    Load load_;
    std::function<Clock::time_point()> now_;
    std::map<Key, LoadedPicture> kept_;
    std::size_t keptBytes_ = 0;
};

}  // namespace tavorine
