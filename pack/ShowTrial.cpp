#include "pack/ShowTrial.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "pack/PackageLocation.h"
#include "package/EntryCount.h"
#include "package/ShowInfo.h"
#include "startup/SettingKeys.h"

#ifndef _WIN32
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tavorine {

namespace {

std::atomic<long long> showProcess{0};
// A signal that came before the show had started, to pass on once it has.
std::atomic<int> signalBeforeStart{0};

#ifndef _WIN32
extern "C" void passOn(int number)
{
    if (const auto pid = static_cast<pid_t>(showProcess.load()); pid > 0)
        ::kill(pid, number);
    else
        signalBeforeStart.store(number);
}
#endif

void passSignalsOn()
{
#ifndef _WIN32
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, passOn);
#endif
}

int fail(const std::string& message)
{
    std::cerr << "tavorine-pack: try: " << message << '\n';
    return 1;
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The settings the options dialog would store for this show.
bool writeSettings(const QString& file, const PackageLocation& package, bool music)
{
    const std::optional<ShowInfo> info = ShowInfo::read(ShowInfo::pathFor(package.showsFolder, package.name));
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Configuration"));
    settings.setValue(QLatin1String(keys::TVRdir), qt(package.showsFolder));
    settings.setValue(QLatin1String(keys::SSname), qt(package.name));
    settings.setValue(QLatin1String(keys::SSspeed), qt(info ? info->line(9).value_or("") : ""));
    settings.setValue(QLatin1String(keys::TVRsound), music ? QStringLiteral("1") : QStringLiteral("0"));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

int tryShow(const TryRequest& request, const QString& program)
{
    const PackageLocation package = locatePackage(request.folder);
    if (package.name.empty() || !QFileInfo(qt(package.folder())).isDir())
        return fail(request.folder + " is not a folder");
    if (countPictures(package.showsFolder, package.name) == 0)
        return fail(request.folder + " has no pictures to show (" + package.name + ".1 is missing)");
    if (!QFileInfo(program).isExecutable())
        return fail("the show program " + program.toStdString() + " is not there");

    QTemporaryDir config;
    if (!config.isValid())
        return fail("cannot make a settings folder: " + config.errorString().toStdString());
    // The program keeps its settings in Tavorine/Tavorine.ini under this folder.
    if (!writeSettings(config.filePath(QStringLiteral("Tavorine/Tavorine.ini")), package, request.music))
        return fail("cannot write the show's settings in " + config.path().toStdString());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess show;
    show.setProgram(program);
    show.setArguments({QStringLiteral("/s")});
    show.setProcessEnvironment(environment);
    show.setProcessChannelMode(QProcess::ForwardedChannels);
    show.setInputChannelMode(QProcess::ForwardedInputChannel);
    passSignalsOn();
    show.start();
    if (!show.waitForStarted(-1))
        return fail("cannot start " + program.toStdString() + ": " + show.errorString().toStdString());
    showProcess = show.processId();
#ifndef _WIN32
    if (const int number = signalBeforeStart.exchange(0))
        ::kill(static_cast<pid_t>(show.processId()), number);
#endif
    show.waitForFinished(-1);
    showProcess = 0;
#ifndef _WIN32
    // The show ends by the signal it was ended with, and so does the trial,
    // once its settings are gone.
    const int signal = show.exitStatus() == QProcess::CrashExit ? show.exitCode() : 0;
    if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
        config.remove();
        std::fflush(nullptr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
#endif
    if (show.exitStatus() == QProcess::CrashExit)
        return fail("the show ended abnormally: " + show.errorString().toStdString());
    return show.exitCode();
}

}  // namespace tavorine
