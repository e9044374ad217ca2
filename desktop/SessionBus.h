#pragma once

namespace tavorine {

// Qt asks for the session bus on its own (its accessibility bridge does, as
// soon as a window has a title). Where the session has no bus, D-Bus starts
// one for the asker, a dbus-launch and a dbus-daemon that outlive the
// program by far; so where there is none, the program does without, in
// every mode. Called before Qt starts.
void doWithoutALaunchedSessionBus();

}  // namespace tavorine
