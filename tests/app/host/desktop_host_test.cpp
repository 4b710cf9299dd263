/*
 * Checks the main window's title, start size, icon and minimum size on screen, and that the
 * program started with no display to reach exits normally with a nonzero code and a final error
 * line.
 */
#include "app/host/main_window.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensAtItsStartSizeAndKeepsItsMinimum)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Taktra · A Quillmoor product"));
    EXPECT_EQ(window.size(), QSize(1180, 820));

    window.resize(200, 200);
    // A request below the minimum is raised to 360 by 560, while a larger request is kept as
    // asked.
    EXPECT_EQ(window.size(), QSize(360, 560));
    window.resize(2400, 1600);
    EXPECT_EQ(window.size(), QSize(2400, 1600));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST(DesktopHost, WithoutADisplayItSaysWhyAndFails)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", "");
    env.insert("WAYLAND_DISPLAY", "");
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.start(TAKTRA_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit); // not killed by a signal (no abort)
    EXPECT_NE(program.exitCode(), 0);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
    // Only the text from the last occurrence of the error prefix is checked, so earlier output on
    // standard error does not affect the result.
    const QString lastLines = error.mid(error.lastIndexOf("error while running Taktra"));
    EXPECT_TRUE(lastLines.startsWith("error while running Taktra: ")) << error.toStdString();
}
