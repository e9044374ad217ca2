/*
 * Runs tryShow against a shell script in place of the real show and compares what reaches standard
 * error, and the status, with what is expected. The fixture writes a one-picture show and points
 * XDG_RUNTIME_DIR at a scratch folder, where the lock file of a running show is looked for. The
 * variable belongs to the whole process, so the destructor puts it back.
 */
#include <gtest/gtest.h>

#include <QLockFile>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/ShowTrial.h"

namespace tavorine {
namespace {

namespace fs = std::filesystem;

class ShowTrialTest : public ::testing::Test {
protected:
    ShowTrialTest()
    {
        test::writePicture(scratch.file("shows/trial/trial.1"), test::drawing(QSize(16, 16)), "PNG");
        request.folder = scratch.file("shows/trial");
        // The XDG rules want a runtime folder open to its user alone, hence mode 0700.
        runtime = scratch.addFolder("runtime");
        ::chmod(runtime.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    ~ShowTrialTest() override
    {
        if (runtimeBefore)
            qputenv("XDG_RUNTIME_DIR", *runtimeBefore);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Initialized before the constructor body sets the variable, so it holds the earlier value. An
    // empty optional means it was unset, which is not the same as set but empty.
    const std::optional<QByteArray> runtimeBefore =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;

    // A stand-in for the show that writes these lines to standard error and ends.
    QString show(const std::string& errors)
    {
        // The text becomes printf's format inside single quotes, so callers write a newline as \\n
        // and must avoid quotes and percent signs.
        const std::string path = scratch.writeText("tavorine", "#!/bin/sh\nprintf '" + errors + "' >&2\nexit 0\n");
        fs::permissions(path, fs::perms::owner_all);
        return QString::fromStdString(path);
    }

    // What try wrote to standard error, and its status.
    std::pair<std::string, int> run(const QString& program)
    {
        testing::internal::CaptureStderr();
        const int status = tryShow(request, program);
        return {testing::internal::GetCapturedStderr(), status};
    }

    fakes::ScratchFolder scratch;
    std::string runtime;
    TryRequest request;
};

TEST_F(ShowTrialTest, aShowThatCannotPlayTunesIsPassedOnWithTheRemedy)
{
    const std::string failure = "tavorine: no sound output: pulseaudio: no server; alsa: no card\\n";
    const std::string remedy =
        "tavorine-pack: try: the show cannot play tunes here; tavorine-pack try --no-music runs it without them\n";
    // The failure is printed twice, yet the remedy is expected once, after the first.
    const auto [said, status] = run(show(failure + failure));
    EXPECT_EQ(status, 0);
    const std::string line = "tavorine: no sound output: pulseaudio: no server; alsa: no card\n";
    EXPECT_EQ(said, line + remedy + line);

    request.music = false;
    // The script ends without a newline here, and one is expected to be added.
    EXPECT_EQ(run(show("tavorine: a line of its own")).first, "tavorine: a line of its own\n");
}

TEST_F(ShowTrialTest, anotherShowRunningIsSaidAndNoShowStarted)
{
    // QLockFile records the process that holds it, here the test itself, which is why the message
    // must name applicationPid.
    QLockFile running(QString::fromStdString(runtime + "/tavorine.lock"));
    ASSERT_TRUE(running.tryLock(0));
    const auto [said, status] = run(show("tavorine: started\\n"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "tavorine-pack: try: another show is running (process " + std::to_string(QCoreApplication::applicationPid())
                        + "); end it, and try again\n");
    // The same request goes through once the lock is free, so the lock alone was what held it
    // back.
    running.unlock();
    EXPECT_EQ(run(show("tavorine: started\\n")).first, "tavorine: started\n");
}

}  // namespace
}  // namespace tavorine
