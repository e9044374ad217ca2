// Times the options dialog on a large package folder: until the dialog is
// shown, listed and painted, and the update of the information panel for
// each pick of a show. It prints the wall-clock time at which the dialog
// was shown, so that the caller can count from before the process started.
//
//   options_bench make FOLDER COUNT   writes COUNT shows, each with an
//                                     information file and an icon
//   options_bench run FOLDER PICKS    opens the dialog on FOLDER and picks
//                                     PICKS shows spread over the list

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "about/AboutLauncher.h"
#include "options/ConfigForm.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set with the globals, before main is entered, so shownMs counts from slightly ahead of it.
const Clock::time_point kStart = Clock::now();

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keeps the desktop out of the timing: a message goes to standard error instead of a box that
// waits for a click, and the pointer, screen saver and process end calls do nothing.
class BenchSystem : public tavorine::System {
public:
    bool previousInstance() override { return false; }
    void setTitle(const std::string& title) override { title_ = title; }
    std::string title() const override { return title_; }
    void messageBox(const std::string& prompt, MessageStyle) override { std::fprintf(stderr, "message: %s\n", prompt.c_str()); }
    void showPointer(bool) override {}
    void setScreenSaverActive(bool) override {}
    void endProcess() override {}

private:
    std::string title_ = "Tavorine";
};

class MemoryStore : public tavorine::SettingsStore {
public:
    std::string read(const std::string& key) override { return values_[key]; }
    void write(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool sync() override { return true; }
    std::string location() const override { return "memory"; }

private:
    std::map<std::string, std::string> values_;
};

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the dialog handles the event, yet both happen inside one event
        // delivery, so by the time the loop in runDialog looks at the count, the paint is done.
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Stops with 1 at the first file that cannot be saved or opened, leaving the shows made so far.
int makeShows(const QString& folder, int count)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    for (int number = 1; number <= count; ++number) {
        const QString name = QStringLiteral("show%1").arg(number, 4, 10, QLatin1Char('0'));
        const QString dir = folder + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        // 37 and 360 share no factor, so 360 shows in a row get different hues: 1 gives 37, 10
        // gives 10.
        icon.fill(QColor::fromHsv(number * 37 % 360, 200, 220));
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the save.
        QPainter(&icon).drawEllipse(8, 8, 48, 48);
        if (!icon.save(dir + QStringLiteral("/icon.png")))
            return 1;
        QFile info(dir + QLatin1Char('/') + name + QStringLiteral(".tvr"));
        if (!info.open(QIODevice::WriteOnly))
            return 1;
        // For show 7 the last two lines are 5 (2 + 7 % 4) and 8 (7 % 50 + 1).
        info.write(QStringLiteral("Show number %1\r\nAn Author\r\nA Company\r\nhttps://example.org/%1\r\n"
                                  "show%1@example.org\r\n1.%1\r\n\r\nicon.png\r\n%2\r\n%3\r\n")
                       .arg(number)
                       .arg(2 + number % 4)
                       .arg(number % 50 + 1)
                       .toUtf8());
    }
    return 0;
}

// Needs at least one pick, which main sees to, and at least one listed show, since the index is a
// remainder by the count.
int runDialog(int argc, char** argv, const QString& folder, int picks)
{
    QApplication app(argc, argv);
    BenchSystem system;
    MemoryStore store;
    store.write("TVRdir", folder.toStdString());
    // Declared before form, whose callback refers to it, so it is destroyed after form.
    tavorine::AboutLauncher about(system, [] { return std::optional<double>(); });
    tavorine::ConfigForm form({system, store, [] { return std::map<std::string, std::string>(); },
                               [] { return std::string(); }, folder, [&about] { about.show(); },
                               [](QWidget&, const QString&) { return QString(); }});
    PaintCounter painted;
    form.installEventFilter(&painted);

    const Clock::time_point loadStart = Clock::now();
    form.load();
    const double loadMs = millisecondsSince(loadStart);
    while (painted.paints == 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const double shownMs = millisecondsSince(kStart);
    // Taken from system_clock because the zero of steady_clock is unspecified and means nothing to
    // the caller.
    const auto shownAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());

    auto* list = form.findChild<QComboBox*>(QStringLiteral("TVRcombo"));
    std::vector<double> updates;
    for (int pick = 0; pick < picks; ++pick) {
        // A stride of the prime 7919 scatters the picks: with 1000 shows listed they run 0, 919,
        // 838. The wide type matters from pick 271182 on, where the product passes a 32-bit int.
        const int index = static_cast<int>(static_cast<long long>(pick) * 7919 % list->count());
        const Clock::time_point start = Clock::now();
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is sent by hand.
        emit list->activated(index);
        // Paints at once instead of queueing, so the painting falls inside the measured time.
        form.repaint();
        updates.push_back(millisecondsSince(start));
    }
    // Sorted, so positions give the figures below: of 100 picks, index 50, 95 and 99; a single
    // pick serves for all three.
    std::sort(updates.begin(), updates.end());
    std::printf("platform %s, %d shows listed\n", qPrintable(QGuiApplication::platformName()), list->count());
    std::printf("shown-at-ns %lld\n", static_cast<long long>(shownAt.count()));
    std::printf("main() entered to dialog shown, listed and painted: %.1f ms\n", shownMs);
    std::printf("  of which the load sequence: %.1f ms\n", loadMs);
    std::printf("panel update per pick, %d picks: median %.2f ms, 95th %.2f ms, worst %.2f ms (target 30)\n",
                picks, updates[updates.size() / 2], updates[updates.size() * 95 / 100], updates.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "make")
        return makeShows(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "run")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]), std::max(1, std::atoi(argv[3])));
    std::fprintf(stderr, "usage: %s make FOLDER COUNT | run FOLDER PICKS\n", argv[0]);
    return 2;
}
