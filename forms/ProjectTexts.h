#pragma once

namespace tavorine::texts {

// The byline above the product name, in the About box and the options dialog.
inline constexpr const char* kMaker = "The Tavorine Project's";
inline constexpr const char* kProduct = "Tavorine";
inline constexpr const char* kAuthor = "The Tavorine developers";
inline constexpr const char* kContactAddress = "tvr@example.org";
inline constexpr const char* kWebAddress = "www.tavorine.example.org";
inline constexpr const char* kThanksAddress = "friends@example.org";
inline constexpr const char* kNoticeOfRights = "Copyright \u00a9 2026\nThe Tavorine Project";
inline constexpr const char* kPromotion =
    "Make your own screen saver shows for free: visit www.tavorine.example.org";

}  // namespace tavorine::texts
