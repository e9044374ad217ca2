/*
 * Keeps the lines in the order they arrive, answers questions about them by scanning the whole
 * list, and turns numbers into text for them.
 */
#include "fakes/Transcript.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tavorine::fakes {

namespace {

// Without a precision, std::to_chars gives the fewest digits that restore a value of type T. That
// is why float and double have separate overloads: 0.1f gives "0.1", but widened to double it
// would give "0.10000000149011612".
template <typename T>
std::string shortest(T value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

void Transcript::add(std::string line)
{
    if (recording_)
        lines_.push_back(std::move(line));
}

std::vector<std::string> Transcript::linesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(matching),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return matching;
}

// Counts lines equal to the whole text, not lines that merely start with it.
std::size_t Transcript::count(const std::string& line) const
{
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

std::string Transcript::number(float value)
{
    return shortest(value);
}

std::string Transcript::number(double value)
{
    return shortest(value);
}

}  // namespace tavorine::fakes
