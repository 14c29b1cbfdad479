// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog as the owner meets it, on a bare X server and
// under openbox with a tint2 panel: "/c" shows it, settings changed with the
// mouse and keyboard are stored by OK, and a test run started from it ends
// on a mouse movement and gives it back with the focus.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QProcess>
#include <optional>

#include "tests/e2e/ConfigDialog.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverWindows.h"

namespace e2e {
namespace {

QVariantMap storedParams(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement row(db, R"(SELECT "Position", "TakeMessages", "MessageText", "QuipType" FROM Params)");
  QVariantMap values;
  if (!row.executeStep()) return values;
  values[QStringLiteral("Position")] = row.getColumn(0).getInt();
  values[QStringLiteral("TakeMessages")] = row.getColumn(1).getInt();
  values[QStringLiteral("MessageText")] = QString::fromStdString(row.getColumn(2).getString());
  values[QStringLiteral("QuipType")] = row.getColumn(3).getInt();
  return values;
}

TEST_P(ConfigDialogRun, SettingsChangedInTheDialogAreStoredByOk) {
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  grabScreen().save(shot("dialog"));

  ASSERT_TRUE(clickAt(dialog.at(2760 + 1320 + 300, 120 + 480 + 127)));  // "Bottom"
  ASSERT_TRUE(clickAt(dialog.at(5520 + 240 + 300, 120 + 480 + 127)));   // "Enable Message Taking" off
  ASSERT_TRUE(clickAt(dialog.at(120 + 240 + 300, 1560 + 960 + 127)));   // "Don't run Quotes"
  ASSERT_TRUE(clickAt(dialog.at(5520 + 240 + 1000, 1560 + 600 + 500))); // the personal message
  ASSERT_TRUE(typeText(QStringLiteral("Back at five")));
  grabScreen().save(shot("changed"));
  ASSERT_TRUE(clickAt(dialog.at(6480 + 847, 4080 + 187)));  // "&OK"

  // No quotes and no personal message: the dialog asks, Return answers Yes;
  // then the installation check asks, and Return installs.
  for (const QString& title : {QStringLiteral("Are you sure?"), QStringLiteral("Install Glimmerby now?")}) {
    QStringList box;
    ASSERT_TRUE(pollUntil([&] { return !(box = windowsNamed(title)).isEmpty(); }, 10000)) << qPrintable(title);
    ASSERT_TRUE(pressReturnIn(box.first()));
  }
  EXPECT_TRUE(endsWithCodeZero(config, 10000));

  const QVariantMap stored = storedParams(drive.databaseFile());
  EXPECT_EQ(stored.value(QStringLiteral("Position")).toInt(), 2);
  EXPECT_EQ(stored.value(QStringLiteral("TakeMessages")).toInt(), 0);
  EXPECT_EQ(stored.value(QStringLiteral("QuipType")).toInt(), 2);
  EXPECT_EQ(stored.value(QStringLiteral("MessageText")).toString(), QStringLiteral("Back at five"));
  // Started from the build, the dialog installs the module's copy on the drive.
  QFile systemIni(drive.root() + QStringLiteral("/WINDOWS/system.ini"));
  ASSERT_TRUE(systemIni.open(QIODevice::ReadOnly));
  EXPECT_TRUE(systemIni.readAll().contains("ScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR"));
}

// When one of the run's dialogs closes, a window manager gives the focus to
// the last window it focused, the configuration dialog under the test run.
// The keys typed then are the run's all the same: Esc would be the dialog's
// Cancel, and the blank dialog's buttons would take the space bar.
TEST_P(ConfigDialogRun, KeysTypedInATestRunReachTheRunAndNeverTheDialogUnderIt) {
  drive.setParams({{QStringLiteral("TakeMessages"), -1}, {QStringLiteral("UsePassword"), 0}});
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  const auto testRunUp = [&] { return visibleWindowsOf(config.processId()).size() >= 3; };
  ASSERT_TRUE(clickAt(dialog.at(5040 + 607, 3600 + 200)));  // "Test"
  ASSERT_TRUE(pollUntil(testRunUp, 15000)) << "the test run's strip never came up";
  std::optional<QRect> menu;
  ASSERT_TRUE(pollUntil([&] { return nudgePointer() && (menu = menuOf(config.processId(), 500)); }, 10000))
      << "the menu did not come up";
  ASSERT_TRUE(clickAt(menu->topLeft() + kResumeButtonPx));

  // The run starts again, and its start-up sequence takes no input.
  ASSERT_TRUE(pollUntil([&] { return !menuOf(config.processId(), 100); }, 5000)) << "Resume left the menu up";
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
  EXPECT_FALSE(config.waitForFinished(1000)) << "a key typed in the test run reached the dialog's Cancel";
  EXPECT_TRUE(windowsNamed(QStringLiteral("Password")).isEmpty()) << "a key typed in the test run pressed a button";

  // Once armed, a key opens the menu, whose Quit takes the queued Enter.
  ASSERT_TRUE(pollUntil(testRunUp, 15000)) << "the test run's strip never came back";
  pause(1000);
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
  EXPECT_TRUE(pollUntil([&] { return visibleWindowsOf(config.processId()) == QStringList{dialog.id}; }, 5000))
      << "the key did not end the test run";
  EXPECT_EQ(config.state(), QProcess::Running);
}

TEST_P(ConfigDialogRun, ATestRunEndedByTheMouseGivesTheDialogBackWithTheFocus) {
  drive.setParams({{QStringLiteral("TakeMessages"), 0}, {QStringLiteral("UsePassword"), 0}});
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());

