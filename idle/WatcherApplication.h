#pragma once

namespace tavorine {

// main() of tavorine-idle: reads the command line, and for a watch wires
// the idle watcher to the idle source the session offers, the inhibitors
// of the session bus and the show process, then runs until a signal ends it.
int runWatcher(int argc, char** argv);

}  // namespace tavorine
