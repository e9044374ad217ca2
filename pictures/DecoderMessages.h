#pragma once

#include <string>
#include <vector>

namespace tavorine {

// The messages that Qt and its image readers give while a picture is read
// on this thread, caught instead of printed: libjpeg's and libpng's
// warnings name no file, and some of them are the only sign that a picture
// is damaged (a JPEG cut short decodes to grey, with "premature end of data
// segment"). Messages of other threads, and of this one once caught no
// more, go where they went before.
class DecoderMessages {
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }

    // The first message caught that says the picture's data is damaged;
    // empty when none does (a colour profile out of date, say).
    std::string damage() const;

    // Whether a reader's message says the picture's data is damaged.
    static bool tellsOfDamage(const std::string& message, bool critical);

    // Called by the message handler.
    void add(std::string message, bool critical);

private:
    DecoderMessages* outer_;
    std::vector<std::string> messages_;
    std::vector<bool> critical_;
};

}  // namespace tavorine
