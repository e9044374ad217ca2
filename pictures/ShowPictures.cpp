/*
 * Answers from the store when the same path and screen size were decoded before and the file's
 * stamp is unchanged; otherwise decodes and files the result under one of two byte budgets.
 * slowBytes_ and recentBytes_ must match the kept images, so entries come and go only through keep
 * and forget.
 */
#include "pictures/ShowPictures.h"

#include <algorithm>

namespace tavorine {

ShowPictures::ShowPictures(Load load, std::function<Clock::time_point()> now, Stamp stamp)
    : load_(std::move(load)), now_(std::move(now)), stamp_(std::move(stamp))
{
}

LoadedPicture ShowPictures::load(const QString& path, QSize screen)
{
    const Key key{path, {screen.width(), screen.height()}};
    // Read before the file is: a file changed in between is decoded again
    // next time, never shown stale.
    std::optional<FileStamp> stamp = stamp_(path);
    if (const auto found = kept_.find(key); found != kept_.end()) {
        // Two absent stamps are equal as well, so a result for a file without a stamp is reused
        // until it gets one.
        if (found->second.stamp == stamp) {
            found->second.lastShown = ++shows_;
            return found->second.picture;
        }
        forget(found);
    }
    const Clock::time_point started = now_();
    LoadedPicture loaded = load_(path, screen);
    const bool forTheShow = loaded.image.isNull() || now_() - started >= kSlowDecode;
    keep(key, {std::move(stamp), loaded, forTheShow, ++shows_});
    return loaded;
}

std::size_t ShowPictures::bytesOf(const Kept& kept)
{
    return static_cast<std::size_t>(kept.picture.image.sizeInBytes());
}

void ShowPictures::keep(const Key& key, Kept kept)
{
    const std::size_t bytes = bytesOf(kept);
    if (kept.forTheShow) {
        // A failure has no bytes and always fits; a slow picture beyond the budget is still shown,
        // but decoded anew each time.
        if (slowBytes_ + bytes > kSlowBytes)
            return;
        slowBytes_ += bytes;
    } else {
        if (bytes > kRecentBytes)
            return;
        makeRoom(bytes);
        recentBytes_ += bytes;
    }
    kept_.emplace(key, std::move(kept));
}

void ShowPictures::forget(Store::iterator kept)
{
    (kept->second.forTheShow ? slowBytes_ : recentBytes_) -= bytesOf(kept->second);
    kept_.erase(kept);
}

void ShowPictures::makeRoom(std::size_t bytes)
{
    // Ends because keep has turned away anything over kRecentBytes: with no recent picture left
    // the bytes fit, so each pass finds an oldest one.
    while (recentBytes_ + bytes > kRecentBytes) {
        auto oldest = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (!it->second.forTheShow && (oldest == kept_.end() || it->second.lastShown < oldest->second.lastShown))
                oldest = it;
        forget(oldest);
    }
}

}  // namespace tavorine
