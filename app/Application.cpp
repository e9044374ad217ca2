#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/AboutLauncher.h"
#include "desktop/DisplayMusicTurn.h"
#include "desktop/DisplayOpening.h"
#include "desktop/OwnWindows.h"
#include "desktop/QtSettingsStore.h"
#include "desktop/QtStage.h"
#include "desktop/QtSystem.h"
#include "desktop/SeededRandom.h"
#include "desktop/SessionBus.h"
#include "desktop/SignalWatcher.h"
#include "desktop/SystemClock.h"
#include "desktop/TerminationSignals.h"
#include "desktop/Trace.h"
#include "forms/Artwork.h"
#include "music/LoadedMusicDevice.h"
#include "options/ConfigForm.h"
#include "options/FolderChooser.h"
#include "show/Show.h"
#include "startup/CommandLine.h"
#include "startup/Invocation.h"
#include "startup/LoadHandler.h"
#include "startup/Usage.h"

namespace tavorine {

namespace {

// The window a screen-saver host made for the show, where it named one.
std::optional<std::string> hostWindow()
{
    const char* value = std::getenv("XSCREENSAVER_WINDOW");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Qt aborts when it finds no display; a sentence serves a user better.
bool displayNamed(const std::vector<std::string>& arguments)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return std::find(arguments.begin(), arguments.end(), "-platform") != arguments.end();
}

// The exit status of a start that ends before Qt is built: --help and
// --version need no display, and a start that cannot be carried out is told
// on standard error.
std::optional<int> answerWithoutDisplay(const Invocation& invocation, const std::vector<std::string>& arguments)
{
    switch (invocation.kind) {
    case Invocation::Kind::Help:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case Invocation::Kind::Version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case Invocation::Kind::Refused:
        std::fprintf(stderr, "tavorine: %s\n", invocation.problem.c_str());
        return 2;
    case Invocation::Kind::Switch:
    case Invocation::Kind::Hosted:
        break;
    }
    if (invocation.kind == Invocation::Kind::Hosted && !std::getenv("DISPLAY")) {
        std::fputs("tavorine: a host's window is an X window, and DISPLAY is not set\n", stderr);
        return 1;
    }
    if (!displayNamed(arguments)) {
        std::fputs("tavorine: no display to show on: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
        return 1;
    }
    return std::nullopt;
}

// The bundled shows and the music module sit at the same place relative to
// the executable in the build tree and when installed.
std::string besideExecutable(const char* relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(relative))
        .toStdString();
}

std::string bundledShowsDir()
{
    return besideExecutable(TAVORINE_SHOWS_RELATIVE);
}

// The stage where the target says: the show's own windows, or the host's
// window, which must exist and take the show's pixels.
std::unique_ptr<QtStage> stageFor(const ShowTarget& target, const std::function<void()>& unload)
{
    if (!target.hosted())
        return std::make_unique<QtStage>();
    std::string problem;
    std::unique_ptr<QtStage> stage = QtStage::inHostWindow(target, unload, problem);
    if (!stage) {
        std::fprintf(stderr, "tavorine: %s\n", problem.c_str());
        std::_Exit(1);
    }
    return stage;
}

class Modes : public ModeLauncher {
public:
    Modes(QtSystem& system, QtSettingsStore& settings, std::function<void()> unload,
          AboutForm::MainWindowX mainWindowX)
        : system_(system), settings_(settings), unload_(std::move(unload)), about_(system, std::move(mainWindowX))
    {
    }

    void runShow(const ShowSettings& settings, const ShowTarget& target) override
    {
        const std::unique_ptr<QtStage> stage = stageFor(target, unload_);
        if (OwnWindows* own = stage->ownWindows())
            system_.setPointerWindow(&own->window());
        else
            system_.sendMessagesToStandardError();
        SystemClock clock;
        SeededRandom random;
        LoadedMusicDevice music(besideExecutable(TAVORINE_MUSIC_MODULE_RELATIVE));
        system_.atEnd([&music] { music.shutdown(); });
        DisplayMusicTurn displayMusic(music);
        Show show({*stage, clock, random, displayMusic, system_, unload_}, settings);
        system_.setShowStopped([&show] { return show.QuitIt(); });
        show.ss();
    }

    void showOptionsDialog() override
    {
        QApplication::setWindowIcon(programIcon());
        const auto storedSettings = [this] { return settings_.storedNow(); };
        const auto settingsProblem = [this] { return settings_.problem(); };
        config_ = std::make_unique<ConfigForm>(ConfigForm::Services{
            system_, settings_, storedSettings, settingsProblem, QString::fromStdString(bundledShowsDir()),
            [this] { about_.show(); }, chooseFolderOnDesktop});
        config_->load();
    }

    void showAboutBox() override
    {
        QApplication::setWindowIcon(programIcon());
        about_.show();
    }

private:
    QtSystem& system_;
    QtSettingsStore& settings_;
    std::function<void()> unload_;
    AboutLauncher about_;
    std::unique_ptr<ConfigForm> config_;
};

}  // namespace

int runApplication(int argc, char** argv)
{
    installTerminationSignals();
    // Decided before Qt starts, which removes the options it knows from argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const Invocation invocation = parseInvocation(arguments, hostWindow());
    if (const auto status = answerWithoutDisplay(invocation, arguments))
        return *status;
    Trace::instance();
    doWithoutALaunchedSessionBus();
    // Qt's shared-memory images cost a round trip to the X server at nearly
    // every frame of a transition; plain requests cost less for what a show
    // sends. The user's own choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // A host's window is an X window, whatever the session's own platform.
    if (invocation.kind == Invocation::Kind::Hosted)
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A show runs the window events once a display frame: Qt's own event
    // loop does it for less than GLib's, and a show needs nothing only GLib
    // gives. The dialogs keep GLib's, which desktop themes may rely on; the
    // user's own choice stands.
    const bool show = invocation.kind == Invocation::Kind::Hosted || switchOf(invocation.commandLine) == "/S";
    if (show && !qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    DisplayOpening opening;
    QApplication app(argc, argv);
    opening.opened();
    QCoreApplication::setOrganizationName(QStringLiteral("Tavorine"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavorine"));

    QtSettingsStore settings;
    QtSystem system;
    LoadHandler* handler = nullptr;
    Modes modes(system, settings, [&handler] { handler->unload(); }, [&handler] { return handler->X; });
    LoadHandler mainWindow(system, settings, modes, bundledShowsDir());
    handler = &mainWindow;
    SignalWatcher signalWatcher([&system, &mainWindow](int signal) {
        system.setEndingSignal(signal);
        mainWindow.unload();
    });
    if (invocation.kind == Invocation::Kind::Hosted)
        mainWindow.loadHosted(invocation.target);
    else
        mainWindow.load(invocation.commandLine);
    app.exec();
    mainWindow.unload();
    return 0;
}

}  // namespace tavorine
