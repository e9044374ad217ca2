#pragma once

namespace tavorine {

// 1440 twips to the inch at 96 logical dots per inch.
inline constexpr double kTwipsPerPixel = 15;

}  // namespace tavorine
