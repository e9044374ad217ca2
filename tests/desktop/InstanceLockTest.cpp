/*
 * Runs InstanceLock without XDG_RUNTIME_DIR, so that it falls back to a folder below TMPDIR, and
 * checks when it reports the lock as held elsewhere. The fixture points TMPDIR at a scratch folder
 * before each test, as the environment is shared by the whole process. One test lets two locks
 * meet in the folder the first one made; the other plants a held lock in unsuitable folders.
 */
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/InstanceLock.h"

namespace tavorine {
namespace {

// Without XDG_RUNTIME_DIR the lock lives in <TMPDIR>/tavorine-<uid>.
class InstanceLockFallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime_ = qgetenv("XDG_RUNTIME_DIR");
        tmp_ = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", scratch_.path().toUtf8());
    }

    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", runtime_);
        qputenv("TMPDIR", tmp_);
    }

    QString folder() const { return scratch_.path() + QStringLiteral("/tavorine-%1").arg(::getuid()); }
    std::string path(const QString& name) const { return QFile::encodeName(folder() + name).toStdString(); }

    // A lock held by a live process, as another copy's would be.
    std::unique_ptr<QLockFile> plantLock() const
    {
        // Destroying a QLockFile unlocks it, so the caller has to keep the returned pointer for as
        // long as the lock should count as held.
        auto lock = std::make_unique<QLockFile>(folder() + QStringLiteral("/tavorine.lock"));
        EXPECT_TRUE(lock->tryLock(0));
        return lock;
    }

    QTemporaryDir scratch_;
    QByteArray runtime_;
    QByteArray tmp_;
};

TEST_F(InstanceLockFallbackTest, MakesAPrivateFolderAndLocksInIt)
{
    InstanceLock first;
    EXPECT_FALSE(first.heldElsewhere());
    struct stat status {};
    // lstat does not follow a link, so the mode checked is that of the entry itself.
    ASSERT_EQ(::lstat(path("").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    InstanceLock second;
    EXPECT_TRUE(second.heldElsewhere());
}

// Someone else's folder, or one open to all, is not trusted with the lock:
// a lock planted there must not stop the show.
TEST_F(InstanceLockFallbackTest, IgnoresALockInAFolderThatIsNotPrivate)
{
    // The open folder gets its mode from chmod, because the umask could take bits away from a mode
    // given to mkdir.
    const struct {
        const char* name;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"open to all", [](const std::string& dir) { ::mkdir(dir.c_str(), 0700); ::chmod(dir.c_str(), 0777); }},
        {"a link", [this](const std::string& dir) {
             QDir(scratch_.path()).mkdir(QStringLiteral("elsewhere"));
             QFile::link(scratch_.path() + QStringLiteral("/elsewhere"), QString::fromStdString(dir));
         }},
        {"another user's", [](const std::string& dir) {
             ::mkdir(dir.c_str(), 0700);
             if (::chown(dir.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "changing a folder's owner takes root";
         }},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        // Removes the link an earlier case left, which would otherwise still hold the name the
        // next case needs.
        QFile::remove(folder());
        plant(path(""));
        const auto planted = plantLock();
        InstanceLock lock;
        EXPECT_FALSE(lock.heldElsewhere());
    }
}

}  // namespace
}  // namespace tavorine
