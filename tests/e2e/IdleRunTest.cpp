// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle as the session runs it, on a private bus: the run comes up
// after the idle time-out and not before, input ends it and the count starts
// again, inhibitions and ScreenSaveActive keep it off, and a guarded run that
// is killed leaves the screen covered and grabbed until a new run is up, with
// no key reaching another program's window meanwhile; a new run that cannot
// read its data file says so above the cover, and the screen stays locked
// until the password the run was guarded by is typed.
#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <memory>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/IdleWatch.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ResizableMonitor.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"
#include "tests/support/FileLockedElsewhere.h"

namespace e2e {
namespace {

bool allBlack(const QImage& picture);

constexpr int kTimeoutS = 2;
constexpr int kTimeoutMs = kTimeoutS * 1000;
// Time for a started run to show its blank screen.
constexpr int kRunUpMs = 3000;
// The run takes no input before its strip scrolls, 8 s after its start.
constexpr int kArmedAfterMs = 8500;

class IdleRun : public SaverRun {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
    // A run that input ends, without a menu, and no saver above it to take
    // the input first.
    drive.setParams({{QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("UsePassword"), 0},
                     {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  }

  void TearDown() override {
    if (HasFailure()) {
      grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-failed-") +
                        QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        QStringLiteral(".png"));
    }
    watch.stop();
    SaverRun::TearDown();
    if (HasFailure()) std::fprintf(stderr, "glimmerby-idle said:\n%s\n", qPrintable(watch.log()));
  }

  void guardRuns() const {
    drive.setParams({{QStringLiteral("UsePassword"), -1}, {QStringLiteral("Password"), QStringLiteral("secret")}});
  }

  bool startWatching(bool active = true, int timeoutSeconds = kTimeoutS) {
    watch.writeSettings(active, timeoutSeconds);
    return watch.start();
  }

  bool runUpWithin(int ms) {
    return pollUntil([this] { return !watch.runs().isEmpty() && blankScreenShown(); }, ms);
  }

  // True when no run came up for all of ms.
  bool noRunFor(int ms) {
    return !pollUntil([this] { return !watch.runs().isEmpty(); }, ms);
  }

  // From input on, the time until a run is there, or -1 when none came.
  qint64 msToNextRun() {
    QElapsedTimer since;
    since.start();
    if (!pollUntil([this] { return !watch.runs().isEmpty(); }, kTimeoutMs + kRunUpMs, 20)) return -1;
    return since.elapsed();
  }

  // Another program's window that has the focus, and takes keys.
  static void focusTakingKeys(DesktopWindow& window) {
    ASSERT_TRUE(window.focus());
    ASSERT_TRUE(typeText(QStringLiteral("ab")));
    ASSERT_TRUE(pollUntil([&] { return window.keysReceived() >= 2; }, kRunUpMs)) << "the window takes no keys";
  }

  // A guarded run up, with the keyboard grabbed, over another program's
  // window that had the focus and took keys before it.
  void GuardedRunOver(DesktopWindow& window, const QRect& place = QRect(120, 120, 360, 240)) {
    guardRuns();
    ASSERT_TRUE(window.show(place));
    focusTakingKeys(window);
    ASSERT_TRUE(startWatching());
    ASSERT_TRUE(nudgePointer());
    ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
    ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  }

  // What becomes of the data file while a guarded run is up.
  enum class DataFileLoss { Removed, Damaged, DirectoryGone };

  // The data file goes, or is damaged, or its directory goes, and the run
  // that is up is killed: where the new run's "Uh oh!" box stands, once it is
  // up.
  std::optional<QRect> RestartWithoutTheDataFile(DataFileLoss loss = DataFileLoss::Removed) {
    const QString database = drive.databaseFile();
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(database + suffix);
    if (loss == DataFileLoss::Removed) QFile::remove(database);
    if (loss == DataFileLoss::Damaged) {
      QFile file(database);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray(8192, 'x'));
    }
    if (loss == DataFileLoss::DirectoryGone) {
      const QString directory = QFileInfo(database).absolutePath();
      EXPECT_TRUE(QDir().rename(directory, directory + QStringLiteral(".gone")));
    }
    killProcess(watch.runs().first());
    QStringList boxes;
    if (!pollUntil([&] { return !(boxes = windowsNamed(QStringLiteral("Uh oh!"))).isEmpty(); }, kRunUpMs)) return {};
    return geometryOf(boxes.first());
  }

  // The watcher's own password box in the middle of the screen, over the
  // black cover, and nothing of the desktop.
  static bool passwordBoxOnTheCover(const QImage& screen, const QRect& monitor) {
    QRect box(0, 0, 300, 60);
    box.moveCenter(monitor.center());
    return greyWindowPainted(screen, box) && desktopWindowPixels(screen) == 0;
  }

