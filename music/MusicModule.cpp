/*
 * Hands out the device through two exported names that dlsym can find; shutdown accepts only a
 * device made here.
 */
#include "music/MusicModule.h"

#include "music/FluidSynthMusicDevice.h"

extern "C" {

__attribute__((visibility("default"))) tavorine::MusicDevice* tavorine_music_device_new()
{
    return new tavorine::FluidSynthMusicDevice();
}

__attribute__((visibility("default"))) void tavorine_music_device_shutdown(tavorine::MusicDevice* device)
{
    static_cast<tavorine::FluidSynthMusicDevice*>(device)->shutdown();
}
}
