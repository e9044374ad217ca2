/*
 * Runs the watcher's two D-Bus adapters against a real dbus-daemon private to each test.
 * ScreenSaverService offers org.freedesktop.ScreenSaver to players, and BusHindrance follows a
 * desktop's own service. Each named connection plays a separate program on the bus, though all of
 * them live in this one thread, so calls must be asynchronous and waited for on the event loop. A
 * blocking call would keep the service from ever answering.
 */
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTest>
#include <gtest/gtest.h>

#include "FakeSessionManager.h"
#include "PrivateBus.h"
#include "idle/BusHindrance.h"
#include "idle/ScreenSaverService.h"

namespace tavorine {
namespace {

// Addressed to the well-known name rather than to a connection, so the bus hands the call to
// whichever peer owns that name.
QDBusMessage screenSaverCall(const char* method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                       QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                       QStringLiteral("org.freedesktop.ScreenSaver"),
                                                       QString::fromLatin1(method));
    call.setArguments(arguments);
    return call;
}

// The reply to a call, waited for on the event loop: the service answers
// from this same thread.
QDBusMessage await(QDBusConnection& bus, const QDBusMessage& call)
{
    QDBusPendingCall pending = bus.asyncCall(call);
    // A timeout is recorded without leaving the function, because the ASSERT macros return nothing
    // and so cannot be used where a message must be returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 10000));
    return pending.reply();
}

class BusAdaptersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus_.running())
            GTEST_SKIP() << "dbus-daemon is not installed";
    }

    void TearDown() override
    {
        // Qt keeps named connections for the whole process. One left behind would be handed out
        // again under the same name in the next test, still tied to this test's bus. Names that a
        // test never connected are harmless here.
        for (const char* name : {"watcher", "player", "stranger", "desktop"})
            PrivateBus::disconnect(QString::fromLatin1(name));
    }

    PrivateBus bus_;
};

TEST_F(BusAdaptersTest, screenSaverInhibitorsAreTheCallersUntilTheyLeave)
{
    QDBusConnection watcherBus = bus_.connect(QStringLiteral("watcher"));
    int changes = 0;
    // The first callback is the one counted; it is expected once for each change between held and
    // free.
    ScreenSaverService service(watcherBus, {[&] { ++changes; }, [] {}, [] {}});
    ASSERT_TRUE(service.claim());

    {
        // The block drops the test's own references to the connections, so that the disconnect
        // after it really closes the player's.
        QDBusConnection player = bus_.connect(QStringLiteral("player"));
        const QDBusMessage cookie =
            await(player, screenSaverCall("Inhibit", {QStringLiteral("mpv"), QStringLiteral("film")}));
        ASSERT_EQ(cookie.type(), QDBusMessage::ReplyMessage) << cookie.errorMessage().toStdString();
        EXPECT_TRUE(service.inhibitors().active());
        EXPECT_EQ(service.inhibitors().describe(), "org.freedesktop.ScreenSaver: mpv (film)");

        QDBusConnection stranger = bus_.connect(QStringLiteral("stranger"));
        // The cookie is right but the caller is wrong: an inhibitor can be released only over the
        // connection that took it.
        const QDBusMessage refused = await(stranger, screenSaverCall("UnInhibit", {cookie.arguments().value(0)}));
        EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
        EXPECT_TRUE(service.inhibitors().active());
    }
    // The connection closes with its last reference.
    PrivateBus::disconnect(QStringLiteral("player"));
    // The player never calls UnInhibit. Its inhibitor has to go because its connection left the
    // bus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.inhibitors().active(); }, 10000));
    // One change for the player's Inhibit and one for its leaving; the refused UnInhibit adds
    // none.
    EXPECT_EQ(changes, 2);
}

TEST_F(BusAdaptersTest, screenSaverIsActiveWhileTheShowRuns)
{
    QDBusConnection watcherBus = bus_.connect(QStringLiteral("watcher"));
    ScreenSaverService service(watcherBus, {[] {}, [] {}, [] {}});
    ASSERT_TRUE(service.claim());
    QDBusConnection player = bus_.connect(QStringLiteral("player"));

    EXPECT_EQ(await(player, screenSaverCall("GetActive")).arguments().value(0), QVariant(false));
    service.setActive(true);
    EXPECT_EQ(await(player, screenSaverCall("GetActive")).arguments().value(0), QVariant(true));
}

