// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle as the system's saver on a real X server: the server's own
// saver blanks nothing while the watcher waits and gets its settings back
// when the watcher ends or Glimmerby is switched off; the standard calls
// ("xset s activate" and "reset", XScreenSaverSuspend, xdg-screensaver's
// generic path) reach the watcher;
// lock now; logind's lock and its sleep, on a private system bus; and
// org.freedesktop.ScreenSaver's calls that expect no reply.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <memory>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/IdleWatch.h"
#include "tests/e2e/LogindMock.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

constexpr int kTimeoutS = 3;
constexpr int kTimeoutMs = kTimeoutS * 1000;
constexpr int kRunUpMs = 3000;
// The watcher ends an unguarded run with SIGTERM, which the module obeys
// at once.
constexpr int kRunEndsMs = 3000;
const QRect kWindowPlace(300, 200, 240, 160);

class SystemSaverRun : public SaverRun {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
    drive.setParams({{QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("UsePassword"), 0},
                     {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
    // The server's own saver shows as a black window when it comes on.
    ASSERT_EQ(tool(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("noblank")}), 0);
    ASSERT_EQ(tool(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("1")}), 0);
  }

  void TearDown() override {
    if (HasFailure()) {
      grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-system-saver-failed-") +
                        QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        QStringLiteral(".png"));
    }
    watch.stop();
    SaverRun::TearDown();
    tool(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("default")});
    if (HasFailure()) std::fprintf(stderr, "glimmerby-idle said:\n%s\n", qPrintable(watch.log()));
  }

  void guardRuns() const {
    drive.setParams({{QStringLiteral("UsePassword"), -1}, {QStringLiteral("Password"), QStringLiteral("secret")}});
  }

  bool startWatching(int timeoutSeconds = kTimeoutS) {
    watch.writeSettings(true, timeoutSeconds);
    return watch.start();
  }

  // Runs a desktop tool to its end as a session with no desktop of its own
  // would (xdg-screensaver's generic path); its exit code, -1 when it hung.
  int tool(const QString& program, const QStringList& arguments, QString* output = nullptr) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP"})
      environment.remove(QString::fromLatin1(desktop));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    insertHome(environment, drive.home());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
      process.kill();
      process.waitForFinished();
      return -1;
    }
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  QString serverSaverSettings() const {
    QString settings;
    tool(QStringLiteral("xset"), {QStringLiteral("q")}, &settings);
    return settings.section(QStringLiteral("Screen Saver:"), 1).section(QStringLiteral("Colors:"), 0, 0).simplified();
  }

  bool runUpWithin(int ms) {
    return pollUntil([this] { return !watch.runs().isEmpty() && blankScreenShown(); }, ms);
  }
  bool noRunFor(int ms) {
    return !pollUntil([this] { return !watch.runs().isEmpty(); }, ms);
  }
  bool runsEndWithin(int ms) {
    return pollUntil([this] { return watch.runs().isEmpty(); }, ms);
  }

  void TheServerBlanksNothingAndGetsItsSettingsBack(const QString& picture);

  SessionBus bus;
  IdleWatch watch{drive, bus};
};

// The server's own time-out is 1 s: without the watcher standing in, its
// black window would cover the screen from then on.
void SystemSaverRun::TheServerBlanksNothingAndGetsItsSettingsBack(const QString& picture) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(kWindowPlace));
  const QString before = serverSaverSettings();
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  pause(kTimeoutMs - 1000);
  EXPECT_GT(desktopWindowPixels(grabScreen()), kWindowPlace.width() * kWindowPlace.height() / 2)
      << "the screen was blanked before the run";
  ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);
  watch.stop();
  EXPECT_EQ(serverSaverSettings(), before);
}

TEST_F(SystemSaverRun, TheServerBlanksNothingAndGetsItsSettingsBack) {
  TheServerBlanksNothingAndGetsItsSettingsBack(QStringLiteral("e2e-system-saver-run.png"));
}

