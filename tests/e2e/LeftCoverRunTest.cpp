// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher killed (SIGKILL, as a crash ends it) while only its cover is
// up: in a guarded run's restart pause, and with its password box showing.
// The cover outlives it: no frame shows the desktop (a screen that grows
// meanwhile too) and no key reaches another program's window, even one that
// takes the focus meanwhile, until a watcher started again is up, locks the
// screen over the left cover and takes the password; one that cannot check
// it keeps the screen locked. An orderly stop leaves nothing behind.
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/IdleWatch.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ResizableMonitor.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

constexpr int kTimeoutS = 2;
constexpr int kRunUpMs = 3000;
// How long no watcher is up: its service manager waits before it starts one.
constexpr int kNoWatcherMs = 2000;
const QRect kWitnessPlace(120, 120, 360, 240);

// What the root window says of covers, and the covers among its windows; on
// a connection of the test's own.
class RootView {
 public:
  RootView() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~RootView() { xcb_disconnect(connection_); }

  // The root has the property of that name.
  bool has(const QByteArray& name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t property = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (property == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* value = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, property, XCB_ATOM_ANY, 0, 1), nullptr);
    const bool there = value && value->type != XCB_ATOM_NONE;
    std::free(value);
    return there;
  }

  // Nothing of a cover left: no window, no mark of a cover or its keeper.
  bool clear() { return covers() == 0 && !has("GLIMMERBY_COVER") && !has("GLIMMERBY_COVER_KEEPER"); }

  // The root's windows named as the cover is.
  int covers() {
    int found = 0;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      xcb_get_property_reply_t* name = xcb_get_property_reply(
          connection_, xcb_get_property(connection_, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
          nullptr);
      if (name && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                             xcb_get_property_value_length(name)) == "Glimmerby screen cover")
        ++found;
      std::free(name);
    }
    std::free(tree);
    return found;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_NONE;
};