  // The owner answers the box with OK; the screen stays covered, the
  // watcher's box takes the password, a wrong one keeps it locked, and the
  // right one gives it back. No key typed reaches the window under it.
  void ThePasswordOpensTheScreenThatStaysLocked(DesktopWindow& window, const QRect& monitor,
                                                const QString& picture) {
    const int keysBefore = window.keysReceived();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(pollUntil([this] { return watch.runs().isEmpty(); }, kRunUpMs)) << "the run did not end";
    ASSERT_TRUE(pollUntil([&] { return passwordBoxOnTheCover(grabScreen(), monitor); }, kRunUpMs))
        << "no password box on the cover";
    EXPECT_TRUE(keyboardGrabbedElsewhere());
    grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);
    ASSERT_TRUE(typeText(QStringLiteral("guess")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    pause(1000);
    EXPECT_TRUE(passwordBoxOnTheCover(grabScreen(), monitor)) << "a wrong password opened the screen";
    pause(1500);  // the wait after a wrong password
    ASSERT_TRUE(typeText(QStringLiteral("secret")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, kRunUpMs))
        << "the password did not give the desktop back";
    EXPECT_FALSE(keyboardGrabbedElsewhere());
    EXPECT_EQ(window.keysReceived(), keysBefore) << "keys typed at the lock reached the window";
    EXPECT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("the password was given")); }, 1000));
    EXPECT_FALSE(watch.log().contains(QStringLiteral("secret"))) << "the password was logged";
  }

  // Another program's window on each monitor, for the cover to hide, and a
  // guarded run up over them.
  void GuardedRunOnTwoMonitors(TwoMonitors& monitors, DesktopWindow& left, DesktopWindow& right) {
    guardRuns();
    ASSERT_TRUE(monitors.start(QSize(480, 360))) << qPrintable(monitors.error());
    ASSERT_TRUE(left.show(QRect(monitors.monitor(0).topLeft() + QPoint(60, 60), QSize(200, 150))));
    ASSERT_TRUE(right.show(QRect(monitors.monitor(1).topLeft() + QPoint(60, 60), QSize(200, 150))));
    ASSERT_TRUE(startWatching());
    ASSERT_TRUE(nudgePointer());
    ASSERT_TRUE(pollUntil([this] { return !watch.runs().isEmpty(); }, kTimeoutMs + kRunUpMs));
  }

  void KillTheGuardedRun(const QString& picture, DesktopWindow& window, bool slowWatcher);
  void NoKeyReachesAWindowThatTookTheFocusDuringTheRun(const QString& picture);
  void AWatcherStartedAgainTakesTheGuardedRunOver(const QString& picture, bool killed = false);
  void ARestartThatCannotReadItsDataFileLeavesTheScreenLockedUntilThePassword(DataFileLoss loss,
                                                                             const QString& picture);
  void AnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves(const QString& screenshot);

  SessionBus bus;
  IdleWatch watch{drive, bus};
};

TEST_F(IdleRun, TheRunComesUpAfterTheTimeoutAndNotBefore) {
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  const qint64 ms = msToNextRun();
  EXPECT_GE(ms, kTimeoutMs - 100);
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-run.png"));
  EXPECT_EQ(IdleWatch::call(bus.connect(QStringLiteral("e2e-client")), QStringLiteral("GetActive")).arguments().value(0),
            QVariant(true));
}

TEST_F(IdleRun, InputEndsTheRunAndTheIdleCountStartsAgain) {
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  pause(kArmedAfterMs);
  ASSERT_TRUE(pollUntil(
      [this] {
        if (watch.runs().isEmpty()) return true;
        nudgePointer();
        return false;
      },
      kRunUpMs));
  const qint64 ms = msToNextRun();
  EXPECT_GE(ms, kTimeoutMs - 300);
  EXPECT_GT(ms, 0);
}

