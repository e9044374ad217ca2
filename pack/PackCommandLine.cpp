/*
 * Turns the words of a command line into one PackRequest, or into an error text and no request.
 * parsePackCommand settles the version and help first, then hands the words after the command to
 * parseMake or parseFolderCommand. Both run readArguments over a table of options whose setters
 * write straight into the request being built. A setter answers with an error text, empty when the
 * value was accepted; the first error ends the parse, and the command's name is put in front of it
 * on the way out.
 */
#include "pack/PackCommandLine.h"

#include <charconv>
#include <functional>

#include "pack/ShowName.h"
#include "package/EntryCount.h"

namespace tavorine {

namespace {

// Set from an option's value; gives back what is wrong with the value.
template <typename Request>
using Setter = std::function<std::string(Request&, const std::string&)>;

// One row of a command's option table. An argument with two dashes is compared with name only, one
// with a single dash with shortName only.
template <typename Request>
struct Option {
    const char* name;  // without the dashes
    char shortName;    // 0 when there is none
    // Decides whether readArguments may use the next argument as the value; a flag's set gets an
    // empty string.
    bool takesValue;
    // Called once each time the option appears, in the order written, so a repeated option keeps
    // its last value.
    Setter<Request> set;
};

// Both limits are themselves allowed: 16x16384 parses, 15x1080 does not.
constexpr int kSmallestScreen = 16;
constexpr int kLargestScreen = 16384;

// An empty name is refused because in MakeRequest it means that no name was given, and the default
// would silently take its place.
std::string checkShowName(const std::string& name)
{
    if (name.empty())
        return "--name wants the show's name";
    const std::string problem = showNameProblem(name);
    return problem.empty() ? problem : "--name " + name + ": " + problem;
}

// from_chars skips no blanks, takes no plus sign and reports a value too large for int, so " 5",
// "+5" and "99999999999" give nothing. A minus sign is accepted, which leaves the range to the
// caller.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "12px" stops at the p and is refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string parseScreen(const std::string& text, QSize& screen)
{
    const std::size_t x = text.find_first_of("xX");
    // Without an x, substr takes the whole text; the width may then parse, but the empty height
    // still refuses the value.
    const auto width = wholeNumber(std::string_view(text).substr(0, x));
    // The test for npos is needed because x + 1 would wrap round to 0 and "1080" would serve as
    // both sides. A second x is refused too: "1920x1080x2" leaves "1080x2", which is no whole
    // number.
    const auto height = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(x + 1));
    const auto fits = [](int side) { return side >= kSmallestScreen && side <= kLargestScreen; };
    if (!width || !height || !fits(*width) || !fits(*height))
        return "--max-size " + text + ": give the screen as WIDTHxHEIGHT, for example 1920x1080, each side from "
               + std::to_string(kSmallestScreen) + " to " + std::to_string(kLargestScreen);
    screen = QSize(*width, *height);
    return {};
}

// Makes a setter from a pointer to a member, so that one function serves all the plain texts of
// the information file. It accepts every value, even an empty one.
template <typename Request>
Setter<Request> textField(std::string ShowInfoFields::*field)
{
    return [field](Request& request, const std::string& value) {
        request.info.*field = value;
        return std::string();
    };
}

std::vector<Option<MakeRequest>> makeOptions()
{
    using R = MakeRequest;
    return {
        {"name", 0, true, [](R& r, const std::string& v) { r.name = v; return checkShowName(v); }},
        {"title", 0, true, textField<R>(&ShowInfoFields::title)},
        {"author", 0, true, textField<R>(&ShowInfoFields::author)},
        {"company", 0, true, textField<R>(&ShowInfoFields::company)},
        {"url", 0, true, textField<R>(&ShowInfoFields::webAddress)},
        {"email", 0, true, textField<R>(&ShowInfoFields::email)},
        {"version", 0, true, textField<R>(&ShowInfoFields::version)},
        {"speed", 0, true,
         [](R& r, const std::string& v) {
             // Stored before it is tested; a refused value goes no further, since parseMake drops
             // the whole request on an error.
             r.info.speedCode = v;
             return v.size() == 1 && v[0] >= '2' && v[0] <= '5'
                        ? std::string()
                        : "--speed " + v + ": the speed is 2 (slow, a pause of 2 to 3 s) to 5 (fastest, no pause)";
         }},
        {"icon", 0, true, [](R& r, const std::string& v) { r.iconSource = v; return std::string(); }},
        {"max-size", 0, true, [](R& r, const std::string& v) { return parseScreen(v, r.screen); }},
        {"order", 0, true,
         [](R& r, const std::string& v) {
             if (v == "name")
                 r.order = PictureOrder::Name;
             else if (v == "date")
                 r.order = PictureOrder::Date;
             else if (v == "shuffle")
                 r.order = PictureOrder::Shuffle;
             else
                 return "--order " + v + ": the order is name, date or shuffle";
             return std::string();
         }},
        {"output", 'o', true, [](R& r, const std::string& v) { r.outputFolder = v; return std::string(); }},
        {"recursive", 'r', false, [](R& r, const std::string&) { r.recursive = true; return std::string(); }},
        {"strict", 0, false, [](R& r, const std::string&) { r.strict = true; return std::string(); }},
        {"force", 0, false, [](R& r, const std::string&) { r.force = true; return std::string(); }},
        {"dry-run", 'n', false, [](R& r, const std::string&) { r.dryRun = true; return std::string(); }},
        {"max-pictures", 0, true,
         [](R& r, const std::string& v) {
             const auto count = wholeNumber(v);
             // 0 is refused as well, because in MakeRequest it stands for no limit.
             if (!count || *count < 1 || *count > kMaxCount)
                 return "--max-pictures " + v + ": give a number from 1 to " + std::to_string(kMaxCount)
                        + ", the most a show holds";
             r.maxPictures = *count;
             return std::string();
         }},
    };
}

std::vector<Option<CheckRequest>> checkOptions()
{
    using R = CheckRequest;
    return {
        {"json", 0, false, [](R& r, const std::string&) { r.json = true; return std::string(); }},
        {"max-size", 0, true, [](R& r, const std::string& v) { return parseScreen(v, r.screen); }},
    };
}

std::vector<Option<TryRequest>> tryOptions()
{
    return {{"no-music", 0, false, [](TryRequest& r, const std::string&) { r.music = false; return std::string(); }}};
}

// Options and operands in any order; "--" ends the options. An option's
// value follows it, or is joined to it by "=".
template <typename Request>
std::string readArguments(const std::vector<std::string>& arguments, const std::vector<Option<Request>>& options,
                          Request& request, std::vector<std::string>& operands)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument are too short to be options and count as operands.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const bool isLong = argument[1] == '-';
        const std::size_t equals = isLong ? argument.find('=') : std::string::npos;
        // For "--speed=3" equals is 7, and substr(2, 5) gives "speed". Without an equals sign npos
        // - 2 is still longer than any argument, so all the rest is the name.
        const std::string name = isLong ? argument.substr(2, equals - 2) : argument.substr(1);
        const Option<Request>* option = nullptr;
        for (const Option<Request>& candidate : options) {
            // Short options cannot be joined: "-rn" gives the name "rn", whose size is not 1, and
            // is unknown, as is "-o=shows".
            if (isLong ? name == candidate.name : name.size() == 1 && name[0] == candidate.shortName)
                option = &candidate;
        }
        if (!option)
            return "unknown option " + argument;
        std::string value;
        // The sign alone decides: "--title=" sets an empty text, and "--recursive=" is refused
        // though nothing follows it.
        if (equals != std::string::npos) {
            if (!option->takesValue)
                return argument + ": --" + name + " takes no value";
            value = argument.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == arguments.size())
                return argument + " wants a value";
            // The next argument is the value whatever it looks like, even with a dash in front.
            // Moving i past it keeps it from being read again as an option or operand.
            value = arguments[++i];
        }
        if (std::string error = option->set(request, value); !error.empty())
            return error;
    }
    return {};
}

