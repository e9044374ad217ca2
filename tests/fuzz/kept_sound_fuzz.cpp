/*
 * Runs fuzzer bytes through the kept-sound writer and reader in a scratch folder. One kind of
 * input makes a round trip, written as samples and compared after reading; the other is stored
 * unchanged as the file itself, which the reader may refuse or play. Both use the same file name,
 * unlinked at the start of each run.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "music/KeptSound.h"

// A file of the sound cache is read as the program reads it: from a folder,
// checked, then played to its end. Inputs that start with 'K' are kept as a
// sound first and must come back as they were.
namespace {

// The static makes the folder on the first call only; its descriptor then stays open for all later
// runs.
int folder()
{
    static const int fd = [] {
        char path[] = "/tmp/kept_sound_fuzz.XXXXXX";
        if (!::mkdtemp(path))
            std::abort();
        return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }();
    return fd;
}

// Takes bytes 40 to 71 of the input as the key to open it with, so the key asked for varies with
// the file. An input under 72 bytes leaves the key as initialised, and nothing is read past its
// end.
tavorine::KeptSoundHeader::Key keyIn(const std::uint8_t* data, std::size_t size)
{
    tavorine::KeptSoundHeader::Key key{};
    if (size >= 72)
        std::copy(data + 40, data + 72, key.begin());
    return key;
}

void playThrough(tavorine::KeptSoundReader& reader)
{
    std::vector<std::int16_t> period(4096 * 2);
    // A failed read ends the loop too, so a header that claims more frames than can be read does
    // not keep it running.
    while (reader.position() < reader.header().frames && reader.read(period.data(), 4096)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int dir = folder();
    const std::string name = "fuzz.sound";
    ::unlinkat(dir, name.c_str(), 0);
    if (size > 0 && data[0] == 'K') {
        const tavorine::KeptSoundHeader::Key key{};
        auto writer = tavorine::KeptSoundWriter::create(dir, name, key, 44100);
        // A frame is two 16-bit samples, four bytes. An input of 10 bytes gives (10 - 1) / 4 = 2
        // frames, and the last byte is dropped.
        const std::size_t frames = (size - 1) / 4;
        std::vector<std::int16_t> sound(frames * 2);
        // Copied bytewise because data + 1 need not be aligned for 16-bit samples.
        std::copy_n(data + 1, frames * 4, reinterpret_cast<std::uint8_t*>(sound.data()));
        if (!writer || !writer->append(sound.data(), int(frames)) || !writer->finish(frames / 2))
            std::abort();
        auto reader = tavorine::KeptSoundReader::open(dir, name, key, 44100);
        if (!reader)
            std::abort();
        std::vector<std::int16_t> played;
        std::vector<std::int16_t> period(4096 * 2);
        // Each read asks for a full period, but only the frames that belong to the sound are kept:
        // 5000 frames come back as 4096 and then 904.
        for (std::size_t at = 0; at < frames; at += 4096) {
            if (!reader->read(period.data(), 4096))
                std::abort();
            const std::size_t n = std::min<std::size_t>(4096, frames - at);
            played.insert(played.end(), period.begin(), period.begin() + std::ptrdiff_t(n * 2));
        }
        if (played != sound)
            std::abort();
        return 0;
    }
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write aborts as well, so the reader below sees exactly the input.
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size))
        std::abort();
    ::close(fd);
    // A refusal is a normal outcome here.
    if (auto reader = tavorine::KeptSoundReader::open(dir, name, keyIn(data, size), 44100))
        playThrough(*reader);
    return 0;
}