TEST_F(IdleRun, InhibitionsKeepItOffUntilUnInhibitAndUntilTheInhibitorLeavesTheBus) {
  ASSERT_TRUE(startWatching());
  // Connections by name only: the last handle going closes one.
  const QDBusConnection player = bus.connect(QStringLiteral("e2e-player"));
  const QDBusMessage playing = IdleWatch::call(player, QStringLiteral("Inhibit"),
                                               {QStringLiteral("e2e player"), QStringLiteral("playing")});
  const QDBusMessage video =
      IdleWatch::call(bus.connect(QStringLiteral("e2e-browser")), QStringLiteral("Inhibit"),
                      {QStringLiteral("e2e browser"), QStringLiteral("video")}, QStringLiteral("/ScreenSaver"));
  ASSERT_EQ(playing.type(), QDBusMessage::ReplyMessage) << qPrintable(playing.errorMessage());
  ASSERT_EQ(video.type(), QDBusMessage::ReplyMessage) << qPrintable(video.errorMessage());
  const uint playerCookie = playing.arguments().value(0).toUInt();
  const uint browserCookie = video.arguments().value(0).toUInt();

  // Wrong calls get an error reply; the service stays up.
  EXPECT_EQ(IdleWatch::call(player, QStringLiteral("Inhibit"), {QStringLiteral("one argument")}).type(),
            QDBusMessage::ErrorMessage);
  EXPECT_EQ(IdleWatch::call(player, QStringLiteral("UnInhibit"), {browserCookie}).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
  const IdleCommand status = watch.run({QStringLiteral("--status")});
  EXPECT_EQ(status.exitCode, 0) << qPrintable(status.errors);
  EXPECT_TRUE(status.output.contains(QStringLiteral("inhibited: yes\n  by e2e player: playing\n  by e2e browser: video\n")))
      << qPrintable(status.output);

  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(noRunFor(kTimeoutMs + 1500));
  EXPECT_EQ(IdleWatch::call(player, QStringLiteral("UnInhibit"), {playerCookie}).type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(noRunFor(kTimeoutMs + 1500));

  SessionBus::disconnect(QStringLiteral("e2e-browser"));
  const qint64 ms = msToNextRun();
  EXPECT_GE(ms, kTimeoutMs - 300);
  EXPECT_GT(ms, 0);
}

// A program that floods the watcher: one call of 63 MiB, then about 64 MiB
// of calls at once, without waiting for answers. The watcher goes on
// answering others, refuses the texts too long to be a name or a reason,
// and hears the flooder leave: its inhibition ends and the saver comes on,
// however often another program simulates activity meanwhile.
TEST_F(IdleRun, AHugeCallNeitherDeafensTheWatcherNorHoldsTheSaverOff) {
  ASSERT_TRUE(startWatching());
  {
    // By name only from here on: the last handle going closes it.
    const QDBusConnection flooder = bus.connect(QStringLiteral("e2e-flooder"));
    ASSERT_EQ(IdleWatch::call(flooder, QStringLiteral("Inhibit"), {QStringLiteral("flooder"), QStringLiteral("held")})
                  .type(),
              QDBusMessage::ReplyMessage);
    const auto inhibit = [&](const QString& application, const QString& reason) {
      QDBusMessage message = QDBusMessage::createMethodCall(
          kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"), kSaverService, QStringLiteral("Inhibit"));
      message << application << reason;
      EXPECT_TRUE(flooder.send(message));
    };
    inhibit(QString(63 << 20, QLatin1Char('a')), QStringLiteral("huge"));
    for (int i = 0; i < 64; ++i) inhibit(QStringLiteral("flooder"), QString(1 << 20, QLatin1Char('r')));
  }
  QDBusConnection other = bus.connect(QStringLiteral("e2e-other"));
  QDBusMessage fair = QDBusMessage::createMethodCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     kSaverService, QStringLiteral("GetActive"));
  EXPECT_EQ(other.call(fair, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage) << "the watcher went deaf";
  const QDBusMessage tooLong =
      IdleWatch::call(other, QStringLiteral("Inhibit"), {QString(10000, QLatin1Char('n')), QStringLiteral("x")});
  EXPECT_EQ(tooLong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  pause(2000);  // the flood is on its way
  SessionBus::disconnect(QStringLiteral("e2e-flooder"));
  ASSERT_TRUE(nudgePointer());
  // Simulated activity holds nothing off: only an inhibition does.
  EXPECT_TRUE(pollUntil(
      [&] {
        if (!watch.runs().isEmpty()) return true;
        IdleWatch::call(other, QStringLiteral("SimulateUserActivity"));
        return false;
      },
      kTimeoutMs + 8000))
      << "the flooder's inhibition outlived it, or simulated activity held the saver off";
  EXPECT_EQ(watch.log().count(QStringLiteral("inhibited by flooder")), 1) << qPrintable(watch.log().left(2000));
  EXPECT_LT(watch.log().size(), 20000) << "the flood was written to the log";
}

// Switched off, the watcher holds no name on the bus: the session's
// programs find no screen saver there. Switched on, it takes the session;
// switched off again, it hands the name back.
TEST_F(IdleRun, SwitchedOffItStaysQuietAndServesTheSessionOnlyWhileSwitchedOn) {
  watch.writeSettings(false, kTimeoutS);
  ASSERT_TRUE(watch.startQuiet()) << qPrintable(watch.log());
  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(noRunFor(kTimeoutMs + 1500));
  EXPECT_FALSE(blankScreenShown());
  EXPECT_FALSE(bus.waitForName(kSaverService, 0));
  // The configuration dialog writes the entries while the watcher runs.
  watch.writeSettings(true, kTimeoutS);
  EXPECT_TRUE(bus.waitForName(kSaverService, 5000)) << qPrintable(watch.log());
  EXPECT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  watch.writeSettings(false, kTimeoutS);
  EXPECT_TRUE(pollUntil([this] { return !bus.waitForName(kSaverService, 0); }, 5000)) << qPrintable(watch.log());
  EXPECT_TRUE(watch.said(QStringLiteral("is handed back")));
}

// Another program serves org.freedesktop.ScreenSaver: the watcher never
// takes the name from it and starts nothing while it is there, and takes
// over once it has left the bus.
void IdleRun::AnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves(const QString& screenshot) {
  QString otherSaver;
  {
    // Only the bus's own reference keeps it, so that disconnect() below ends it.
    QDBusConnection other = bus.connect(QStringLiteral("e2e-other-saver"));
    ASSERT_TRUE(other.registerService(kSaverService));
    otherSaver = other.baseService();
  }
  watch.writeSettings(true, kTimeoutS);
  ASSERT_TRUE(watch.startQuiet()) << qPrintable(watch.log());
  EXPECT_TRUE(watch.log().contains(QStringLiteral("holds org.freedesktop.ScreenSaver"))) << qPrintable(watch.log());
  ASSERT_TRUE(nudgePointer());
  EXPECT_FALSE(pollUntil([&] { return blankScreenShown(); }, kTimeoutMs + 1500));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + screenshot);
  EXPECT_EQ(bus.connect(QStringLiteral("e2e-observer")).interface()->serviceOwner(kSaverService).value(), otherSaver);

  SessionBus::disconnect(QStringLiteral("e2e-other-saver"));
  EXPECT_TRUE(bus.waitForName(kSaverService, 5000)) << qPrintable(watch.log());
  EXPECT_TRUE(pollUntil([&] { return !watch.runs().isEmpty() && blankScreenShown(); },
                        kTimeoutMs + kRunUpMs));
}

TEST_F(IdleRun, AnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves) {
  AnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves(QStringLiteral("e2e-idle-other-saver.png"));
}

TEST_F(IdleRun, UnderAWindowManagerAnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  AnotherScreenSaverOnTheBusKeepsItOffUntilItLeaves(QStringLiteral("e2e-idle-other-saver-openbox.png"));
}

TEST_F(IdleRun, OneCopyPerDisplayAndActivateStartsARunAtOnce) {
  ASSERT_TRUE(startWatching(true, 600));
  const IdleCommand second = watch.run({});
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_TRUE(second.errors.contains(QStringLiteral("already runs for display"))) << qPrintable(second.errors);
  EXPECT_TRUE(watch.run({QStringLiteral("--status")}).output.contains(QStringLiteral("run up: no\n")));

  const IdleCommand activate = watch.run({QStringLiteral("--activate")});
  EXPECT_EQ(activate.exitCode, 0) << qPrintable(activate.errors);
  EXPECT_TRUE(runUpWithin(kRunUpMs));
  EXPECT_TRUE(watch.run({QStringLiteral("--status")})
                  .output.contains(QStringLiteral("run up: yes, started by glimmerby-idle (process %1)\n")
                                       .arg(watch.runs().value(0))));
}

TEST_F(IdleRun, ARunStartedByHandCountsAsUp) {
  ASSERT_TRUE(startWatching());
  QProcess& byHand = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil(blankScreenShown, kRunUpMs));
  EXPECT_TRUE(pollUntil(
      [this] {
        return watch.run({QStringLiteral("--status")})
            .output.contains(QStringLiteral("run up: yes, started by another program\n"));
      },
      kRunUpMs));
  EXPECT_EQ(IdleWatch::call(bus.connect(QStringLiteral("e2e-client")), QStringLiteral("GetActive")).arguments().value(0),
            QVariant(true));
  EXPECT_TRUE(noRunFor(kTimeoutMs + 1500));

  byHand.kill();
  ASSERT_TRUE(byHand.waitForFinished());
  EXPECT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
}

// Kills the guarded run that is up, with another program's window under it
// that had the focus before the run, and watches the screen for 2 s while
// keys are typed all along: no frame shows the desktop, no key reaches the
// window, and a new run is up with the keyboard grabbed. A slow watcher
// hears of the kill late, as on a busy machine: keys come before it can act.
void IdleRun::KillTheGuardedRun(const QString& picture, DesktopWindow& window, bool slowWatcher) {
  const int keysBefore = window.keysReceived();
  const qint64 first = watch.runs().first();
  QProcess typing;
  const auto typeOn = [&typing] {
    typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"),
                                             QString(300, QLatin1Char('x'))});
    EXPECT_TRUE(typing.waitForStarted());
  };
  if (slowWatcher) {
    watch.freeze(true);
    killProcess(first);
    EXPECT_TRUE(pollUntil([&] { return !keyboardGrabbedElsewhere(); }, kRunUpMs));
    EXPECT_TRUE(typeText(QStringLiteral("xyz")));
    typeOn();
    watch.freeze(false);
  } else {
    typeOn();
    killProcess(first);
  }
  QElapsedTimer since;
  since.start();
  qint64 restartedAfterMs = -1;
  int framesWithDesktop = 0;
  int frames = 0;
  while (since.elapsed() < 2000) {
    const QImage screen = grabScreen();
    ++frames;
    if (desktopWindowPixels(screen) > 0) ++framesWithDesktop;
    const QList<qint64> runs = watch.runs();
    if (restartedAfterMs < 0 && !runs.isEmpty() && runs.first() != first) restartedAfterMs = since.elapsed();
  }
  EXPECT_EQ(framesWithDesktop, 0) << "of " << frames << " frames";
  EXPECT_GE(restartedAfterMs, 0) << "no new run within 2 s";
  EXPECT_TRUE(typing.waitForFinished(3 * kRunUpMs));
  EXPECT_EQ(window.keysReceived(), keysBefore) << "keys typed during the kill and the handover reached the window";
  EXPECT_TRUE(blankScreenShown());
  EXPECT_TRUE(keyboardGrabbedElsewhere());
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);
  EXPECT_TRUE(pollUntil(
      [this] { return watch.log().contains(QStringLiteral("the screen stays covered and the run starts again")); },
      kRunUpMs));
}

