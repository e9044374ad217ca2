/*
 * Follows idleness through the X server over an xcb connection of its own. open() finds the
 * counter, followScreenSaver() can add the screen saver, and watch() sets two alarms on the
 * counter and attaches the connection to Qt's loop. readEvents() then drains the queue and sorts
 * events by type into calls on the listener or the screen saver callback, and reports a broken
 * connection through lost_. Requests that wait for a reply can pull events into xcb's queue
 * without leaving the socket readable, which is why watch() also schedules a read itself.
 */
#include "idle/XSyncIdleSource.h"

#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <xcb/screensaver.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>

namespace tavorine {

namespace {

// The halves are joined as unsigned bits and made signed at the end: hi 1, lo 5 gives 4294967296 +
// 5 = 4294967301, and hi -1, lo 0xffffffff gives -1.
std::int64_t valueOf(const xcb_sync_int64_t& value)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(value.hi)) << 32) | value.lo);
}

// The inverse of valueOf(): 300000 becomes hi 0, lo 300000, and -1 becomes hi -1, lo 0xffffffff.
xcb_sync_int64_t syncValue(std::int64_t value)
{
    return {static_cast<std::int32_t>(value >> 32), static_cast<std::uint32_t>(value & 0xffffffff)};
}

std::optional<std::uint32_t> idleCounter(xcb_connection_t* connection)
{
    xcb_sync_list_system_counters_reply_t* list =
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
    if (!list)
        return std::nullopt;
    // libxcb's iterator pads each entry's name alone, while the server pads
    // the whole entry (counter 4, resolution 8, name length 2, name): the
    // entries are walked here as the server lays them out.
    const auto* bytes = reinterpret_cast<const unsigned char*>(xcb_sync_list_system_counters_counters_iterator(list).data);
    // The reply's length counts 4-byte units beyond its fixed header, which gives the end of the
    // data.
    const auto* end = reinterpret_cast<const unsigned char*>(list) + sizeof(*list) + 4 * std::size_t(list->length);
    std::optional<std::uint32_t> found;
    for (std::uint32_t n = 0; n < list->counters_len && bytes + 14 <= end; ++n) {
        std::uint32_t counter;
        std::uint16_t length;
        std::memcpy(&counter, bytes, 4);
        std::memcpy(&length, bytes + 12, 2);
        if (bytes + 14 + length > end)
            break;
        if (std::string_view(reinterpret_cast<const char*>(bytes + 14), length) == "IDLETIME")
            found = counter;
        // Rounds the entry up to a multiple of 4: IDLETIME has 8 letters, so its 14 + 8 = 22 bytes
        // take up 24.
        bytes += (14 + length + 3) & ~std::size_t(3);
    }
    std::free(list);
    return found;
}

}  // namespace

std::unique_ptr<XSyncIdleSource> XSyncIdleSource::open(std::function<void()> lost, std::string& problem)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        problem = "DISPLAY is not set";
        return nullptr;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, so the error is asked for separately and
    // the object still has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        problem = std::string("cannot open the X display ") + display;
        return nullptr;
    }
    // SYNC wants its version agreed before other requests. A server without the extension gives no
    // reply, which ends as a missing counter below.
    xcb_sync_initialize_reply_t* version =
        xcb_sync_initialize_reply(connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr);
    const std::optional<std::uint32_t> counter = version ? idleCounter(connection) : std::nullopt;
    std::free(version);
    if (!counter) {
        xcb_disconnect(connection);
        problem = std::string("the X display ") + display + " has no IDLETIME counter";
        return nullptr;
    }
    return std::unique_ptr<XSyncIdleSource>(new XSyncIdleSource(connection, *counter, std::move(lost)));
}

XSyncIdleSource::XSyncIdleSource(xcb_connection_t* connection, std::uint32_t counter, std::function<void()> lost)
    : connection_(connection), counter_(counter), lost_(std::move(lost))
{
    // The server assigns extensions their event numbers, so the alarm's is worked out from the
    // extension's base.
    alarmEvent_ = xcb_get_extension_data(connection_, &xcb_sync_id)->first_event + XCB_SYNC_ALARM_NOTIFY;
}

XSyncIdleSource::~XSyncIdleSource()
{
    notifier_.reset();
    xcb_disconnect(connection_);
}

std::string XSyncIdleSource::name() const
{
    return "the X server's IDLETIME counter (SYNC alarms)";
}

