/*
 * Gathers the desktop's blanking timers into one list. The current desktop's name decides which
 * settings are read, and the raw text goes to parsers that may find no timer in it. Settings that
 * cannot be read become empty text, so one failing source does not keep the others from being
 * listed.
 */
#include "idle/DesktopBlankTimers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "package/RegularFile.h"

namespace tavorine {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

bool onDesktop(const char* name)
{
    // The variable can hold several names: "ubuntu:GNOME" is split at the colon and matches GNOME,
    // whatever the case.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QLatin1String(name), Qt::CaseInsensitive);
}

std::string gsettings(const char* schema, const char* key)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        return std::string();
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QString::fromLatin1("get"), QString::fromLatin1(schema), QString::fromLatin1(key)});
    // Blocks the caller for up to five seconds. A failed start, a timeout, a crash and a non-zero
    // exit all end in the same empty answer.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::string();
    return process.readAllStandardOutput().toStdString();
}

std::string configFile(const char* name)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                         + QLatin1String(name);
    return readRegularFile(QFile::encodeName(path).toStdString(), 1 << 20).value_or(std::string());
}

// One desktop's idle-delay setting. The unit is part of the row because the same key counts
// seconds for GNOME and Cinnamon but minutes for MATE.
struct SessionDelay {
    const char* desktop;
    const char* schema;
    const char* what;
    seconds unit;
};

}  // namespace

std::vector<BlankTimer> desktopBlankTimers(int xServerTimeout)
{
    static const SessionDelay delays[] = {
        {"GNOME", "org.gnome.desktop.session", "GNOME blanks the screen (org.gnome.desktop.session idle-delay)", seconds(1)},
        {"X-Cinnamon", "org.cinnamon.desktop.session", "Cinnamon blanks the screen (org.cinnamon.desktop.session idle-delay)",
         seconds(1)},
        {"MATE", "org.mate.session", "MATE's screen saver comes on (org.mate.session idle-delay)", minutes(1)},
    };
    std::vector<BlankTimer> timers;
    for (const SessionDelay& delay : delays) {
        // Skipping here also avoids starting a gsettings process for a desktop that is not
        // running.
        if (!onDesktop(delay.desktop))
            continue;
        if (auto timer = gsettingsBlankTimer(gsettings(delay.schema, "idle-delay"), delay.what, delay.unit))
            timers.push_back(*timer);
    }
    // Plasma's settings are spread over two files and can yield more than one timer, hence the
    // insertion of a range.
    if (onDesktop("KDE")) {
        const auto plasma = plasmaBlankTimers(configFile("kscreenlockerrc"), configFile("powermanagementprofilesrc"));
        timers.insert(timers.end(), plasma.begin(), plasma.end());
    }
    // Tried on every desktop, since the X server's timeout is independent of the desktop's
    // settings.
    if (auto timer = xServerBlankTimer(xServerTimeout))
        timers.push_back(*timer);
    return timers;
}

}  // namespace tavorine