// Glimmerby switched off while the watcher runs: the server's own saver is
// the session's again, and blanks the screen after its own second.
TEST_F(SystemSaverRun, SwitchedOffTheServerGetsItsSaverBackAtOnce) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(kWindowPlace));
  const QString before = serverSaverSettings();
  ASSERT_TRUE(startWatching(600));
  ASSERT_TRUE(pollUntil([&] { return serverSaverSettings() != before; }, 5000)) << "the server's saver was not taken";
  watch.writeSettings(false, 600);
  EXPECT_TRUE(pollUntil([&] { return serverSaverSettings() == before; }, 5000)) << qPrintable(serverSaverSettings());
  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(pollUntil([&] { return desktopWindowPixels(grabScreen()) == 0; }, 5000))
      << "the server's own saver did not come on";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-system-saver-switched-off.png"));
  EXPECT_TRUE(watch.runs().isEmpty());
  // The server's saver stays on until input; the next run finds it off.
  EXPECT_EQ(tool(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("reset")}), 0);
}

TEST_F(SystemSaverRun, UnderAWindowManagerTheServerBlanksNothing) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  TheServerBlanksNothingAndGetsItsSettingsBack(QStringLiteral("e2e-system-saver-run-openbox.png"));
}

TEST_F(SystemSaverRun, XsetAndXdgScreensaverActivateAndResetTheRun) {
  ASSERT_TRUE(startWatching(600));
  // Xvfb has no DPMS: the power setting cannot be carried out, and says so.
  EXPECT_TRUE(watch.run({QStringLiteral("--status")})
                  .output.contains(QStringLiteral("power: the display has no DPMS: the monitor is never turned off\n")));
  for (const QString& program : {QStringLiteral("xset"), QStringLiteral("xdg-screensaver")}) {
    SCOPED_TRACE(program.toStdString());
    const QStringList prefix = program == QStringLiteral("xset") ? QStringList{QStringLiteral("s")} : QStringList{};
    ASSERT_EQ(tool(program, prefix + QStringList{QStringLiteral("activate")}), 0);
    EXPECT_TRUE(runUpWithin(kRunUpMs));
    ASSERT_EQ(tool(program, prefix + QStringList{QStringLiteral("reset")}), 0);
    EXPECT_TRUE(runsEndWithin(kRunEndsMs));
  }
}

TEST_F(SystemSaverRun, XdgScreensaverSuspendHoldsTheRunOffUntilItsWindowGoes) {
  auto window = std::make_unique<DesktopWindow>();
  ASSERT_TRUE(window->show(kWindowPlace));
  ASSERT_TRUE(startWatching());
  ASSERT_EQ(tool(QStringLiteral("xdg-screensaver"), {QStringLiteral("suspend"), window->id()}), 0);
  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(noRunFor(kTimeoutMs + 2000));
  window.reset();
  EXPECT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs + 2000));
}

// As SDL games and video players call it.
TEST_F(SystemSaverRun, XScreenSaverSuspendHoldsTheRunOff) {
  ASSERT_TRUE(startWatching());
  OtherClient game;
  ASSERT_TRUE(game.connected());
  game.suspendScreenSaver(true);
  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(noRunFor(kTimeoutMs + 2000));
  EXPECT_TRUE(watch.run({QStringLiteral("--status")})
                  .output.contains(QStringLiteral("inhibited: yes\n  by the X server's own screen saver")));
  game.suspendScreenSaver(false);
  EXPECT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
}

TEST_F(SystemSaverRun, LockNowStartsAGuardedRunAndSaysWhenThereIsNothingToLockWith) {
  ASSERT_TRUE(startWatching(600));
  const IdleCommand unguarded = watch.run({QStringLiteral("--lock")});
  EXPECT_EQ(unguarded.exitCode, 1);
  EXPECT_TRUE(unguarded.errors.contains(QStringLiteral("nothing to lock with"))) << qPrintable(unguarded.errors);
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  const QDBusMessage reply = IdleWatch::call(bus.connect(QStringLiteral("e2e-client")), QStringLiteral("Lock"));
  EXPECT_EQ(reply.errorName(), QStringLiteral("net.glimmerby.Idle.Error.NothingToLockWith"));
  EXPECT_TRUE(watch.log().contains(QStringLiteral("there is nothing to lock with")));

  // With a password, the unguarded run makes way for a guarded one.
  guardRuns();
  const IdleCommand locked = watch.run({QStringLiteral("--lock")});
  EXPECT_EQ(locked.exitCode, 0) << qPrintable(locked.errors);
  EXPECT_EQ(locked.output, QStringLiteral("the screen is locked\n"));
  EXPECT_TRUE(pollUntil(
      [this] { return watch.run({QStringLiteral("--status")}).output.contains(QStringLiteral("guarded by a password")); },
      kRunUpMs));
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-system-saver-locked.png"));
}