TEST_F(IdleRun, AGuardedRunKilledLeavesTheScreenCoveredAndGrabbedUntilANewRunIsUp) {
  DesktopWindow window;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOver(window));
  KillTheGuardedRun(QStringLiteral("e2e-idle-guarded-restart.png"), window, true);
}

// Under a window manager with its panel, with the sample saver running under
// the strip: the killed run's saver goes with it, before the new run starts
// its own.
TEST_F(IdleRun, UnderAWindowManagerAKilledGuardedRunTakesItsSaverAlongAndLeavesTheScreenCovered) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  guardRuns();
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("STARS.SCR")}});
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  focusTakingKeys(window);
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  const auto stars = [this] { return processesMatching(drive.root() + QStringLiteral("/WINDOWS/STARS.SCR")); };
  ASSERT_TRUE(pollUntil([&] { return !stars().isEmpty(); }, kArmedAfterMs)) << "the sample saver did not start";
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  // The window manager gives the focus to the saver underneath, which a key
  // typed once the run is gone ends: the watcher takes the focus first.
  KillTheGuardedRun(QStringLiteral("e2e-idle-guarded-restart-openbox.png"), window, false);
  EXPECT_TRUE(pollUntil([&] { return stars().isEmpty(); }, 1000)) << "the killed run's saver is still running";
}

