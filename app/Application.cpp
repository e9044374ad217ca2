#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "about/AboutLauncher.h"
#include "desktop/QtSettingsStore.h"
#include "desktop/QtStage.h"
#include "desktop/QtSystem.h"
#include "desktop/SeededRandom.h"
#include "desktop/ShowWindow.h"
#include "desktop/SignalWatcher.h"
#include "desktop/SystemClock.h"
#include "desktop/TerminationSignals.h"
#include "desktop/Trace.h"
#include "forms/Artwork.h"
#include "music/FluidSynthMusicDevice.h"
#include "options/ConfigForm.h"
#include "options/FolderChooser.h"
#include "show/Show.h"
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
    Modes(QtSystem& system, QtSettingsStore& settings, std::function<void()> unload,
          AboutForm::MainWindowX mainWindowX)
        : system_(system), settings_(settings), unload_(std::move(unload)), about_(system, std::move(mainWindowX))
    {
    }

    void runShow(const ShowSettings& settings) override
    {
        QtStage stage;
        system_.setPointerWindow(&stage.window());
        SystemClock clock;
        SeededRandom random;
        FluidSynthMusicDevice music;
        system_.atEnd([&music] { music.shutdown(); });
        Show show({stage, clock, random, music, system_, unload_}, settings);
        system_.setShowStopped([&show] { return show.QuitIt(); });
        show.ss();
    }

    void showOptionsDialog() override
    {
        QApplication::setWindowIcon(programIcon());
        const auto storedSettings = [this] { return settings_.storedNow(); };
        config_ = std::make_unique<ConfigForm>(ConfigForm::Services{
            system_, settings_, storedSettings, QString::fromStdString(bundledShowsDir()), [this] { about_.show(); },
            chooseFolderOnDesktop});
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
    Trace::instance();
    // Taken before Qt removes the options it knows from argv.
    const std::string commandLine = commandLineText(std::vector<std::string>(argv + 1, argv + argc));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavorine"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavorine"));

    QtSettingsStore settings;
    QtSystem system;
    LoadHandler* handler = nullptr;
    Modes modes(system, settings, [&handler] { handler->unload(); }, [&handler] { return handler->X; });
    LoadHandler mainWindow(system, settings, modes, bundledShowsDir());
    handler = &mainWindow;
    SignalWatcher signalWatcher([&mainWindow] { mainWindow.unload(); });
    mainWindow.load(commandLine);
    app.exec();
    mainWindow.unload();
    return 0;
}

}  // namespace tavorine