// Asked before the options are parsed, so that help wins over mistakes: "make --speed 9 --help"
// prints the help. After "--" the same word is an operand.
bool asksForHelp(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

// Serves the commands whose request is one folder and some options. Request must have a folder
// member and be one of PackRequest's alternatives.
template <typename Request>
ParsedCommand parseFolderCommand(const std::string& command, const std::vector<std::string>& arguments,
                                 const std::vector<Option<Request>>& options)
{
    Request request;
    std::vector<std::string> operands;
    if (std::string error = readArguments(arguments, options, request, operands); !error.empty())
        return {std::nullopt, command + ": " + error};
    if (operands.size() != 1)
        return {std::nullopt, command + ": name one package folder"};
    request.folder = operands.front();
    return {PackRequest(std::move(request)), {}};
}

ParsedCommand parseMake(const std::vector<std::string>& arguments)
{
    MakeRequest request;
    // Has to be set before readArguments runs, which overwrites it when the option is given.
    request.info.version = "1.0";
    request.info.speedCode = "2";
    std::vector<std::string> operands;
    if (std::string error = readArguments(arguments, makeOptions(), request, operands); !error.empty())
        return {std::nullopt, "make: " + error};
    if (operands.empty())
        return {std::nullopt, "make: name the pictures and tunes, or folders of them"};
    request.sources = std::move(operands);
    return {PackRequest(std::move(request)), {}};
}

}  // namespace

ParsedCommand parsePackCommand(const std::vector<std::string>& arguments)
{
    // Only as the first word does this ask for the tool's version; after make it is the option
    // that sets a text of the information file.
    if (!arguments.empty() && arguments.front() == "--version")
        return {PackRequest(VersionRequest{}), {}};
    // "help make" passes "make" on unchecked, and packHelp decides whether there is such a
    // command. "--help make" gives the help of the whole tool.
    if (arguments.empty() || arguments.front() == "--help" || arguments.front() == "-h" || arguments.front() == "help")
        return {PackRequest(HelpRequest{arguments.size() > 1 && arguments.front() == "help" ? arguments[1] : ""}), {}};
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    const bool known = command == "make" || command == "check" || command == "try" || command == "info";
    if (!known)
        return {std::nullopt, "unknown command " + command + "; the commands are make, check, try and info"};
    // Comes after the test for a known command, so "foo --help" is reported as an unknown command.
    if (asksForHelp(rest))
        return {PackRequest(HelpRequest{command}), {}};
    if (command == "make")
        return parseMake(rest);
    if (command == "check")
        return parseFolderCommand<CheckRequest>(command, rest, checkOptions());
    if (command == "try")
        return parseFolderCommand<TryRequest>(command, rest, tryOptions());
    // Only info is left here. Its option table is empty, so any option is unknown to it.
    return parseFolderCommand<InfoRequest>(command, rest, {});
}

}  // namespace tavorine