// A window mapped while a guarded run is up takes the focus; the run is
// killed while the watcher is stopped for 3 s, and keys are typed all along:
// none reaches that window, nor the one that had the focus before, neither
// shows, and once the watcher is back a new run is up.
void IdleRun::NoKeyReachesAWindowThatTookTheFocusDuringTheRun(const QString& picture) {
  DesktopWindow before;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOver(before, QRect(60, 60, 360, 240)));
  DesktopWindow during;
  ASSERT_TRUE(during.map(QRect(300, 200, 360, 240)));
  ASSERT_TRUE(during.focus());
  ASSERT_TRUE(movePointer(480, 320));
  const int keysBefore = before.keysReceived();
  const int keysDuring = during.keysReceived();
  const qint64 first = watch.runs().first();

  watch.freeze(true);
  killProcess(first);
  ASSERT_TRUE(pollUntil([&] { return !keyboardGrabbedElsewhere(); }, kRunUpMs)) << "the run's grab outlived it";
  QElapsedTimer stopped;
  stopped.start();
  int framesWithDesktop = 0;
  while (stopped.elapsed() < 3000) {
    typeText(QStringLiteral("leak"));
    if (desktopWindowPixels(grabScreen()) > 0) ++framesWithDesktop;
  }
  watch.freeze(false);
  EXPECT_EQ(framesWithDesktop, 0) << "a window showed while the watcher was stopped";
  EXPECT_TRUE(pollUntil([&] { return watch.runs().value(0, first) != first && blankScreenShown(); }, kRunUpMs))
      << "no new run";
  EXPECT_EQ(desktopWindowPixels(grabScreen()), 0);
  EXPECT_EQ(during.keysReceived(), keysDuring) << "keys reached the window that took the focus during the run";
  EXPECT_EQ(before.keysReceived(), keysBefore) << "keys reached the window that had the focus before the run";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);
}

TEST_F(IdleRun, NoKeyReachesAWindowThatTookTheFocusDuringTheRunWhileTheWatcherIsStopped) {
  NoKeyReachesAWindowThatTookTheFocusDuringTheRun(QStringLiteral("e2e-idle-slow-watcher.png"));
}

TEST_F(IdleRun, UnderAWindowManagerNoKeyReachesAWindowThatTookTheFocusDuringTheRunWhileTheWatcherIsStopped) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  NoKeyReachesAWindowThatTookTheFocusDuringTheRun(QStringLiteral("e2e-idle-slow-watcher-openbox.png"));
}

// The cover keeps above the others' windows, and leaves the saver that the
// run starts underneath where the run puts it: between its blank screen and
// its strip.
TEST_F(IdleRun, AGuardedRunShowsItsSaverUnderneathOverTheCover) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("STARS.SCR")}});
  DesktopWindow window;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOver(window));
  EXPECT_TRUE(pollUntil([] { return stripOverStars(grabScreen()); }, 15000)) << "no stars under the strip";
  EXPECT_EQ(desktopWindowPixels(grabScreen()), 0);
}

// The data file goes while a guarded run is up, and the run is killed: the
// new run's "Uh oh!" box stands above the cover and holds the keyboard; once
// it is answered, the run ends and the screen stays locked until the
// password the run was guarded by is typed.
void IdleRun::ARestartThatCannotReadItsDataFileLeavesTheScreenLockedUntilThePassword(DataFileLoss loss,
                                                                                    const QString& picture) {
  DesktopWindow window;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOver(window));
  const std::optional<QRect> place = RestartWithoutTheDataFile(loss);
  ASSERT_TRUE(place) << "no box";
  EXPECT_TRUE(pollUntil(
      [&] {
        const QImage screen = grabScreen();
        return titleStripPainted(screen, *place) && drawnWithText(screen, place->adjusted(2, 22, -2, -2));
      },
      kRunUpMs))
      << "the box is not drawn on the screen";
  EXPECT_EQ(desktopWindowPixels(grabScreen()), 0);
  EXPECT_TRUE(pollUntil(keyboardGrabbedElsewhere, 1000)) << "nothing holds the keyboard under the box";
  ThePasswordOpensTheScreenThatStaysLocked(window, grabScreen().rect(), picture);
}

