// Takes an inhibitor on org.freedesktop.ScreenSaver, as a player does, and
// holds it: prints the cookie, then on each line "release" from standard
// input gives it back and prints "released". Ending (at the end of input or
// by a signal) leaves the bus without a word.
//
//   e2e_inhibitor APPLICATION REASON
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

QDBusMessage screenSaverCall(const char* method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), QString::fromLatin1(method));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: e2e_inhibitor APPLICATION REASON\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage inhibit = screenSaverCall("Inhibit");
    inhibit << QString::fromLocal8Bit(argv[1]) << QString::fromLocal8Bit(argv[2]);
    const QDBusReply<uint> cookie = bus.call(inhibit);
    if (!cookie.isValid()) {
        std::fprintf(stderr, "e2e_inhibitor: Inhibit failed: %s\n", qPrintable(cookie.error().message()));
        return 1;
    }
    std::printf("%u\n", cookie.value());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "release")
            continue;
        QDBusMessage uninhibit = screenSaverCall("UnInhibit");
        uninhibit << cookie.value();
        const QDBusReply<void> released = bus.call(uninhibit);
        std::puts(released.isValid() ? "released" : qPrintable(released.error().message()));
        std::fflush(stdout);
    }
    return 0;
}