class LogindRun : public SystemSaverRun {
 protected:
  void SetUp() override {
    SystemSaverRun::SetUp();
    ASSERT_TRUE(logind.start()) << qPrintable(logind.error());
    watch.setVariable(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), logind.address());
    watch.setVariable(QStringLiteral("XDG_SESSION_ID"), kLogindSessionId);
    guardRuns();
  }

  LogindMock logind;
};

TEST_F(LogindRun, LogindsLockLocksAndTheLockedHintFollows) {
  ASSERT_TRUE(startWatching(600));
  EXPECT_FALSE(logind.lockedHint());
  ASSERT_TRUE(logind.lockSession());
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  EXPECT_TRUE(pollUntil([this] { return logind.lockedHint(); }, 1000));
}

// As systemd's user manager starts it: in no session of its own, with no
// XDG_SESSION_ID, it follows the user's graphical session.
TEST_F(LogindRun, WithoutASessionOfItsOwnTheUsersGraphicalSessionLocksIt) {
  watch.setVariable(QStringLiteral("XDG_SESSION_ID"), QString());
  ASSERT_TRUE(startWatching(600));
  ASSERT_TRUE(logind.lockSession());
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  EXPECT_TRUE(pollUntil([this] { return logind.lockedHint(); }, 1000));
}

// The delay is taken at start, held until the locked screen is covered, and
// taken again once the machine woke.
TEST_F(LogindRun, SleepWaitsForTheLockedScreen) {
  ASSERT_TRUE(startWatching(600));
  ASSERT_TRUE(pollUntil([this] { return logind.sleepDelays() == 1; }, 2000));
  ASSERT_TRUE(logind.prepareForSleep(true));
  EXPECT_TRUE(pollUntil([this] { return logind.sleepDelays() == 0; }, 2000, 20));
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  EXPECT_TRUE(logind.lockedHint());
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-system-saver-before-sleep.png"));
  ASSERT_TRUE(logind.prepareForSleep(false));
  EXPECT_TRUE(pollUntil([this] { return logind.sleepDelays() == 1; }, 2000));
}

// dbus-send without --print-reply marks the call as expecting none.
TEST_F(SystemSaverRun, SimulateUserActivityWithoutAReplyEndsAnUnguardedRun) {
  ASSERT_TRUE(startWatching(600));
  ASSERT_EQ(watch.run({QStringLiteral("--activate")}).exitCode, 0);
  ASSERT_TRUE(runUpWithin(kRunUpMs));
  QDBusConnection client = bus.connect(QStringLiteral("e2e-client"));
  EXPECT_EQ(IdleWatch::call(client, QStringLiteral("GetActiveTime")).type(), QDBusMessage::ReplyMessage);
  ASSERT_EQ(tool(QStringLiteral("dbus-send"),
                 {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                  QStringLiteral("--dest=org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                  QStringLiteral("org.freedesktop.ScreenSaver.SimulateUserActivity")}),
            0);
  EXPECT_TRUE(runsEndWithin(kRunEndsMs));
  EXPECT_LE(IdleWatch::call(client, QStringLiteral("GetSessionIdleTime")).arguments().value(0).toUInt(), 3u);
  EXPECT_EQ(IdleWatch::call(client, QStringLiteral("GetActiveTime")).arguments().value(0).toUInt(), 0u);
}

}  // namespace
}  // namespace e2e
