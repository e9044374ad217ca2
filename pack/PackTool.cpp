#include "pack/PackTool.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "pack/FindingReport.h"
#include "pack/Interruption.h"
#include "pack/PackCommandLine.h"
#include "pack/PackHelp.h"
#include "pack/PackageCheck.h"
#include "pack/PackageInfo.h"
#include "pack/PackageMaker.h"
#include "pack/ProgressLine.h"
#include "pack/ShowTrial.h"

namespace tavorine {

namespace {

constexpr int kUsageError = 2;
constexpr const char* kTool = "tavorine-pack";

void say(const std::string& line) { std::cerr << kTool << ": " << line << '\n'; }

// As the user wrote it, less trailing separators, to put file names after.
std::string shownFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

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
    std::cout << *text;
    return 0;
}

int make(const MakeRequest& request)
{
    Interruption::catchSignals();
    ProgressLine progress(::isatty(STDERR_FILENO) == 1);
    MakeSurroundings surroundings;
    surroundings.threads = QThread::idealThreadCount();
    surroundings.interrupted = [] { return Interruption::signal() != 0; };
    surroundings.progress = [&](std::size_t done, std::size_t total) { progress.update(done, total); };
    surroundings.report = [&](const std::string& line) {
        progress.clear();
        say(line);
    };
    const MadePackage made = makePackage(request, surroundings);
    progress.clear();
    if (made.outcome == MadePackage::Outcome::Interrupted) {
        say("interrupted; nothing was made");
        return 128 + Interruption::signal();
    }
    if (made.outcome == MadePackage::Outcome::Failed) {
        say("make: " + made.error + "; nothing was made");
        return 1;
    }
    std::cout << "made " << made.package << ": " << counted(made.pictures, "picture") << ", " << counted(made.tunes, "tune");
    if (made.skipped > 0)
        std::cout << "; " << counted(made.skipped, "source") << " left out";
    std::cout << '\n';
    return 0;
}

int check(const CheckRequest& request)
{
    const std::vector<Finding> findings = checkPackage(request.folder, {request.screen, QThread::idealThreadCount()});
    const std::string folder = shownFolder(request.folder);
    std::cout << (request.json ? findingJson(folder, findings) : findingLines(folder, findings));
    return hasError(findings) ? 1 : 0;
}

int tryPackage(const TryRequest& request)
{
    return tryShow(request, QCoreApplication::applicationDirPath() + QStringLiteral("/tavorine"));
}

int info(const InfoRequest& request)
{
    const PackageInfoText described = describePackage(request.folder);
    if (!described.error.empty())
        say(described.error);
    std::cout << described.text;
    return described.error.empty() ? 0 : 1;
}

}  // namespace

int runPackTool(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const ParsedCommand parsed = parsePackCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.request) {
        say(parsed.error);
        std::cerr << "Try '" << kTool << " --help'.\n";
        return kUsageError;
    }
    return std::visit(
        [](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, HelpRequest>)
                return help(request);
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
