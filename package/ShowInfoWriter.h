#pragma once

#include <optional>
#include <string>

namespace tavorine {

// What an information file says, one field a line in this order; line 7 is
// left empty. Text is UTF-8.
struct ShowInfoFields {
    std::string title;
    std::string author;
    std::string company;
    std::string webAddress;
    std::string email;
    std::string version;
    std::string icon;  // file name relative to the show folder
    std::string speedCode;
    int pictureCount = 0;
};

// The bytes of the information file: ten lines, each ended by CR LF, in
// Windows-1252 when every character fits and the bytes cannot be taken for
// UTF-8 on reading, else in UTF-8. Nothing when a field holds a line break
// or is not UTF-8; problem then says which.
std::optional<std::string> encodeShowInfo(const ShowInfoFields& fields, std::string* problem = nullptr);

}  // namespace tavorine
