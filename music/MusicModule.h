#pragma once

// The music device is built as a module of its own, loaded at a show's
// first tune: FluidSynth and the sound libraries under it are as many
// libraries again as the rest of the program, and a show without music
// needs none of them. The module exports these two functions.

namespace tavorine {
class MusicDevice;
}

extern "C" {

// A new device, set up from the environment as the program's own is.
tavorine::MusicDevice* tavorine_music_device_new();

// Stops a device's sound and threads for the exit path, which ends the
// process without destructors.
void tavorine_music_device_shutdown(tavorine::MusicDevice* device);
}
