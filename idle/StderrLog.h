#pragma once

#include "idle/core/WatcherLog.h"

namespace tavorine {

// Notes and warnings on standard error, each a line of its own with the
// program's name; notes only when verbose.
class StderrLog : public WatcherLog {
public:
    explicit StderrLog(bool verbose) : verbose_(verbose) {}

    void note(const std::string& text) override;
    void warn(const std::string& text) override;
    bool verbose() const { return verbose_; }

private:
    bool verbose_;
};

}  // namespace tavorine