TEST_F(IdleRun, ARestartThatFindsItsDataFileDamagedLeavesTheScreenLockedUntilThePassword) {
  ARestartThatCannotReadItsDataFileLeavesTheScreenLockedUntilThePassword(DataFileLoss::Damaged,
                                                                        QStringLiteral("e2e-idle-restart-no-data.png"));
}

TEST_F(IdleRun, UnderAWindowManagerARestartWithoutItsDataDirectoryLeavesTheScreenLockedUntilThePassword) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  ARestartThatCannotReadItsDataFileLeavesTheScreenLockedUntilThePassword(
      DataFileLoss::DirectoryGone, QStringLiteral("e2e-idle-restart-no-data-openbox.png"));
}

// The watcher finds the data file locked past its wait as the run starts:
// it cannot know the password setting, so the run is guarded, and killing
// it shows nothing of the desktop.
TEST_F(IdleRun, ARunWhosePasswordSettingIsLockedAtItsStartIsGuarded) {
  guardRuns();
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  focusTakingKeys(window);
  ASSERT_TRUE(startWatching());
  fixture::FileLockedElsewhere lock(drive.databaseFile());
  ASSERT_TRUE(lock.held());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("taken as guarded")); },
                        kTimeoutMs + 7000));
  lock.letGo();
  ASSERT_TRUE(runUpWithin(7000));
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  KillTheGuardedRun(QStringLiteral("e2e-idle-guarded-locked-settings.png"), window, false);
}

bool allBlack(const QImage& picture) {
  for (int y = 0; y < picture.height(); y += 8)
    for (int x = 0; x < picture.width(); x += 8)
      if ((picture.pixel(x, y) & RGB_MASK) != 0) return false;
  return true;
}

// On two monitors the box stands in the middle of the first, and the cover
// keeps both dark around it until it is answered, and then until the
// password is typed in the watcher's box in the middle of the first.
TEST_F(IdleRun, OnTwoMonitorsARestartThatCannotReadItsDataFileCoversBothAroundItsBox) {
  TwoMonitors monitors;
  DesktopWindow left;
  DesktopWindow right;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOnTwoMonitors(monitors, left, right));
  const std::optional<QRect> place = RestartWithoutTheDataFile();
  ASSERT_TRUE(place) << "no box";
  EXPECT_TRUE(monitors.monitor(0).contains(*place)) << "the box is not on the first monitor";
  EXPECT_TRUE(pollUntil([&] { return titleStripPainted(monitors.grabMonitor(0), *place); }, kRunUpMs));
  EXPECT_EQ(desktopWindowPixels(monitors.grabMonitor(0)), 0);
  EXPECT_TRUE(allBlack(monitors.grabMonitor(1)));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-restart-no-data-two-monitors.png"));

  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(pollUntil([&] { return passwordBoxOnTheCover(monitors.grabMonitor(0), QRect(QPoint(), monitors.monitor(0).size())); }, kRunUpMs))
      << "no password box on the first monitor";
  EXPECT_TRUE(allBlack(monitors.grabMonitor(1)));
  ASSERT_TRUE(typeText(QStringLiteral("secret")));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(pollUntil([&] { return desktopWindowPixels(monitors.grabMonitor(1)) > 200 * 150 / 2; }, kRunUpMs))
      << "the desktop was not given back";
  watch.stop();
}

// The owner sets a password just as a run starts: the watcher read none, the
// run reads it and says so, and from then on its screen is covered as a
// guarded run's: killed, it shows nothing of the desktop.
TEST_F(IdleRun, ARunThatSaysAPasswordGuardsItIsGuarded) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  focusTakingKeys(window);
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("started C:\\WINDOWS\\GLIMRBY.SCR /s\n")); },
                        kTimeoutMs + kRunUpMs, 2));
  guardRuns();
  ASSERT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("says a password guards it")); }, kRunUpMs))
      << "the run read its settings before the password was set";
  ASSERT_TRUE(runUpWithin(kRunUpMs));
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  KillTheGuardedRun(QStringLiteral("e2e-idle-run-says-guarded.png"), window, false);
}

