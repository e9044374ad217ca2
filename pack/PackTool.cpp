/*
 * Runs tavorine-pack from its arguments to its exit status. runPackTool parses the command line
 * and visits the resulting request; one function for each kind of request calls the code that does
 * the work and prints the outcome. Results go to standard output, complaints and progress to
 * standard error. Status 2 stands for a wrong command line, 1 for a make that failed, a check that
 * found errors or an info that met one, and 128 plus the signal's number for an interrupted make.
 */
#include "pack/PackTool.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <unistd.h>

#include "pack/FindingReport.h"
#include "pack/MakeDefaults.h"
#include "pack/Interruption.h"
#include "pack/PackCommandLine.h"
#include "pack/PackHelp.h"
#include "pack/PackageCheck.h"
#include "pack/PackageInfo.h"
#include "pack/PackageMaker.h"
#include "pack/ProgressLine.h"
#include "pack/ShowTrial.h"
#include "package/TerminalText.h"

namespace tavorine {

namespace {

constexpr int kUsageError = 2;
constexpr const char* kTool = "tavorine-pack";

// Every line the tool prints may hold a package's texts and names.
void say(const std::string& line) { std::cerr << kTool << ": " << terminalText(line) << '\n'; }
// Goes to standard output without the tool's name, so results can be piped while the lines of say
// stay apart.
void print(const std::string& line) { std::cout << terminalText(line) << '\n'; }

// As the user wrote it, less trailing separators, to put file names after.
std::string shownFolder(std::string folder)
{
    // The size test keeps the root: "shows/cats//" becomes "shows/cats", but "/" stays as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Gives "1 tune" but "0 tunes" and "2 tunes"; what must be a noun that takes a plain s.
std::string counted(int count, const char* what)
{
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

int help(const HelpRequest& request)
{
    const std::optional<std::string> text = packHelp(request.command);
    if (!text) {
        say("no command " + request.command + "; the commands are make, check, try and info");
        return kUsageError;
    }
    // The help text ends with its own line break, so none is added.
    std::cout << *text;
    return 0;
}

void printPlan(const MadePackage& planned, const std::string& name)
{
    print("would make " + planned.package + ": " + counted(planned.pictures, "picture") + ", "
          + counted(planned.tunes, "tune") + (planned.skipped > 0 ? "; " + counted(planned.skipped, "source") + " left out" : ""));
    // Files are numbered from 1 and the sources from 0: with the name cats, the first picture is
    // cats.1 and, below, the first tune cats1.mid.
    for (std::size_t i = 0; i < planned.pictureSources.size(); ++i)
        print("  " + name + "." + std::to_string(i + 1) + " from " + planned.pictureSources[i]);
    for (std::size_t i = 0; i < planned.tuneSources.size(); ++i)
        print("  " + name + std::to_string(i + 1) + ".mid from " + planned.tuneSources[i]);
}

int version()
{
    // TAVORINE_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    std::cout << kTool << " " TAVORINE_VERSION "\n";
    return 0;
}

int make(MakeRequest request)
{
    if (const std::string missing = completeMakeRequest(request, configuredShowsFolder()); !missing.empty()) {
        say("make: " + missing);
        return kUsageError;
    }
    // Comes before makePackage, whose interrupted callback asks for the signal caught here.
    Interruption::catchSignals();
    ProgressLine progress(::isatty(STDERR_FILENO) == 1);
    MakeSurroundings surroundings;
    surroundings.threads = QThread::idealThreadCount();
    surroundings.interrupted = [] { return Interruption::signal() != 0; };
    // The callbacks hold progress by reference, so they must not be called once make has returned.
    surroundings.progress = [&](std::size_t done, std::size_t total) { progress.update(done, total); };
    surroundings.report = [&](const std::string& line) {
        // Messages and progress share standard error; without this the message would be written
        // onto the end of the progress line.
        progress.clear();
        say(line);
    };
    const MadePackage made = makePackage(request, surroundings);
    progress.clear();
    if (made.outcome == MadePackage::Outcome::Interrupted) {
        say("interrupted; nothing was made");
        // The shell's convention for a program ended by a signal: SIGINT, which is 2, gives 130.
        return 128 + Interruption::signal();
    }
    if (made.outcome == MadePackage::Outcome::Failed) {
        say("make: " + made.error + "; nothing was made");
        return 1;
    }
    if (made.outcome == MadePackage::Outcome::Planned) {
        printPlan(made, request.name);
        return 0;
    }
    print("made " + made.package + ": " + counted(made.pictures, "picture") + ", " + counted(made.tunes, "tune")
          + (made.skipped > 0 ? "; " + counted(made.skipped, "source") + " left out" : ""));
    return 0;
}

int check(const CheckRequest& request)
{
    const std::vector<Finding> findings = checkPackage(request.folder, {request.screen, QThread::idealThreadCount()});
    const std::string folder = shownFolder(request.folder);
    // JSON is written even when there are no findings, so a tool that reads it need not handle the
    // sentence meant for people.
    if (request.json)
        std::cout << findingJson(folder, findings);
    else if (findings.empty())
        print(folder + ": no problems found");
    else
        std::cout << findingLines(folder, findings);
    return hasError(findings) ? 1 : 0;
}

int tryPackage(const TryRequest& request)
{
    // The show's program is expected beside this one. applicationDirPath needs the
    // QCoreApplication that runPackTool has made by then.
    return tryShow(request, QCoreApplication::applicationDirPath() + QStringLiteral("/tavorine"));
}

int info(const InfoRequest& request)
{
    const PackageInfoText described = describePackage(request.folder);
    if (!described.error.empty())
        say(described.error);
    // Printed after an error too, so status 1 can come with text on standard output.
    std::cout << described.text;
    return described.error.empty() ? 0 : 1;
}

}  // namespace

int runPackTool(int argc, char** argv)
{
    // One heap for all the threads: each of its own would keep the largest
    // pictures it ever held, and the make's memory would grow with the
    // number of processors rather than with the budget of MakeSurroundings.
    mallopt(M_ARENA_MAX, 1);
    // Comes before the parsing because Qt may take arguments it knows out of argc and argv.
    QCoreApplication application(argc, argv);
    const ParsedCommand parsed = parsePackCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.request) {
        say(parsed.error);
        std::cerr << "Try '" << kTool << " --help'.\n";
        return kUsageError;
    }
    // The branch is chosen at compile time for each alternative. The last one takes InfoRequest
    // alone, so a new kind of request does not compile until it has a branch of its own.
    return std::visit(
        [](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, HelpRequest>)
                return help(request);
            else if constexpr (std::is_same_v<Request, VersionRequest>)
                return version();
            else if constexpr (std::is_same_v<Request, MakeRequest>)
                return make(request);
            else if constexpr (std::is_same_v<Request, CheckRequest>)
                return check(request);
            else if constexpr (std::is_same_v<Request, TryRequest>)
                return tryPackage(request);
            else
                return info(request);
        },
        *parsed.request);
}

}  // namespace tavorine
