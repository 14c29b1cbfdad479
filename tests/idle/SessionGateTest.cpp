// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the watcher serves the session: quiet until Glimmerby is the
// system's screen saver, held off while another screen saver has the
// session, and handing it back when switched off.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include "platform/system/FakeFileWatch.h"
#include "tools/idle/SaverSettings.h"
#include "tools/idle/SessionGate.h"

namespace {

using State = idle::SessionGate::State;

class Gate : public ::testing::Test {
 protected:
  Gate()
      : gate(files, {[this] { return wanted; }, [this] {
                       ++obstacleAsked;
                       return obstacle;
                     }},
             [this](const QString& line) { log << line; }),
        changes(&gate, &idle::SessionGate::activeChanged) {}

  // The settings files changed, as the file watch reports.
  void settingsBecome(bool on) {
    wanted = on;
    files.change();
  }
  QList<bool> signalled() {
    QList<bool> values;
    for (const QList<QVariant>& change : changes) values << change.first().toBool();
    changes.clear();
    return values;
  }

  platform::FakeFileWatch files;
  bool wanted = false;
  QString obstacle;
  int obstacleAsked = 0;
  QStringList log;
  idle::SessionGate gate;
  QSignalSpy changes;
};

TEST_F(Gate, StaysQuietOnTheSettingsFilesUntilGlimmerbyIsTheSystemsSaver) {
  gate.start();
  EXPECT_EQ(gate.state(), State::Quiet);
  EXPECT_EQ(files.files, idle::saverSettingsFiles());
  EXPECT_TRUE(signalled().isEmpty());
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log.first().contains(QStringLiteral("not the system's screen saver")));
  // Not even asked what stands in the way while nobody wants it.
  settingsBecome(false);
  EXPECT_EQ(log.size(), 1);
  EXPECT_EQ(obstacleAsked, 0);

  settingsBecome(true);
  EXPECT_TRUE(gate.active());
  EXPECT_EQ(signalled(), QList<bool>{true});
}

TEST_F(Gate, WaitsWhileAnotherSaverHasTheSessionAndTakesOverWhenItHasGone) {
  wanted = true;
  obstacle = QStringLiteral("XScreenSaver 6.06 runs on display :5");
  gate.start();
  EXPECT_EQ(gate.state(), State::Blocked);
  EXPECT_EQ(gate.obstacle(), obstacle);
  EXPECT_TRUE(signalled().isEmpty());
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log.first().startsWith(obstacle)) << log.first().toStdString();
  // Said once while it stays so; said again when another takes its place.
  gate.recheck();
  EXPECT_EQ(log.size(), 1);
  obstacle = QStringLiteral("process 7 (mate-screensaver) holds org.freedesktop.ScreenSaver on the session bus");
  gate.recheck();
  EXPECT_EQ(log.size(), 2);

  obstacle.clear();
  gate.recheck();
  EXPECT_TRUE(gate.active());
  EXPECT_EQ(signalled(), QList<bool>{true});
}

TEST_F(Gate, HandsTheSessionBackWhenSwitchedOffAndAsksAgainWhenSwitchedOn) {
  wanted = true;
  gate.start();
  ASSERT_EQ(signalled(), QList<bool>{true});
  // Once it serves, the names it holds are no obstacle of its own.
  obstacle = QStringLiteral("a later screen saver");
  const int asked = obstacleAsked;
  gate.recheck();
  EXPECT_TRUE(gate.active());
  EXPECT_EQ(obstacleAsked, asked);

  settingsBecome(false);
  EXPECT_EQ(gate.state(), State::Quiet);
  EXPECT_EQ(signalled(), QList<bool>{false});
  settingsBecome(true);
  EXPECT_EQ(gate.state(), State::Blocked);
  obstacle.clear();
  settingsBecome(true);
  EXPECT_EQ(signalled(), QList<bool>{true});
}

}  // namespace
