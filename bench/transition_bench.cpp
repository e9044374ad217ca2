// Each transition of the show on the real stage, on the X server that
// DISPLAY names: for every kind (a slide from each edge, the three wipes,
// the centre mask) the picture enters and leaves ROUNDS times, and the CPU
// time of all threads, their voluntary context switches (wake-ups) and the
// wall time are printed per kind. The pictures' order and places are fixed,
// so two builds can be compared kind by kind. In the show's own windows, or
// where a host would have it: on the root window (root) or in window ID.
//
//   transition_bench PICTURE [FACTOR] [ROUNDS] [root | ID]

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "show/TransitionHost.h"
#include "show/Transitions.h"
#include "desktop/QtStage.h"

namespace {

using namespace tavorine;

// Draws from a list; 0.5 once the list is used up.
class ListedDraws : public RandomSource {
public:
    void reseed() override {}
    double draw() override
    {
        if (draws_.empty())
            return 0.5;
        const double value = draws_.front();
        draws_.pop_front();
        return value;
    }
    void add(double value) { draws_.push_back(value); }

private:
    std::deque<double> draws_;
};

class BenchHost : public TransitionHost {
public:
    BenchHost(QtStage& stage, double step) : stage_(stage), step_(step) {}
    Element& picture() override { return stage_.picture(); }
    Element& mask() override { return stage_.mask(); }
    double screenWidth() override { return stage_.screenWidth(); }
    double screenHeight() override { return stage_.screenHeight(); }
    double slideStep() override { return step_; }
    bool stopRequested() override { return false; }
    RandomSource& random() override { return draws; }
    void step() override { stage_.pump(); }

    ListedDraws draws;

private:
    QtStage& stage_;
    double step_;
};

struct Usage {
    double cpu;
    long wakeups;
    std::chrono::steady_clock::time_point at;
};

Usage usage()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(self.ru_utime) + seconds(self.ru_stime), self.ru_nvcsw, std::chrono::steady_clock::now()};
}

using Transition = void (*)(TransitionHost&, const std::string&, const std::string&);

struct Kind {
    const char* name;
    Transition transition;
    double direction;  // the slide's draw: 1 left, 2 right, 3 top, 4 down
    // Where the exit is another kind of transition.
    Transition exit = nullptr;
};

const Kind kKinds[] = {
    {"slide from the left", MoveIt, 0.1},  {"slide from the right", MoveIt, 0.3},
    {"slide from the top", MoveIt, 0.6},   {"slide from below", MoveIt, 0.9},
    {"wipe from the top", WipeTIt, 0},     {"wipe from the left", WipeLIt, 0},
    {"wipe from the corner", WipeBRIt, 0}, {"centre mask", CenterIt, 0},
    // The corner wipe leaves the element larger than its picture.
    {"corner in, mask out", WipeBRIt, 0, CenterIt},
};

void enterAndLeave(QtStage& stage, BenchHost& host, const Kind& kind, const std::string& picture)
{
    stage.loadPicture(picture);
    stage.picture().setLeft(-stage.picture().width());
    for (int way = 0; way < 2; ++way) {
        const Transition transition = way == 1 && kind.exit ? kind.exit : kind.transition;
        if (transition == MoveIt)
            host.draws.add(kind.direction);
        transition(host, "pic", "rand");
    }
    stage.pump();
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt's own event loop, as the show has it.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: transition_bench PICTURE [FACTOR] [ROUNDS] [root | ID]\n");
        return 2;
    }
    const std::string picture = argv[1];
    const double factor = argc > 2 ? std::atof(argv[2]) : 10;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
    std::unique_ptr<QtStage> own;
    if (argc > 4) {
        ShowTarget target;
        target.kind = std::string(argv[4]) == "root" ? ShowTarget::Kind::RootWindow : ShowTarget::Kind::HostWindow;
        target.windowId = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 0));
        std::string problem;
        own = QtStage::inHostWindow(target, [] { std::exit(1); }, problem);
        if (!own) {
            std::fprintf(stderr, "transition_bench: %s\n", problem.c_str());
            return 1;
        }
    } else {
        own = std::make_unique<QtStage>();
    }
    QtStage& stage = *own;
    stage.showMainWindow();
    BenchHost host(stage, factor);
    if (!stage.loadPicture(picture).loaded) {
        std::fprintf(stderr, "transition_bench: cannot load %s\n", picture.c_str());
        return 1;
    }
    enterAndLeave(stage, host, kKinds[0], picture);

    std::printf("%-22s %8s %8s %10s\n", "transition", "wall s", "cpu %", "wakeups/s");
    Usage sum{0, 0, {}};
    double wall = 0;
    for (const Kind& kind : kKinds) {
        const Usage before = usage();
        for (int round = 0; round < rounds; ++round)
            enterAndLeave(stage, host, kind, picture);
        const Usage after = usage();
        const double seconds = std::chrono::duration<double>(after.at - before.at).count();
        std::printf("%-22s %8.2f %8.2f %10.1f\n", kind.name, seconds, 100 * (after.cpu - before.cpu) / seconds,
                    (after.wakeups - before.wakeups) / seconds);
        sum.cpu += after.cpu - before.cpu;
        sum.wakeups += after.wakeups - before.wakeups;
        wall += seconds;
    }
    std::printf("%-22s %8.2f %8.2f %10.1f\n", "all", wall, 100 * sum.cpu / wall, sum.wakeups / wall);
    return 0;
}