TEST_F(BusAdaptersTest, theNameIsLeftToADesktopThatOwnsIt)
{
    // The desktop must own the name before the service claims it, since the test is about a claim
    // that comes second.
    QDBusConnection desktop = bus_.connect(QStringLiteral("desktop"));
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QDBusConnection watcherBus = bus_.connect(QStringLiteral("watcher"));

    ScreenSaverService service(watcherBus, {[] {}, [] {}, [] {}});

    EXPECT_FALSE(service.claim());
}

TEST_F(BusAdaptersTest, aDesktopsInhibitorsAreAskedForAtEachSignal)
{
    // Registering an object does not pass its ownership to the connection, so the manager lives in
    // the test's outer scope, longer than the block that registers it.
    FakeSessionManager manager;
    {
        // Only the local reference ends with this block. The connection stays open under its name
        // until the disconnect near the end, which can then close it.
        QDBusConnection desktop = bus_.connect(QStringLiteral("desktop"));
        ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager,
                                           QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals));
        // The object is registered before the name, so whoever sees the name appear can already
        // call it.
        ASSERT_TRUE(desktop.registerService(QStringLiteral("org.gnome.SessionManager")));
    }
    QDBusConnection watcherBus = bus_.connect(QStringLiteral("watcher"));
    int changes = 0;
    std::string followed;

    // Relies on the session manager being the first of the desktop queries; the text expected in
    // followed would show a change of order.
    BusHindrance hindrance(watcherBus, desktopQueries().front(), [&] { ++changes; },
                           [&](const char* what) { followed = what; });
    EXPECT_EQ(followed, "the session manager (GNOME, Cinnamon, MATE)");
    // Nothing is expected to change, so there is no condition to wait for. A fixed time lets the
    // question and its answer pass over the bus.
    QTest::qWait(100);
    EXPECT_FALSE(hindrance.active());

    // Only the idle flag counts; a suspend inhibitor (4) is not ours.
    manager.inhibitedFlags = 4;
    emit manager.InhibitorAdded(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1")));
    QTest::qWait(100);
    EXPECT_FALSE(hindrance.active());
    // The signal carries no flags, so the answer comes from IsInhibited. With the idle flag 8, 4 &
    // 8 is 0 and says no, while 12 & 8 is 8 and says yes.
    manager.inhibitedFlags = 4 | 8;
    emit manager.InhibitorAdded(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor2")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hindrance.active(); }, 10000));

    PrivateBus::disconnect(QStringLiteral("desktop"));
    // No InhibitorRemoved is sent. The service vanishing from the bus must be enough to end the
    // hindrance, or the show would be held back for good.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hindrance.active(); }, 10000));
    // Once on and once off: the signal for the suspend inhibitor left the state as it was and must
    // not be reported.
    EXPECT_EQ(changes, 2);
}

TEST_F(BusAdaptersTest, theWatchersOwnScreenSaverIsNoHindrance)
{
    // Service and hindrance share one connection, which makes the watcher itself the owner of the
    // name. Following it would let the running show count as a reason against the show.
    QDBusConnection watcherBus = bus_.connect(QStringLiteral("watcher"));
    ScreenSaverService service(watcherBus, {[] {}, [] {}, [] {}});
    ASSERT_TRUE(service.claim());
    service.setActive(true);
    // Kept in a variable because own is an iterator into it.
    const auto queries = desktopQueries();
    const auto own = std::find_if(queries.begin(), queries.end(),
                                  [](const BusQuery& q) { return std::string(q.service) == "org.freedesktop.ScreenSaver"; });
    ASSERT_NE(own, queries.end());
    bool followed = false;

    BusHindrance hindrance(watcherBus, *own, [] {}, [&](const char*) { followed = true; });
    QTest::qWait(200);

    EXPECT_FALSE(followed);
    EXPECT_FALSE(hindrance.active());
}

}  // namespace
}  // namespace tavorine
