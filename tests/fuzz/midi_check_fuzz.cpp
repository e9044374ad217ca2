#include <cstddef>
#include <cstdint>
#include <span>

#include "package/MidiFileCheck.h"

// The check of a tune walks the whole file before anything plays it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tavorine::MidiFileInfo info = tavorine::checkMidiFile(std::span<const unsigned char>(data, size));
    if ((info.verdict == tavorine::MidiFileInfo::Verdict::Valid) != info.problem.empty())
        __builtin_trap();
    return 0;
}
