/*
 * Swaps Qt's message handler while the display is being opened. Until then a fatal message ends
 * the program with one line of its own, and the rest are queued; opened puts the old handler back
 * and replays the queue in order. The destructor does the same if nobody called it.
 */
#include "desktop/DisplayOpening.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavorine {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// A Qt message handler is a plain function with no object behind it, so this state is shared: only
// one DisplayOpening may be active at a time.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

// The variables that name the display Qt tried, as they stand.
std::string displaysNamed()
{
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        // Gives, say, "DISPLAY=:0, QT_QPA_PLATFORM=xcb"; unset and empty variables are left out.
        named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    }
    return named;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    std::fprintf(stderr, "tavorine: cannot open the display to show on (%s)\n", displaysNamed().c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

DisplayOpening::DisplayOpening()
{
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

DisplayOpening::~DisplayOpening()
{
    opened();
}

void DisplayOpening::opened()
{
    if (opened_)
        return;
    opened_ = true;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previousHandler(message.type, context, message.text);
    }
    held.clear();
}

}  // namespace tavorine