// Only the cover is up (the run keeps failing, its restart waits) when the
// screen grows, as when a monitor is resized: the new part is black from
// the first frame that shows it on.
TEST_F(IdleRun, AScreenThatGrowsWhileOnlyTheCoverIsUpIsCoveredAtOnce) {
  ResizableMonitor monitor;
  ASSERT_TRUE(monitor.start(QSize(480, 360))) << qPrintable(monitor.error());
  // A window wider than the screen: its right part shows once it grows.
  DesktopWindow wide;
  ASSERT_TRUE(wide.map(QRect(20, 20, 900, 300)));
  ASSERT_TRUE(pollUntil([&] { return desktopWindowPixels(monitor.grab()) > 0; }, kRunUpMs));
  guardRuns();
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(pollUntil([this] { return !watch.runs().isEmpty(); }, kTimeoutMs + kRunUpMs));
  const QString module = drive.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR");
  const QFile::Permissions executable = QFile::permissions(module);
  ASSERT_TRUE(QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner));
  killProcess(watch.runs().first());
  ASSERT_TRUE(pollUntil([&] { return allBlack(monitor.grab()); }, 1000)) << "the cover is not up";

  ASSERT_TRUE(monitor.resize(QSize(960, 360)));
  QElapsedTimer since;
  since.start();
  int framesUncovered = 0;
  int frames = 0;
  while (since.elapsed() < 1500) {
    ++frames;
    if (desktopWindowPixels(monitor.grab()) > 0) ++framesUncovered;
  }
  EXPECT_LE(framesUncovered, 1) << "of " << frames << " frames";
  monitor.grab().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-cover-grown.png"));
  ASSERT_TRUE(QFile::setPermissions(module, executable));
  watch.stop();
}

// The watcher is ended as its service manager ends it, alone (or killed):
// the guarded run it started goes on, and the copy started again takes it
// over. Killed,
// the run leaves the screen covered, no key reaches the window under it, and
// the watcher's box takes the password.
void IdleRun::AWatcherStartedAgainTakesTheGuardedRunOver(const QString& picture, bool killed) {
  DesktopWindow window;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOver(window));
  const qint64 run = watch.runs().first();
  if (killed) watch.kill();
  else watch.stop();
  pause(500);
  ASSERT_TRUE(processRunning(run)) << "the run died with its watcher";
  EXPECT_TRUE(blankScreenShown());

  IdleWatch again(drive, bus);
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(pollUntil([&] { return again.log().contains(QStringLiteral("took over the guarded run")); }, kRunUpMs))
      << qPrintable(again.log());
  ASSERT_TRUE(pollUntil(blankScreenShown, kRunUpMs)) << "the run is not on the screen above the cover";
  const int keysBefore = window.keysReceived();
  killProcess(run);
  QElapsedTimer since;
  since.start();
  int framesWithDesktop = 0;
  while (since.elapsed() < 1500) {
    if (desktopWindowPixels(grabScreen()) > 0) ++framesWithDesktop;
    typeText(QStringLiteral("x"));
  }
  EXPECT_EQ(framesWithDesktop, 0);
  ASSERT_TRUE(pollUntil([] { return passwordBoxOnTheCover(grabScreen(), grabScreen().rect()); }, kRunUpMs))
      << "no password box on the cover";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);
  ASSERT_TRUE(typeText(QStringLiteral("secret")));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  // A first wrong entry (the keys typed meanwhile) makes the next one wait:
  // the password goes in once the entry opens again, and once only.
  const auto desktopBack = [] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; };
  EXPECT_TRUE(pollUntil(
      [&] {
        if (desktopBack()) return true;
        if (!coverPasswordEntryOpen(grabScreen(), grabScreen().rect())) return false;
        typeText(QStringLiteral("secret"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return pollUntil(desktopBack, 2000);
      },
      20000))
      << "the password did not give the desktop back";
  EXPECT_EQ(window.keysReceived(), keysBefore) << "keys typed at the lock reached the window";
  again.stop();
}

TEST_F(IdleRun, AWatcherStartedAgainTakesTheGuardedRunOver) {
  AWatcherStartedAgainTakesTheGuardedRunOver(QStringLiteral("e2e-idle-taken-over.png"));
}

// Killed, the watcher leaves its cover under the run: the copy started
// again takes both over.
TEST_F(IdleRun, AWatcherStartedAgainAfterAKillTakesTheGuardedRunOver) {
  AWatcherStartedAgainTakesTheGuardedRunOver(QStringLiteral("e2e-idle-taken-over-after-kill.png"), true);
}

TEST_F(IdleRun, UnderAWindowManagerAWatcherStartedAgainTakesTheGuardedRunOver) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  AWatcherStartedAgainTakesTheGuardedRunOver(QStringLiteral("e2e-idle-taken-over-openbox.png"));
}

// A window below the root that carries _SCREENSAVER_VERSION, as
// XScreenSaver's daemon marks its own; gone with the connection.
class XScreenSaverMark {
 public:
  XScreenSaverMark() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_SCREENSAVER_VERSION";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_STRING, 8, 4, "6.06");
    std::free(atom);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~XScreenSaverMark() { xcb_disconnect(connection_); }

 private:
  xcb_connection_t* connection_;
};

// XScreenSaver on the display: the watcher starts nothing beside it, and
// takes the session as soon as it has gone.
TEST_F(IdleRun, XScreenSaverOnTheDisplayKeepsItOff) {
  auto mark = std::make_unique<XScreenSaverMark>();
  watch.writeSettings(true, kTimeoutS);
  ASSERT_TRUE(watch.startQuiet()) << qPrintable(watch.log());
  EXPECT_TRUE(watch.log().contains(QStringLiteral("XScreenSaver 6.06 runs on display"))) << qPrintable(watch.log());
  ASSERT_TRUE(nudgePointer());
  EXPECT_FALSE(pollUntil([this] { return blankScreenShown(); }, kTimeoutMs + 1500));
  EXPECT_FALSE(bus.waitForName(kSaverService, 0));

  mark.reset();
  EXPECT_TRUE(bus.waitForName(kSaverService, 5000)) << qPrintable(watch.log());
  EXPECT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
}

