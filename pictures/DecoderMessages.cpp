/*
 * Gathers Qt's messages for a thread while a DecoderMessages object lives on it, and picks out the
 * first that tells of damaged data. One handler serves all threads and finds the current object
 * through the thread-local catching pointer. Objects on a thread may be nested but must end in the
 * reverse order of their creation, as each destructor puts back the pointer its constructor found.
 */
#include "pictures/DecoderMessages.h"

#include <QtGlobal>
#include <cstdio>
#include <mutex>

namespace tavorine {

namespace {

thread_local DecoderMessages* catching = nullptr;
QtMessageHandler before = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Fatal messages are passed on because Qt ends the program after them, and a caught text would
    // be lost.
    if (catching && type != QtDebugMsg && type != QtFatalMsg) {
        catching->add(message.toStdString(), type == QtCriticalMsg);
        return;
    }
    if (before)
        before(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void installHandler()
{
    static std::once_flag installed;
    // A second installation would store handle itself in before, and passing a message on would
    // then never end.
    std::call_once(installed, [] { before = qInstallMessageHandler(handle); });
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

DecoderMessages::DecoderMessages() : outer_(catching)
{
    installHandler();
    catching = this;
}

DecoderMessages::~DecoderMessages() { catching = outer_; }

void DecoderMessages::add(std::string message, bool critical)
{
    messages_.push_back(std::move(message));
    // damage() reads both lists by one index, so they must grow together.
    critical_.push_back(critical);
}

bool DecoderMessages::tellsOfDamage(const std::string& message, bool critical)
{
    // Padding after the last scan, before the end marker, costs no pixel.
    if (contains(message, "extraneous bytes before marker 0xd9"))
        return false;
    // The texts are matched with case, and a critical message counts whatever else it says.
    return critical || contains(message, "Corrupt JPEG data") || contains(message, "Premature end of JPEG file")
           || contains(message, "Invalid SOS parameters") || contains(message, "Inconsistent progression")
           || contains(message, "CRC error") || contains(message, "Read Error") || contains(message, "truncated");
}

std::string DecoderMessages::damage() const
{
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        if (tellsOfDamage(messages_[i], critical_[i]))
            return messages_[i];
    }
    return {};
}

}  // namespace tavorine