std::optional<std::int64_t> XSyncIdleSource::idleTime() const
{
    xcb_sync_query_counter_reply_t* reply =
        xcb_sync_query_counter_reply(connection_, xcb_sync_query_counter(connection_, counter_), nullptr);
    if (!reply)
        return std::nullopt;
    const std::int64_t value = valueOf(reply->counter_value);
    std::free(reply);
    return value;
}

// Waits for the server's verdict, so a refusal shows in the result here rather than as a later
// error event.
bool XSyncIdleSource::createAlarm(std::uint32_t alarm, std::int64_t value, int testType)
{
    xcb_sync_create_alarm_value_list_t values {};
    values.counter = counter_;
    values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
    values.value = syncValue(value);
    values.testType = testType;
    values.delta = syncValue(0);
    values.events = 1;
    const std::uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE
                               | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_sync_create_alarm_aux_checked(connection_, alarm, mask, &values));
    std::free(error);
    return !error;
}

bool XSyncIdleSource::watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem)
{
    listener_ = &listener;
    const std::int64_t idleTime = after.count();
    idleAlarm_ = xcb_generate_id(connection_);
    activeAlarm_ = xcb_generate_id(connection_);
    // Transitions, not comparisons: each alarm stays armed and is raised
    // again at each crossing. Input resets the counter to 0, which crosses
    // below idleTime - 1 only after an idle period.
    if (!createAlarm(idleAlarm_, idleTime, XCB_SYNC_TESTTYPE_POSITIVE_TRANSITION)
        || !createAlarm(activeAlarm_, idleTime - 1, XCB_SYNC_TESTTYPE_NEGATIVE_TRANSITION)) {
        problem = "the X server refused the idle alarms";
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    // Already idle that long: no crossing is to come before the next input.
    const std::optional<std::int64_t> now = this->idleTime();
    // Asked after the alarms exist, so a threshold passed before them is still noticed. The call
    // is posted, so the listener does not hear of it before watch() returns.
    if (now && *now >= idleTime)
        QTimer::singleShot(0, [this] { listener_->userIdle(); });
    // The replies above may have brought events along.
    QTimer::singleShot(0, [this] { readEvents(); });
    return true;
}

// The reference points into this object and is valid as long as it. Without the extension the
// hindrance stays inactive and changed is not called.
const Hindrance& XSyncIdleSource::followScreenSaver(std::function<void()> changed)
{
    screenSaverChanged_ = std::move(changed);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return screenSaver_;
    screenSaverEvent_ = extension->first_event + XCB_SCREENSAVER_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Events are selected before the state is asked for, so a change in between arrives as an
    // event instead of being missed.
    xcb_screensaver_select_input(connection_, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(connection_, xcb_screensaver_query_info(connection_, root), nullptr);
    screenSaver_.on = info && (info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE);
    std::free(info);
    return screenSaver_;
}

void XSyncIdleSource::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events that a client sent; masking it leaves the plain type.
        const std::uint8_t type = event->response_type & 0x7f;
        if (screenSaverEvent_ && type == screenSaverEvent_) {
            const auto* notify = reinterpret_cast<const xcb_screensaver_notify_event_t*>(event);
            const bool on = notify->state == XCB_SCREENSAVER_STATE_ON || notify->state == XCB_SCREENSAVER_STATE_CYCLE;
            // A move from on to cycle leaves the hindrance as it was, so no change is told.
            if (on != screenSaver_.on) {
                screenSaver_.on = on;
                screenSaverChanged_();
            }
        } else if (type == alarmEvent_) {
            const auto* alarm = reinterpret_cast<const xcb_sync_alarm_notify_event_t*>(event);
            if (alarm->alarm == idleAlarm_)
                listener_->userIdle();
            else if (alarm->alarm == activeAlarm_)
                listener_->userActive();
        }
        std::free(event);
    }
    // xcb_poll_for_event() returns null for an empty queue and a broken connection alike, so the
    // two are told apart here. The notifier is disabled because a closed socket would keep it
    // firing.
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        lost_();
    }
}

// A failed request reads as 0, the same as a screen saver switched off.
int XSyncIdleSource::screenSaverTimeout() const
{
    xcb_get_screen_saver_reply_t* reply = xcb_get_screen_saver_reply(connection_, xcb_get_screen_saver(connection_), nullptr);
    const int timeout = reply ? reply->timeout : 0;
    std::free(reply);
    return timeout;
}

}  // namespace tavorine
