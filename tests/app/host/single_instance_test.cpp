#include "app/host/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(SingleInstance, ALaterCopyAsksTheFirstToComeForward)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.isFirst());
    int activations = 0;
    first.onActivate([&] { ++activations; });

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.isFirst());
    EXPECT_TRUE(second.activateFirst());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 3000));

    // Another folder is another user's: its copy runs on its own.
    QTemporaryDir elsewhere;
    EXPECT_TRUE(SingleInstance(elsewhere.path()).isFirst());
    // A folder where no lock can be made does not keep Taktra from starting.
    QFile plainFile(elsewhere.filePath("plain-file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    EXPECT_TRUE(SingleInstance(elsewhere.filePath("plain-file/folder")).isFirst());
}

// The program itself, on a data folder of its own, without a display.
class TaktraProcess : public QProcess {
public:
    explicit TaktraProcess(const QString& dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dataHome);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        setProcessEnvironment(env);
        start(TAKTRA_PROGRAM, {});
    }
    ~TaktraProcess() override
    {
        kill();
        waitForFinished(5000);
    }
};

TEST(SingleInstance, ASecondStartEndsWithSuccessAndALockLeftByADeadCopyIsTakenOver)
{
    QTemporaryDir dataHome;
    const QString lock = QDir(dataHome.path()).filePath("com.quillmoor.taktra/taktra.lock");
    {
        TaktraProcess running(dataHome.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lock); }, 20000));

        TaktraProcess second(dataHome.path());
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardError().indexOf("already running"), -1); // it reached the first
        EXPECT_EQ(running.state(), QProcess::Running);
    } // killed, as by kill -9: the lock file stays behind

    ASSERT_TRUE(QFileInfo::exists(lock));
    TaktraProcess next(dataHome.path());
    EXPECT_FALSE(next.waitForFinished(3000)); // it takes the stale lock and runs
    EXPECT_EQ(next.state(), QProcess::Running);
}
