/*
 * Hands the command line to runWatcher and returns its result.
 */
#include "idle/WatcherApplication.h"

int main(int argc, char** argv)
{
    return tavorine::runWatcher(argc, argv);
}
