/*
 * Turns the command line into a WatcherInvocation and settles which idle time applies. Parsing
 * makes two passes: the first looks only for help and version, the second reads the rest and stops
 * at the first mistake, returning a Refused invocation with the reason. chooseIdleTime then weighs
 * the parsed --after against the stored setting. A bad --after is refused, while a bad setting
 * only leads to a warning and the default.
 */
#include "idle/core/WatcherInvocation.h"

#include "idle/core/Duration.h"
#include "idle/core/IdleSettingKeys.h"

namespace tavorine {

namespace {

using Kind = WatcherInvocation::Kind;

constexpr std::chrono::minutes kDefaultIdleTime(10);

WatcherInvocation refused(std::string problem)
{
    WatcherInvocation invocation;
    invocation.kind = Kind::Refused;
    invocation.problem = std::move(problem);
    return invocation;
}

const char* durationHint()
{
    return "give a whole number with s, m or h, such as 30s, 5m or 1h, from 1s to 24h";
}

}  // namespace

WatcherInvocation parseWatcherInvocation(const std::vector<std::string>& arguments)
{
    WatcherInvocation invocation;
    // Help or version wins wherever it stands, even beside arguments that would be refused:
    // "--bogus --help" still gives help. Of several such arguments the first counts.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            invocation.kind = argument == "--version" ? Kind::Version : Kind::Help;
            return invocation;
        }
    }
    // Kept apart from invocation.kind so that "none named yet" differs from Watch, which is how a
    // clash between two actions is noticed.
    std::optional<Kind> action;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const std::string& argument = *it;
        if (argument == "--verbose" || argument == "-v") {
            invocation.verbose = true;
            continue;
        }
        // Watch stands here for "neither of the two", and such an argument goes on to the checks
        // below.
        const Kind named = argument == "--enable" ? Kind::Enable : argument == "--disable" ? Kind::Disable : Kind::Watch;
        if (named != Kind::Watch) {
            // Naming the same action twice is allowed.
            if (action && *action != named)
                return refused("--enable and --disable cannot go together");
            action = named;
            continue;
        }
        std::string value;
        if (argument == "--after") {
            if (std::next(it) == arguments.end())
                return refused("--after needs a time: " + std::string(durationHint()));
            // Moves the iterator onto the value, so the loop doesn't read it as an argument of its
            // own. The check above makes sure there is one.
            value = *++it;
        } else if (argument.rfind("--after=", 0) == 0) {
            // The prefix has 8 characters, so "--after=5m" leaves "5m". An empty rest is refused
            // by parseDuration below.
            value = argument.substr(8);
        } else {
            return refused("unknown argument '" + argument + "' (see tavorine-idle --help)");
        }
        // When --after is repeated the last one counts, but each must be valid.
        invocation.after = parseDuration(value);
        if (!invocation.after)
            return refused("--after " + value + ": " + durationHint());
    }
    if (action)
        invocation.kind = *action;
    return invocation;
}

std::chrono::milliseconds chooseIdleTime(const WatcherInvocation& invocation, const std::string& setting,
                                         std::string& warning)
{
    // Clears what the caller's string held, so that text in it afterwards always means the setting
    // was passed over.
    warning.clear();
    if (invocation.after)
        return *invocation.after;
    // An empty setting counts as not set and brings no warning.
    if (setting.empty())
        return kDefaultIdleTime;
    if (const auto stored = parseDuration(setting))
        return *stored;
    warning = std::string("the setting ") + kIdleAfterKey + "=" + setting + " in [" + kIdleSection + "] is not a time ("
              + durationHint() + "); waiting " + describeDuration(kDefaultIdleTime) + " instead";
    return kDefaultIdleTime;
}

std::string watcherUsageText()
{
    return "Usage: tavorine-idle [--after TIME] [--verbose]\n"
           "       tavorine-idle --enable | --disable\n"
           "\n"
           "Starts the picture show (tavorine /s) once you have been idle for TIME,\n"
           "and again after each time you come back. Never while a film, a call or\n"
           "anything else inhibits the screen saver, nor while the desktop's own\n"
           "screen saver or lock is on. Locking stays with your desktop.\n"
           "\n"
           "  --after TIME  idle time before the show: 30s, 5m, 1h (default: the\n"
           "                setting After in [Idle] of ~/.config/Tavorine/Tavorine.ini,\n"
           "                else 10m)\n"
           "  --verbose     tell how idleness is watched, what holds the show back,\n"
           "                and whether the desktop blanks the screen first\n"
           "  --enable      start the watcher with every desktop session from now on\n"
           "                (writes ~/.config/autostart/tavorine-idle.desktop)\n"
           "  --disable     no longer start it (removes that entry)\n"
           "  --help        this text\n"
           "  --version     the version\n";
}

std::string watcherVersionText()
{
    // The version macro must be a string literal, since it is joined to its neighbours at compile
    // time.
    return "tavorine-idle " TAVORINE_VERSION "\n";
}

}  // namespace tavorine
