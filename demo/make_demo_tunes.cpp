// Writes the demo show's tunes, test1.mid, test2.mid, …, into a folder.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "demo/DemoTunes.h"

// Exits with 2 for wrong usage, 1 for a reported failure and 0 once the tunes are written.
int main(int argc, char* argv[])
{
    using namespace tavorine;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_tunes FOLDER TUNES\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_demo_tunes: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    try {
        const std::vector<MidiWriter> tunes = demoTunes();
        const int expected = std::atoi(argv[2]);
        // Checked before the first file is opened, so a mismatch writes no tune. Text that is not
        // a number gives 0 from atoi.
        if (expected != int(tunes.size())) {
            std::fprintf(stderr, "make_demo_tunes: the build expects %d tunes but %d are written\n", expected,
                         int(tunes.size()));
            return 1;
        }
        for (std::size_t i = 0; i < tunes.size(); ++i) {
            // Names count from 1, so tunes[0] goes to test1.mid.
            const std::string path = (folder / ("test" + std::to_string(i + 1) + ".mid")).string();
            // The first failure stops the run; tunes already written stay in the folder.
            if (!tunes[i].save(path)) {
                std::fprintf(stderr, "make_demo_tunes: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_tunes: %s\n", e.what());
        return 1;
    }
    return 0;
}
