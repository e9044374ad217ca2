/*
 * Decides from the arguments and the host's window variable what a start should do.
 * parseInvocation tests in order of precedence: help or version, an explicit window number, the
 * host's variable, the root window, and last the plain switch text. The helpers each build a
 * finished Invocation, so the first match is returned as it stands.
 */
#include "startup/Invocation.h"

#include <algorithm>
#include <charconv>

#include "startup/CommandLine.h"

namespace tavorine {

namespace {

bool given(const std::vector<std::string>& arguments, std::initializer_list<const char*> names)
{
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return argument == name; });
    });
}

Invocation refused(std::string problem)
{
    Invocation invocation;
    invocation.kind = Invocation::Kind::Refused;
    invocation.problem = std::move(problem);
    return invocation;
}

Invocation hostedIn(ShowTarget::Kind kind, std::uint32_t windowId = 0)
{
    Invocation invocation;
    invocation.kind = Invocation::Kind::Hosted;
    invocation.target = {kind, windowId};
    return invocation;
}

// A bad number ends in a refusal that names its source, never in a fallback to another window.
Invocation inWindowOf(const std::string& text, const std::string& from)
{
    const auto id = parseWindowId(text);
    if (!id)
        return refused(from + " needs an X window number (decimal or 0x hex), not '" + text + "'");
    return hostedIn(ShowTarget::Kind::HostWindow, *id);
}

// The first window option decides. Empty means there was none; a refusal is still a value, so the
// caller stops on it too.
std::optional<Invocation> windowIdArgument(const std::vector<std::string>& arguments)
{
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        if (*it != "-window-id" && *it != "--window-id")
            continue;
        if (std::next(it) == arguments.end())
            return refused(*it + " needs an X window number");
        return inWindowOf(*std::next(it), *it);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> parseWindowId(const std::string& text)
{
    // from_chars does not take the 0x prefix itself, so it is skipped here: "0x1A" is read as 1A
    // in base 16, giving 26.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(first, last, id, hex ? 16 : 10);
    // The whole text must be used up: "12ab" stops early, 4294967296 overflows, and both are
    // rejected like 0.
    if (first == last || error != std::errc() || end != last || id == 0)
        return std::nullopt;
    return id;
}

Invocation parseInvocation(const std::vector<std::string>& arguments, const std::optional<std::string>& hostWindow)
{
    Invocation invocation;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "--version") {
            invocation.kind = argument == "--help" ? Invocation::Kind::Help : Invocation::Kind::Version;
            return invocation;
        }
    }
    if (auto named = windowIdArgument(arguments))
        return *named;
    // A variable set to empty text counts as not set.
    const bool hostSet = hostWindow && !hostWindow->empty();
    const std::string commandLine = commandLineText(arguments);
    const std::string mode = switchOf(commandLine);
    // The mode is only two characters, "--" for "--root", so the root options need their own
    // search through the arguments.
    if (hostSet && (given(arguments, {"-root", "--root"}) || mode.empty() || mode == "/S"))
        return inWindowOf(*hostWindow, "XSCREENSAVER_WINDOW");
    if (given(arguments, {"-root", "--root"}))
        return hostedIn(ShowTarget::Kind::RootWindow);
    // The kind is still Switch here, its default.
    invocation.commandLine = commandLine;
    return invocation;
}

}  // namespace tavorine
