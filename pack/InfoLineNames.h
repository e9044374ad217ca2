#pragma once

#include "package/ShowInfo.h"

namespace tavorine {

// What each line of an information file holds, for messages.
inline constexpr const char* kInfoLineNames[ShowInfo::kUsedLines] = {
    "title",   "author", "company", "web address", "e-mail address",
    "version", "line 7", "icon",    "speed code",  "picture count",
};

}  // namespace tavorine
