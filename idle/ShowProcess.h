#pragma once

#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>

#include "idle/core/ShowRunner.h"

namespace tavorine {

// The show as a child process: `<program> /s`, with the watcher's own
// environment and output. The child gets SIGTERM should the watcher die
// first, so no show outlives it.
class ShowProcess : public ShowRunner {
public:
    struct Events {
        std::function<void()> started;
        // How it ended: "exit code 0", "ended by SIGTERM".
        std::function<void(const std::string&)> ended;
    };

    ShowProcess(QString program, Events events);
    // A show still running is killed, and its end goes untold.
    ~ShowProcess() override;

    bool start(std::string& problem) override;
    // SIGTERM, then SIGKILL when the show has not ended after 2.5 s.
    void stop() override;

    const QString& program() const { return program_; }

private:
    QString program_;
    Events events_;
    QProcess process_;
    QTimer killTimer_;
};

}  // namespace tavorine
