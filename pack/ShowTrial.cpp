#include "pack/ShowTrial.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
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

// How often the show's standard error is passed on while it runs.
constexpr int kReadInterval = 100;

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

// The show refuses to start beside another show, and says nothing: its
// own check, made here to say why.
std::string anotherShowRunning()
{
    QString folder = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                         ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                         : QDir::tempPath() + QStringLiteral("/tavorine-%1").arg(::getuid());
    QLockFile lock(folder + QStringLiteral("/tavorine.lock"));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError)
        return {};
    qint64 pid = 0;
    QString host;
    QString application;
    lock.getLockInfo(&pid, &host, &application);
    return "another show is running" + (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string())
           + "; end it, and try again";
}

// Passes the show's standard error on, line by line; after a line that
// says the show cannot play its tunes, says how to run it without them:
// the show's own box names its settings window, which try does not use.
class ShowErrors {
public:
    explicit ShowErrors(bool music) : music_(music) {}

    void pass(const QByteArray& bytes)
    {
        pending_ += bytes;
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            line(pending_.left(end + 1));
            pending_.remove(0, end + 1);
        }
    }

    void finish()
    {
        if (!pending_.isEmpty())
            line(pending_ + '\n');
        pending_.clear();
    }

private:
    void line(const QByteArray& text)
    {
        std::cerr.write(text.constData(), text.size());
        const bool soundFailed = text.startsWith("tavorine: no sound output")
                                 || text.startsWith("tavorine: no General MIDI SoundFont")
                                 || text.startsWith("tavorine: cannot start the synthesizer");
        if (music_ && soundFailed && !advised_) {
            advised_ = true;
            std::cerr << "tavorine-pack: try: the show cannot play tunes here; tavorine-pack try --no-music runs it "
                         "without them\n";
        }
        std::cerr.flush();
    }

    bool music_;
    bool advised_ = false;
    QByteArray pending_;
};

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

    if (const std::string running = anotherShowRunning(); !running.empty())
        return fail(running);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess show;
    show.setProgram(program);
    show.setArguments({QStringLiteral("/s")});
    show.setProcessEnvironment(environment);
    // Its standard error is read, to add the remedy to a sound failure.
    show.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    show.setInputChannelMode(QProcess::ForwardedInputChannel);
    show.setReadChannel(QProcess::StandardError);
    passSignalsOn();
    show.start();
    if (!show.waitForStarted(-1))
        return fail("cannot start " + program.toStdString() + ": " + show.errorString().toStdString());
    showProcess = show.processId();
#ifndef _WIN32
    if (const int number = signalBeforeStart.exchange(0))
        ::kill(static_cast<pid_t>(show.processId()), number);
#endif
    ShowErrors errors(request.music);
    while (!show.waitForFinished(kReadInterval))
        errors.pass(show.readAllStandardError());
    errors.pass(show.readAllStandardError());
    errors.finish();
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