class LeftCoverRun : public SaverRun {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
    drive.setParams({{QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("UsePassword"), -1},
                     {QStringLiteral("Password"), QStringLiteral("secret")},
                     {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
    watch.writeSettings(true, kTimeoutS);
  }

  void TearDown() override {
    if (HasFailure()) {
      grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-left-cover-failed-") +
                        QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        QStringLiteral(".png"));
    }
    restoreModule();
    restoreDataDirectory();
    watch.stop();
    again.stop();
    SaverRun::TearDown();
    if (HasFailure()) std::fprintf(stderr, "the watcher said:\n%s\nthe one started again said:\n%s\n",
                                   qPrintable(watch.log()), qPrintable(again.log()));
  }

  // A witness window of another program that has the focus and takes keys,
  // and a guarded run up over it with the keyboard grabbed.
  void GuardedRunOverTheWitness() {
    ASSERT_TRUE(witness.show(kWitnessPlace));
    ASSERT_TRUE(witness.focus());
    ASSERT_TRUE(typeText(QStringLiteral("ab")));
    ASSERT_TRUE(pollUntil([&] { return witness.keysReceived() >= 2; }, kRunUpMs)) << "the witness takes no keys";
    ASSERT_TRUE(watch.start());
    ASSERT_TRUE(nudgePointer());
    ASSERT_TRUE(pollUntil([this] { return !watch.runs().isEmpty() && blankScreenShown(); }, 2000 * kTimeoutS + kRunUpMs));
    ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, kRunUpMs));
  }

  // The module cannot start any more and the run is killed: only the cover
  // is up, and the restart waits.
  void OnlyTheCoverUp() {
    const QString module = drive.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR");
    executable_ = QFile::permissions(module);
    ASSERT_TRUE(QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner));
    killProcess(watch.runs().first());
    ASSERT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) == 0 && keyboardGrabbedElsewhere(); }, 1000))
        << "the cover is not up";
    ASSERT_TRUE(watch.said(QStringLiteral("keeps failing"), 5000));
  }

  void restoreModule() {
    if (!executable_) return;
    QFile::setPermissions(drive.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR"), *executable_);
    executable_.reset();
  }

  // The data directory goes and the run is killed: the run started again
  // says so in its "Uh oh!" box, and once that is answered the watcher's
  // box on its cover asks for the password.
  void TheWatchersBoxUp() {
    const QString directory = QFileInfo(drive.databaseFile()).absolutePath();
    ASSERT_TRUE(QDir().rename(directory, directory + QStringLiteral(".gone")));
    movedDirectory_ = directory;
    killProcess(watch.runs().first());
    ASSERT_TRUE(pollUntil([&] { return !windowsNamed(QStringLiteral("Uh oh!")).isEmpty(); }, kRunUpMs));
    pause(500);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(pollUntil([this] { return watch.runs().isEmpty(); }, kRunUpMs)) << "the run did not end";
    ASSERT_TRUE(pollUntil([] { return passwordBoxShown(grabScreen()); }, kRunUpMs)) << "no password box";
  }

  void restoreDataDirectory() {
    if (movedDirectory_.isEmpty()) return;
    // A watcher started meanwhile laid out a fresh one, without the password.
    QDir(movedDirectory_).removeRecursively();
    QDir().rename(movedDirectory_ + QStringLiteral(".gone"), movedDirectory_);
    movedDirectory_.clear();
  }

  // The watcher's password box in the middle of the screen over the black
  // cover, and nothing of the desktop.
  static bool passwordBoxShown(const QImage& screen) {
    QRect box(0, 0, 300, 60);
    box.moveCenter(screen.rect().center());
    return greyWindowPainted(screen, box) && desktopWindowPixels(screen) == 0;
  }

  // Kills the watcher, watches the screen and types keys all along: for
  // kNoWatcherMs with no watcher, then from a new watcher's start until its
  // box is up. No frame shows the desktop, no key reaches the witness; the
  // new watcher's box takes the password and gives the desktop back, and
  // only its cover was on the screen meanwhile.
  void KillTheWatcher(const QString& picture, const std::function<void()>& beforeTheNewWatcher = {}) {
    const int keysBefore = witness.keysReceived();
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"),
                                             QString(300, QLatin1Char('x'))});
    ASSERT_TRUE(typing.waitForStarted());
    watch.kill();
    int frames = 0;
    int framesWithDesktop = 0;
    const auto look = [&] {
      ++frames;
      if (desktopWindowPixels(grabScreen()) > 0) ++framesWithDesktop;
    };
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < kNoWatcherMs / 2) look();
    // The focus goes to the witness, as a window manager's Alt+Tab or a
    // program would move it; typed keys still reach no window.
    EXPECT_TRUE(witness.focus());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
    ASSERT_TRUE(typeText(QStringLiteral("leak")));
    while (since.elapsed() < kNoWatcherMs) look();
    EXPECT_EQ(RootView().covers(), 1) << "the cover did not outlive its watcher";
    if (beforeTheNewWatcher) beforeTheNewWatcher();
    ASSERT_TRUE(again.start());
    EXPECT_TRUE(pollUntil(
        [&] {
          look();
          return passwordBoxShown(grabScreen());
        },
        kRunUpMs))
        << "the new watcher shows no password box";
    EXPECT_TRUE(typing.state() == QProcess::NotRunning || typing.waitForFinished(15000));
    EXPECT_EQ(framesWithDesktop, 0) << "of " << frames << " frames";
    EXPECT_EQ(witness.keysReceived(), keysBefore) << "keys typed while no watcher was up reached the witness";
    EXPECT_TRUE(again.said(QStringLiteral("left locked"), 1000));
    EXPECT_EQ(RootView().covers(), 1) << "the left cover is still there beside the new one";
    grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/") + picture);

    // The keys typed meanwhile were one wrong entry at most: its wait passes.
    ASSERT_TRUE(pollUntil([] { return coverPasswordEntryOpen(grabScreen(), grabScreen().rect()); }, 8000))
        << "the password box stays shut";
    ASSERT_TRUE(typeText(QStringLiteral("secret")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, kRunUpMs))
        << "the password did not give the desktop back";
    EXPECT_EQ(witness.keysReceived(), keysBefore) << "keys typed at the lock reached the witness";
    EXPECT_TRUE(pollUntil([] { return RootView().clear(); }, 1000)) << "the left cover's keeper is still there";
  }

  void KilledInTheRestartPause(const QString& picture) {
    ASSERT_NO_FATAL_FAILURE(GuardedRunOverTheWitness());
    ASSERT_NO_FATAL_FAILURE(OnlyTheCoverUp());
    KillTheWatcher(picture, [this] { restoreModule(); });
  }

  void KilledWithItsBoxUp(const QString& picture) {
    ASSERT_NO_FATAL_FAILURE(GuardedRunOverTheWitness());
    ASSERT_NO_FATAL_FAILURE(TheWatchersBoxUp());
    KillTheWatcher(picture, [this] { restoreDataDirectory(); });
  }

  SessionBus bus;
  IdleWatch watch{drive, bus};
  IdleWatch again{drive, bus};
  DesktopWindow witness;
  std::optional<QFile::Permissions> executable_;
  QString movedDirectory_;
};

TEST_F(LeftCoverRun, TheWatcherKilledInARestartPauseLeavesTheScreenLockedUntilANewWatcherTakesThePassword) {
  KilledInTheRestartPause(QStringLiteral("e2e-left-cover-restart-pause.png"));
}

TEST_F(LeftCoverRun, UnderAWindowManagerTheWatcherKilledInARestartPauseLeavesTheScreenLocked) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  KilledInTheRestartPause(QStringLiteral("e2e-left-cover-restart-pause-openbox.png"));
}

TEST_F(LeftCoverRun, TheWatcherKilledWithItsPasswordBoxUpLeavesTheScreenLockedUntilANewWatcherTakesThePassword) {
  KilledWithItsBoxUp(QStringLiteral("e2e-left-cover-box.png"));
}

