#include "desktop/SessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorine {

namespace {

// The bus a user's session manager keeps for him, where D-Bus looks when no
// address is given.
bool userBusRuns()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat status {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::getuid();
}

}  // namespace

void doWithoutALaunchedSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address && *address) || userBusRuns())
        return;
    // An address of no transport: every D-Bus library fails on it at once,
    // and none launches a bus in its place.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace tavorine
