// SPDX-License-Identifier: GPL-3.0-or-later
// The sample saver in a real X server without a window manager, driven by
// xdotool: the screen saver covers the screen and ends on movement, and the
// settings box closes with its OK button.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "tests/tools/ExecutableRun.h"

namespace {

constexpr int kWaitMs = 10000;

// An Xvfb server on a display number it picks itself.
class XServer {
 public:
  XServer() {
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!server_.waitForStarted(kWaitMs) || !server_.waitForReadyRead(kWaitMs)) return;
    display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
  }
  ~XServer() {
    server_.kill();
    server_.waitForFinished(kWaitMs);
  }

  bool running() const { return display_.size() > 1; }
  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
  }
  QStringList xdotool(const QStringList& arguments) const {
    return tools_test::run(QStringLiteral("xdotool"), arguments, kWaitMs, environment()).lines;
  }

 private:
  QProcess server_;
  QString display_;
};

class StarfieldXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "Xvfb and xdotool are needed";
    ASSERT_TRUE(x_.running());
  }
  void TearDown() override {
    saver_.kill();
    saver_.waitForFinished(kWaitMs);
  }

  // Starts starfield and returns the geometry of its visible window.
  QStringList start(const QString& mode) {
    saver_.setProcessEnvironment(x_.environment());
    saver_.start(tools_test::binary(QStringLiteral("starfield")), {mode});
    const QStringList found = x_.xdotool(
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QStringLiteral("^Starfield$")});
    if (found.isEmpty()) return {};
    window_ = found.first();
    return x_.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_});
  }

  bool endsCleanly() { return saver_.waitForFinished(kWaitMs) && saver_.exitCode() == 0; }

  XServer x_;
  QProcess saver_;
  QString window_;
};

TEST_F(StarfieldXTest, SaverCoversTheScreenAndEndsOnMouseMovement) {
  const QStringList geometry = start(QStringLiteral("/s"));
  for (const char* line : {"X=0", "Y=0", "WIDTH=800", "HEIGHT=600"})
    EXPECT_TRUE(geometry.contains(QString::fromLatin1(line))) << line << " in " << geometry.join(' ').toStdString();
  // Apart, so that the toolkit does not fold the two movements into one.
  x_.xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")});
  QThread::msleep(300);
  x_.xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")});
  EXPECT_TRUE(endsCleanly());
}

TEST_F(StarfieldXTest, SettingsBoxClosesWithItsOkButton) {
  const QStringList geometry = start(QStringLiteral("/c"));
  ASSERT_FALSE(geometry.isEmpty());
  EXPECT_FALSE(geometry.contains(QStringLiteral("WIDTH=800"))) << "a small box, not the saver";
  x_.xdotool({QStringLiteral("windowfocus"), window_});
  x_.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  EXPECT_TRUE(endsCleanly());
}

}  // namespace