// The package starts the watcher in every session, on accounts that never
// used Glimmerby too: there it lays out nothing, writes nothing and takes no
// name, and waits where the drive would appear.
TEST(IdleFirstUse, WithoutADriveItStaysQuietUntilTheDriveAppearsWithGlimmerbySwitchedOn) {
  SaverDrive drive;
  ASSERT_TRUE(QDir(drive.root()).removeRecursively());
  SessionBus bus;
  ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
  IdleWatch watch(drive, bus);
  ASSERT_TRUE(watch.startQuiet()) << qPrintable(watch.log());
  pause(1000);
  EXPECT_FALSE(QFileInfo::exists(drive.root()));
  EXPECT_TRUE(QDir(drive.home()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_FALSE(bus.waitForName(kSaverService, 0));
  EXPECT_FALSE(bus.waitForName(QStringLiteral("net.glimmerby.Idle"), 0));

  ASSERT_TRUE(drive.install()) << qPrintable(drive.error());
  watch.writeSettings(true, 600);
  EXPECT_TRUE(bus.waitForName(kSaverService, 10000)) << qPrintable(watch.log());
}

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// After an upgrade the drive still holds the old programs: each start that
// serves the session brings them up to the installed ones, and leaves the
// owner's settings and quotes.
TEST(IdleFirstUse, EachStartBringsTheDrivesProgramsUpToDateAndKeepsTheOwnersData) {
  SaverDrive drive;
  ASSERT_TRUE(drive.install()) << qPrintable(drive.error());
  SessionBus bus;
  ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
  IdleWatch watch(drive, bus);
  watch.writeSettings(true, 77);
  const QString windows = drive.root() + QStringLiteral("/WINDOWS/");
  for (const QString& old : {windows + QStringLiteral("GLIMRBY.SCR"), windows + QStringLiteral("STARS.SCR")}) {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n# the old version\n");
  }
  const QByteArray winIni = contentOf(windows + QStringLiteral("WIN.INI"));
  const QByteArray systemIni = contentOf(windows + QStringLiteral("system.ini"));
  const QStringList quotes = drive.numberedRows(QStringLiteral("Sayings"), QStringLiteral("Saying"));

  ASSERT_TRUE(watch.start()) << qPrintable(watch.log());
  EXPECT_EQ(contentOf(windows + QStringLiteral("GLIMRBY.SCR")), contentOf(binary(QStringLiteral("glimmerby"))));
  EXPECT_EQ(contentOf(windows + QStringLiteral("STARS.SCR")), contentOf(binary(QStringLiteral("starfield"))));
  EXPECT_EQ(contentOf(windows + QStringLiteral("WIN.INI")), winIni);
  EXPECT_EQ(contentOf(windows + QStringLiteral("system.ini")), systemIni);
  EXPECT_EQ(drive.numberedRows(QStringLiteral("Sayings"), QStringLiteral("Saying")), quotes);
  EXPECT_FALSE(watch.log().contains(QStringLiteral("could not be brought up to date"))) << qPrintable(watch.log());
}

TEST_F(IdleRun, AGuardedRunThatKeepsFailingLeavesBothMonitorsCovered) {
  TwoMonitors monitors;
  DesktopWindow left;
  DesktopWindow right;
  ASSERT_NO_FATAL_FAILURE(GuardedRunOnTwoMonitors(monitors, left, right));
  ASSERT_TRUE(pollUntil(
      [&] {
        const std::optional<QRgb> colour = colourAround(monitors.grabMonitor(0), Band{});
        return colour && isBlankScreenColour(*colour);
      },
      kRunUpMs));

  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-two-monitors-run.png"));

  // The module can no longer start: every start again fails at once.
  const QString module = drive.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR");
  const QFile::Permissions executable = QFile::permissions(module);
  ASSERT_TRUE(QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner));
  killProcess(watch.runs().first());
  ASSERT_TRUE(pollUntil([&] { return allBlack(monitors.grabMonitor(0)) && allBlack(monitors.grabMonitor(1)); }, 1000));
  pause(2500);
  EXPECT_TRUE(allBlack(monitors.grabMonitor(0)));
  EXPECT_TRUE(allBlack(monitors.grabMonitor(1)));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-idle-cover-two-monitors.png"));
  EXPECT_TRUE(watch.run({QStringLiteral("--status")})
                  .output.contains(QStringLiteral("run up: yes, started by glimmerby-idle, being started again, "
                                                  "guarded by a password\n")));
  EXPECT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("keeps failing")); }, kRunUpMs));
  EXPECT_EQ(watch.log().count(QStringLiteral("keeps failing")), 1);

  // Mended, it comes back at the next try.
  ASSERT_TRUE(QFile::setPermissions(module, executable));
  EXPECT_TRUE(pollUntil([this] { return !watch.runs().isEmpty(); }, 6000));
  // Its X server goes with the monitors.
  watch.stop();
}

}  // namespace
}  // namespace e2e
