// One program per user: a second start hands over to the running program and
// ends; a lock left by a program that was killed blocks nothing.

#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"

namespace corvane {
namespace {

TEST(SingleInstance, SecondStartAsksTheFirstToShowItself) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path().toStdString());
    ASSERT_TRUE(first.TryBecomeTheOne());
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);

    SingleInstance second(runtime.path().toStdString());
    EXPECT_FALSE(second.TryBecomeTheOne());
    // The second start asks and waits for the answer, as its own process would.
    bool answered = false;
    std::thread asking([&] { answered = second.AskTheOneToShow(); });
    EXPECT_TRUE(test::RunUntil([&] { return shown.count() == 1; }));
    asking.join();
    EXPECT_TRUE(answered);
}

TEST(SingleInstance, NobodyToAskWhenNoProgramRuns) {
    QTemporaryDir runtime;
    SingleInstance lonely(runtime.path().toStdString());
    EXPECT_FALSE(lonely.AskTheOneToShow());
    EXPECT_TRUE(lonely.TryBecomeTheOne());
}

// The real program, twice, as a user's two clicks on its icon start it.
class ProgramStarts : public ::testing::Test {
  protected:
    ProgramStarts() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", root_.path() + "/runtime");
        env.insert("XDG_CONFIG_HOME", root_.path() + "/config");
        env.insert("XDG_DATA_HOME", root_.path() + "/share");
        env.insert("HOME", root_.path() + "/home");
        for (const char* folder : {"/runtime", "/config", "/share", "/home"})
            QDir().mkpath(root_.path() + folder);
        QFile::setPermissions(root_.path() + "/runtime", QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
        env_ = env;
    }
    ~ProgramStarts() override {
        for (QProcess* process : {&first_, &second_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void Start(QProcess& process) {
        process.setProcessEnvironment(env_);
        process.setProgram(QStringLiteral(CORVANE_PROGRAM));
        process.start();
        ASSERT_TRUE(process.waitForStarted());
    }
    // The first program has come as far as its windows: it holds the lock, it
    // listens for later starts, and its create steps have written what they write
    // (the window layout's key is the last of it).
    bool Running() {
        // Nothing happens in this process meanwhile: look every few milliseconds.
        const QString registry = root_.path() + "/config/Corvane/registry.reg";
        for (int waited = 0; waited < 30'000; waited += 20) {
            if (QFile::exists(root_.path() + "/runtime/corvane.lock") &&
                QFile::exists(root_.path() + "/runtime/corvane.socket") &&
                test::ReadFileBytes(registry.toStdString()).find("SMSClient\\WINDOW]") !=
                    std::string::npos)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir root_;
    QProcessEnvironment env_;
    QProcess first_;
    QProcess second_;
};

TEST_F(ProgramStarts, SecondStartHandsOverAndEndsWithoutTouchingAFile) {
    Start(first_);
    ASSERT_TRUE(Running());
    const QString registry = root_.path() + "/config/Corvane/registry.reg";
    const std::string settingsBefore = test::ReadFileBytes(registry.toStdString());
    const QDateTime modifiedBefore = QFileInfo(registry).lastModified();

    Start(second_);
    ASSERT_TRUE(second_.waitForFinished(30'000));
    EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second_.exitCode(), 0);
    EXPECT_EQ(first_.state(), QProcess::Running);
    EXPECT_EQ(test::ReadFileBytes(registry.toStdString()), settingsBefore);
    EXPECT_EQ(QFileInfo(registry).lastModified(), modifiedBefore);
}

TEST_F(ProgramStarts, LockOfAKilledProgramBlocksNoStart) {
    Start(first_);
    ASSERT_TRUE(Running());
    ::kill(pid_t(first_.processId()), SIGKILL);
    ASSERT_TRUE(first_.waitForFinished());
    ASSERT_TRUE(QFile::exists(root_.path() + "/runtime/corvane.lock"));

    Start(second_);
    // It starts for real: still running a good while later.
    EXPECT_FALSE(second_.waitForFinished(3000));
    EXPECT_EQ(second_.state(), QProcess::Running);
}

}  // namespace
}  // namespace corvane
