// glimmerby-idle as the session runs it, on a private bus: the run comes up
// after the idle time-out and not before, input ends it and the count starts
// again, inhibitions and ScreenSaveActive keep it off, and a guarded run that
// is killed leaves the screen covered and grabbed until a new run is up, with
// no key reaching another program's window meanwhile; a new run that cannot
// read its data file says so above the cover, and then gives the screen back.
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
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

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

  // The data file goes, journals and all, and the run that is up is killed:
  // where the new run's "Uh oh!" box stands, once it is up.
  std::optional<QRect> RestartWithoutTheDataFile() {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
      QFile::remove(drive.databaseFile() + suffix);
    killProcess(watch.runs().first());
    QStringList boxes;
    if (!pollUntil([&] { return !(boxes = windowsNamed(QStringLiteral("Uh oh!"))).isEmpty(); }, kRunUpMs)) return {};
    return geometryOf(boxes.first());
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
  void ARestartThatCannotReadItsDataFileSaysSoAndGivesTheScreenBack(const QString& picture);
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
  guardRuns();
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  focusTakingKeys(window);
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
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

// The data file goes while a guarded run is up, and the run is killed: the
// new run's "Uh oh!" box stands above the cover and holds the keyboard; once
// it is answered, the run ends and the desktop is there again.
void IdleRun::ARestartThatCannotReadItsDataFileSaysSoAndGivesTheScreenBack(const QString& picture) {
  guardRuns();
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  ASSERT_TRUE(startWatching());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(runUpWithin(kTimeoutMs + kRunUpMs));
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  const std::optional<QRect> place = RestartWithoutTheDataFile();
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
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);

  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(pollUntil([this] { return watch.runs().isEmpty(); }, kRunUpMs)) << "the run did not end";
  EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, kRunUpMs))
      << "the desktop was not given back";
  EXPECT_FALSE(keyboardGrabbedElsewhere());
  EXPECT_TRUE(pollUntil([this] { return watch.log().contains(QStringLiteral("the screen is given back")); }, 1000));
}

TEST_F(IdleRun, ARestartThatCannotReadItsDataFileSaysSoAboveTheCoverAndGivesTheScreenBack) {
  ARestartThatCannotReadItsDataFileSaysSoAndGivesTheScreenBack(QStringLiteral("e2e-idle-restart-no-data.png"));
}

TEST_F(IdleRun, UnderAWindowManagerARestartThatCannotReadItsDataFileSaysSoAboveTheCover) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  ARestartThatCannotReadItsDataFileSaysSoAndGivesTheScreenBack(QStringLiteral("e2e-idle-restart-no-data-openbox.png"));
}

bool allBlack(const QImage& picture) {
  for (int y = 0; y < picture.height(); y += 8)
    for (int x = 0; x < picture.width(); x += 8)
      if ((picture.pixel(x, y) & RGB_MASK) != 0) return false;
  return true;
}

// On two monitors the box stands in the middle of the first, and the cover
// keeps both dark around it until it is answered.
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
  EXPECT_TRUE(pollUntil([&] { return desktopWindowPixels(monitors.grabMonitor(1)) > 200 * 150 / 2; }, kRunUpMs))
      << "the desktop was not given back";
  watch.stop();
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
