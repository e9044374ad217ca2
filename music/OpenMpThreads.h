#pragma once

namespace tavorine {

// FluidSynth loads a SoundFont's samples in an OpenMP loop, which starts a
// thread for every processor, each spinning while it waits: some 0.1–0.25 s
// of CPU at a show's first tune, for a load that one thread does as fast.
// Keeps the OpenMP work that the calling thread starts to that thread. A
// FluidSynth built without OpenMP is left as it is.
void keepOpenMpToThisThread();

}  // namespace tavorine