TEST_F(LeftCoverRun, UnderAWindowManagerTheWatcherKilledWithItsPasswordBoxUpLeavesTheScreenLocked) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  KilledWithItsBoxUp(QStringLiteral("e2e-left-cover-box-openbox.png"));
}

// The data file is still gone as the new watcher starts, which lays out a
// fresh one without the password: the screen stays locked, its box says the
// password cannot be checked, and once the owner's file is back the password
// opens the screen.
TEST_F(LeftCoverRun, ANewWatcherThatCannotReadTheDataFileKeepsTheScreenLocked) {
  ASSERT_NO_FATAL_FAILURE(GuardedRunOverTheWitness());
  ASSERT_NO_FATAL_FAILURE(TheWatchersBoxUp());
  const int keysBefore = witness.keysReceived();
  watch.kill();
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(again.said(QStringLiteral("left locked"), kRunUpMs));
  ASSERT_TRUE(pollUntil([] { return passwordBoxShown(grabScreen()); }, kRunUpMs)) << "no password box";
  ASSERT_TRUE(typeText(QStringLiteral("secret")));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  pause(1000);
  EXPECT_TRUE(passwordBoxShown(grabScreen())) << "the screen opened without a password that could be checked";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-left-cover-cannot-check.png"));
  restoreDataDirectory();
  ASSERT_TRUE(typeText(QStringLiteral("secret")));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, kRunUpMs))
      << "the password did not give the desktop back";
  EXPECT_EQ(witness.keysReceived(), keysBefore) << "keys typed at the lock reached the witness";
}

// The screen grows while no watcher is up: the cover that outlived it grows
// with it from the first frame that shows the new part on.
TEST_F(LeftCoverRun, AScreenThatGrowsWhileNoWatcherIsUpIsCoveredAtOnce) {
  ResizableMonitor monitor;
  ASSERT_TRUE(monitor.start(QSize(480, 360))) << qPrintable(monitor.error());
  // A window wider than the screen: its right part shows once it grows.
  ASSERT_TRUE(witness.map(QRect(20, 20, 900, 300)));
  ASSERT_TRUE(pollUntil([&] { return desktopWindowPixels(monitor.grab()) > 0; }, kRunUpMs));
  ASSERT_TRUE(watch.start());
  ASSERT_TRUE(nudgePointer());
  ASSERT_TRUE(pollUntil([this] { return !watch.runs().isEmpty(); }, 2000 * kTimeoutS + kRunUpMs));
  const QString module = drive.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR");
  executable_ = QFile::permissions(module);
  ASSERT_TRUE(QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner));
  killProcess(watch.runs().first());
  ASSERT_TRUE(pollUntil([&] { return desktopWindowPixels(monitor.grab()) == 0; }, 1000)) << "the cover is not up";
  watch.kill();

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
  monitor.grab().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-left-cover-grown.png"));
}

// The cover's keeper is killed while the watcher lives: the watcher holds
// the keys nobody grabbed itself, so that none reaches a window that takes
// the focus once the run is killed, however slow the watcher is to lock.
TEST_F(LeftCoverRun, WithoutItsKeeperTheWatcherHoldsTheLooseInputItself) {
  ASSERT_NO_FATAL_FAILURE(GuardedRunOverTheWitness());
  const QList<qint64> keepers = childrenOf(watch.pid());
  ASSERT_EQ(keepers.size(), 2) << "the run and the cover's keeper";
  const qint64 run = watch.runs().first();
  killProcess(keepers.first() == run ? keepers.last() : keepers.first());
  pause(500);
  const int keysBefore = witness.keysReceived();
  watch.freeze(true);
  killProcess(run);
  ASSERT_TRUE(pollUntil([&] { return !keyboardGrabbedElsewhere(); }, kRunUpMs)) << "the run's grab outlived it";
  EXPECT_TRUE(witness.focus());
  ASSERT_TRUE(typeText(QStringLiteral("leak")));
  EXPECT_EQ(desktopWindowPixels(grabScreen()), 0);
  watch.freeze(false);
  EXPECT_EQ(witness.keysReceived(), keysBefore) << "keys reached the witness";
  watch.stop();
  EXPECT_TRUE(pollUntil([] { return RootView().clear(); }, 1000));
}

// Stopped as its service manager stops it, with only its cover up: it takes
// its cover along, and the root names none.
TEST_F(LeftCoverRun, AnOrderlyStopLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(GuardedRunOverTheWitness());
  ASSERT_NO_FATAL_FAILURE(OnlyTheCoverUp());
  EXPECT_TRUE(RootView().has("GLIMMERBY_COVER"));
  watch.stop();
  EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, kRunUpMs));
  EXPECT_TRUE(pollUntil([] { return RootView().clear(); }, 1000));
}

}  // namespace
}  // namespace e2e
