#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace tavorine {

// "picture 12 of 200, about 35 s left" on standard error, rewritten in
// place; says nothing unless shown (standard error a terminal).
class ProgressLine {
public:
    explicit ProgressLine(bool shown);
    ~ProgressLine();

    void update(std::size_t done, std::size_t total);
    // Takes the line away.
    void clear();

    static std::string text(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed);

private:
    bool shown_;
    bool written_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastWrite_;
};

}  // namespace tavorine
