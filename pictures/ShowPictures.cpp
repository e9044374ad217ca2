#include "pictures/ShowPictures.h"

namespace tavorine {

ShowPictures::ShowPictures(Load load, std::function<Clock::time_point()> now)
    : load_(std::move(load)), now_(std::move(now))
{
}

LoadedPicture ShowPictures::load(const QString& path, QSize screen)
{
    const Key key{path, {screen.width(), screen.height()}};
    if (const auto found = kept_.find(key); found != kept_.end())
        return found->second;
    const Clock::time_point started = now_();
    LoadedPicture loaded = load_(path, screen);
    const bool slow = now_() - started >= kSlowDecode;
    const std::size_t bytes = static_cast<std::size_t>(loaded.image.sizeInBytes());
    if (loaded.image.isNull() || (slow && keptBytes_ + bytes <= kKeptBytes)) {
        keptBytes_ += bytes;
        kept_.emplace(key, loaded);
    }
    return loaded;
}

}  // namespace tavorine
