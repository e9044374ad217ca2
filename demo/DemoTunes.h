#pragma once

#include <vector>

#include "demo/MidiWriter.h"

namespace tavorine {

// The demo show's tunes in play order: the first becomes test1.mid.
std::vector<MidiWriter> demoTunes();

}  // namespace tavorine