  ASSERT_TRUE(clickAt(dialog.at(5040 + 607, 3600 + 200)));  // "Test"
  // The dialog, the blank screen and the strip.
  const auto stripUp = [&] { return visibleWindowsOf(config.processId()).size() >= 3; };
  ASSERT_TRUE(pollUntil(stripUp, 15000)) << "the test run's strip never came up";
  EXPECT_NE(grabScreen().pixel(dialog.at(1000, 1500)), kDialogGrey) << "the run does not cover the dialog";
  grabScreen().save(shot("test-run"));

  // The saver started underneath ends on the first movement, the run on the next.
  const bool back = pollUntil(
      [&] {
        nudgePointer();
        return visibleWindowsOf(config.processId()) == QStringList{dialog.id};
      },
      10000);
  ASSERT_TRUE(back) << "the test run did not end";
  EXPECT_EQ(config.state(), QProcess::Running);
  EXPECT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog.at(1000, 1500)) == kDialogGrey; }, 5000))
      << "the dialog is not shown again";
  EXPECT_TRUE(pollUntil([&] { return focusedWindow(managed()) == dialog.id; }, 5000)) << "the dialog has no focus";
  grabScreen().save(shot("back"));

  // The keys reach it: Esc is its Cancel, which ends the program.
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

// "Glimmerby Settings" twice: the second brings the dialog of the first
// forward, over another program's window that covered it, and ends.
TEST_P(ConfigDialogRun, ASecondGlimmerbySettingsBringsTheOpenDialogForward) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), drive.root());
  insertHome(environment, drive.home());
  const auto settings = [&](QProcess& process) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(binary(QStringLiteral("glimmerby-settings")), {});
    return process.waitForStarted();
  };
  QProcess first;
  ASSERT_TRUE(settings(first));
  const Dialog dialog = open(first);
  ASSERT_FALSE(dialog.id.isEmpty());
  DesktopWindow other;
  ASSERT_TRUE(other.show(dialog.place.adjusted(-20, -20, 20, 20)));
  ASSERT_TRUE(other.focus());
  ASSERT_TRUE(xdotool({QStringLiteral("windowraise"), other.id()}));
  ASSERT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog.at(1000, 1500)) != kDialogGrey; }, 5000))
      << "the other window does not cover the dialog";

  QProcess second;
  ASSERT_TRUE(settings(second));
  EXPECT_TRUE(endsWithCodeZero(second, 10000));
  EXPECT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog.at(1000, 1500)) == kDialogGrey; }, 5000))
      << "the dialog was not brought forward";
  EXPECT_TRUE(pollUntil([&] { return focusedWindow(managed()) == dialog.id; }, 5000)) << "the dialog has no focus";
  EXPECT_EQ(windowsNamed(kConfigTitle).size(), 1) << "a second dialog opened";
  grabScreen().save(shot("second-settings"));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(endsWithCodeZero(first, 10000));
  for (qint64 watcher : processesMatching(QStringLiteral("glimmerby-idle --root ") + drive.root())) killProcess(watcher);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ConfigDialogRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("UnderOpenbox") : std::string("OnABareServer");
                         });

}  // namespace
}  // namespace e2e
