/*
 * Closes a tune left open before the device gets the new file name, and plays only after Open
 * succeeds.
 */
#include "show/PlaySound.h"

namespace tavorine {

void PlaySound(MusicDevice& device, System& system, const std::string& file)
{
    if (device.mode() != MusicDevice::kNotOpen)
        device.command("Close");
    device.setFileName(file);
    if (!device.command("Open")) {
        system.messageBox(kSoundErrorMessage);
        return;
    }
    device.command("Play");
}

}  // namespace tavorine
