#pragma once

namespace tavorine {

// The watcher's own section of the settings file, beside [Configuration]:
//   [Idle]
//   After=5m
constexpr const char* kIdleSection = "Idle";
constexpr const char* kIdleAfterKey = "After";

}  // namespace tavorine
