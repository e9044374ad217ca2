#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavorine::fakes {

// The lines the fakes write while the code under test drives them, in the
// order it drove them, so that a test can check a whole sequence at once.
// Several fakes share one transcript when their relative order matters.
class Transcript {
public:
    void add(std::string line);

    // Off for long runs: the lines would cost more than they tell. The fakes'
    // own counters go on counting.
    void setRecording(bool recording) { recording_ = recording; }
    bool recording() const { return recording_; }

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const;
    std::size_t count(const std::string& line) const;

    // The shortest text that reads back as the same value: "-6000", "8549.5".
    static std::string number(float value);
    static std::string number(double value);

private:
    std::vector<std::string> lines_;
    bool recording_ = true;
};

}  // namespace tavorine::fakes
