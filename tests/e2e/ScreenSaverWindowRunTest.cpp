// SPDX-License-Identifier: GPL-3.0-or-later
// The Screen Saver window of "Glimmerby Settings" as the owner meets it, on a
// bare X server and under openbox with a tint2 panel: the delay set there is
// written to WIN.INI, and the idle watcher that runs brings the screen saver
// at the new time, not at the old one and not before.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <memory>

#include "tests/e2e/ConfigDialog.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/IdleWatch.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

constexpr int kMinuteMs = 60000;
constexpr int kRunUpMs = 3000;

class ScreenSaverWindowRun : public SaverRun, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
    drive.setParams({{QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("UsePassword"), 0},
                     {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
    if (!GetParam()) return;
    session = std::make_unique<WindowManagerSession>();
    ASSERT_TRUE(session->start()) << qPrintable(session->error());
  }
  void TearDown() override {
    if (settings.state() != QProcess::NotRunning) {
      settings.kill();
      settings.waitForFinished();
    }
    watch.stop();
    SaverRun::TearDown();
    if (HasFailure()) std::fprintf(stderr, "glimmerby-idle said:\n%s\n", qPrintable(watch.log()));
    session.reset();
  }
  QString shot(const char* what) const {
    return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-screen-saver-%1-%2.png")
        .arg(QLatin1String(what), GetParam() ? QStringLiteral("openbox") : QStringLiteral("bare"));
  }
  bool runShown() { return !watch.runs().isEmpty() && blankScreenShown(); }

  SessionBus bus;
  IdleWatch watch{drive, bus};
  QProcess settings;
  std::unique_ptr<WindowManagerSession> session;
};

TEST_P(ScreenSaverWindowRun, TheDelaySetThereBringsTheRunAtTheNewTime) {
  watch.writeSettings(true, 3600);
  ASSERT_TRUE(watch.start()) << qPrintable(watch.log());
  settings.setProcessEnvironment(watch.environment());
  settings.setProcessChannelMode(QProcess::ForwardedChannels);
  settings.start(binary(QStringLiteral("glimmerby-settings")), {QStringLiteral("--screen-saver")});
  const std::optional<Dialog> window = windowOf(settings.processId(), QStringLiteral("Screen Saver"), 15000);
  ASSERT_TRUE(window) << "no window named \"Screen Saver\"";
  ASSERT_TRUE(pollUntil([&] { return grabScreen().pixel(window->place.center()) != qRgb(0, 0, 0); }, 5000))
      << "the window is not painted";
  grabScreen().save(shot("window"));

  // The owner clicks into the window and types a delay of one minute.
  ASSERT_TRUE(clickAt(window->place.topLeft() + QPoint(window->place.width() / 2, 8)));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+d"), QStringLiteral("ctrl+a")}));
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("1")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  QElapsedTimer sinceInput;
  sinceInput.start();
  ASSERT_TRUE(settings.waitForFinished(10000)) << "OK did not close the window";
  QFile winIni(drive.root() + QStringLiteral("/WINDOWS/WIN.INI"));
  ASSERT_TRUE(winIni.open(QIODevice::ReadOnly));
  EXPECT_TRUE(winIni.readAll().contains("ScreenSaveTimeOut=60\r\n"));

  EXPECT_FALSE(pollUntil([&] { return runShown(); }, kMinuteMs - 1500 - int(sinceInput.elapsed())))
      << "the run came before the new time-out";
  EXPECT_TRUE(pollUntil([&] { return runShown(); }, kRunUpMs + 3000)) << "no run at the new time-out";
  EXPECT_GE(sinceInput.elapsed(), kMinuteMs - 1500);
  grabScreen().save(shot("run"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScreenSaverWindowRun, testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("openbox") : std::string("bare"); });

}  // namespace
}  // namespace e2e
