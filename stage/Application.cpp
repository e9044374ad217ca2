#include "stage/Application.h"

#include <QApplication>
#include <QDir>
#include <string>
#include <vector>

#include "show/Show.h"
#include "stage/NullMusicDevice.h"
#include "stage/QtSettingsStore.h"
#include "stage/QtStage.h"
#include "stage/QtSystem.h"
#include "stage/SeededRandom.h"
#include "stage/ShowWindow.h"
#include "stage/SignalWatcher.h"
#include "stage/SystemClock.h"
#include "stage/Trace.h"
#include "startup/CommandLine.h"
#include "startup/LoadHandler.h"

namespace tavorine {

namespace {

// The bundled shows, at the same place relative to the executable in the
// build tree and when installed.
std::string bundledShowsDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TAVORINE_SHOWS_RELATIVE))
        .toStdString();
}

class Modes : public ModeLauncher {
public:
    Modes(QtSystem& system, std::function<void()> unload) : system_(system), unload_(std::move(unload)) {}

    void runShow(const ShowSettings& settings) override
    {
        QtStage stage;
        system_.setPointerWindow(&stage.window());
        SystemClock clock;
        SeededRandom random;
        NullMusicDevice music;
        Show show({stage, clock, random, music, system_, unload_}, settings);
        show.ss();
    }

    // The options dialog and the About box are not part of the program yet:
    // both modes end at once, without a window.
    void showOptionsDialog() override { unload_(); }
    void showAboutBox() override { unload_(); }

private:
    QtSystem& system_;
    std::function<void()> unload_;
};

}  // namespace

int runApplication(int argc, char** argv)
{
    Trace::instance();
    // Taken before Qt removes the options it knows from argv.
    const std::string commandLine = commandLineText(std::vector<std::string>(argv + 1, argv + argc));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavorine"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavorine"));

    QtSettingsStore settings;
    QtSystem system;
    system.atEnd([&settings] { settings.sync(); });
    LoadHandler* handler = nullptr;
    Modes modes(system, [&handler] { handler->unload(); });
    LoadHandler mainWindow(system, settings, modes, bundledShowsDir());
    handler = &mainWindow;
    SignalWatcher signalWatcher([&mainWindow] { mainWindow.unload(); });
    mainWindow.load(commandLine);
    app.exec();
    mainWindow.unload();
    return 0;
}

}  // namespace tavorine
