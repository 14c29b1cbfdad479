// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop saver's host: its window's reaction to input, and the saver's
// program, which is started into the window with its saved settings and ends
// with the host, even when the host is ended by a signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>

#include "tests/tools/ExecutableRun.h"
#include "tools/hack/HackWindow.h"

namespace {

class HackWindowTest : public ::testing::Test {
 protected:
  HackWindowTest()
      : window_(QGuiApplication::primaryScreen()->geometry(), QStringLiteral("Maze"), [this] { ++passersBy_; }) {
    window_.start();
  }

  hack::HackWindow window_;
  int passersBy_ = 0;
};

TEST_F(HackWindowTest, CoversItsScreenUnderTheSaversName) {
  EXPECT_EQ(window_.geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(window_.title(), QStringLiteral("Maze"));
  EXPECT_TRUE(window_.isVisible());
}

TEST_F(HackWindowTest, AKeyOrAClickIsAPasserBy) {
  QTest::keyClick(&window_, Qt::Key_Space);
  EXPECT_EQ(passersBy_, 1);
  QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(passersBy_, 2);
}

TEST_F(HackWindowTest, OnlyAMovementOfMoreThanAFewPixelsIsAPasserBy) {
  QTest::mouseMove(&window_, QPoint(100, 100));
  QTest::mouseMove(&window_, QPoint(102, 101));
  QTest::mouseMove(&window_, QPoint(97, 100));
  EXPECT_EQ(passersBy_, 0);
  QTest::mouseMove(&window_, QPoint(104, 102));
  EXPECT_GE(passersBy_, 1);
}

// A saver's program that notes its arguments and its SIGTERM in a log.
class HackProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(home()));
    write(program(), "#!/bin/sh\ntrap 'echo TERM >> \"$0.log\"; exit 0' TERM\necho \"$@\" > \"$0.log\"\n"
                     "while :; do sleep 0.05; done\n");
    QFile(program()).setPermissions(QFile(program()).permissions() | QFileDevice::ExeOwner);
  }
  void TearDown() override {
    host_.kill();
    host_.waitForFinished(5000);
  }

  QString program() const { return dir_.filePath(QStringLiteral("maze")); }
  QString home() const { return dir_.filePath(QStringLiteral("home")); }
  QByteArray log() const { return tools_test::readAll(program() + QStringLiteral(".log")); }
  void write(const QString& path, const QByteArray& content) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  void startHost(const QStringList& moduleArguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home());
    host_.setProcessEnvironment(environment);
    host_.start(tools_test::binary(QStringLiteral("glimmerby-hack")),
                QStringList{"--saver-name=Maze", "--saver-program=" + program(), "--module=/drive/MAZE.SCR", "--"} +
                    moduleArguments);
    ASSERT_TRUE(host_.waitForStarted(10000));
  }

  template <typename Condition>
  static bool within(int ms, Condition done) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (done()) return true;
      QThread::msleep(50);
    }
    return done();
  }

  QTemporaryDir dir_;
  QProcess host_;
};

TEST_F(HackProcessTest, TheProgramDrawsIntoTheWindowWithItsSavedSettingsAndEndsWithAHostEndedBySigterm) {
  write(home() + QStringLiteral("/.xscreensaver"), "programs: \\\n  maze --root --grid-size 4 \\n\n");
  startHost({QStringLiteral("/s")});
  ASSERT_TRUE(within(10000, [&] { return log().startsWith("-window-id "); })) << log().toStdString();
  EXPECT_TRUE(log().endsWith(" --grid-size 4\n")) << log().toStdString();
  ::kill(static_cast<pid_t>(host_.processId()), SIGTERM);
  EXPECT_TRUE(within(5000, [&] { return log().endsWith("TERM\n"); })) << log().toStdString();
}

TEST_F(HackProcessTest, AProgramThatEndsByItselfEndsTheHost) {
  write(program(), "#!/bin/sh\nexit 3\n");
  startHost({QStringLiteral("/s")});
  ASSERT_TRUE(host_.waitForFinished(10000));
  EXPECT_EQ(host_.exitCode(), 1);
  EXPECT_TRUE(host_.readAllStandardError().contains("ended by itself: exit code 3"));
}

TEST_F(HackProcessTest, AMissingProgramIsReportedAndNothingRuns) {
  QFile::remove(program());
  startHost({QStringLiteral("/s")});
  ASSERT_TRUE(host_.waitForFinished(10000));
  EXPECT_EQ(host_.exitCode(), 1);
  EXPECT_TRUE(host_.readAllStandardError().contains("/drive/MAZE.SCR: Maze is not installed"));
}

}  // namespace
