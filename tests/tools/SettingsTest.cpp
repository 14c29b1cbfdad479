// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-settings, as the desktop entry runs it: a drive is laid out only
// when it has no module, the session gets its idle watcher (the user unit
// where the user's service manager serves this display, else, or when no
// watcher came up through it, the program itself), and the drive's module
// is started to configure. The settings run
// from a directory of their own, beside a stand-in watcher that says how it
// was started.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/tools/ExecutableRun.h"

namespace {

void writeScript(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(bin()) && QDir().mkpath(path()));
    ASSERT_TRUE(QFile::copy(tools_test::binary(QStringLiteral("glimmerby-settings")), settings()));
    writeScript(bin() + QStringLiteral("/glimmerby-idle"),
                "#!/bin/sh\necho \"$*\" > '" + QFile::encodeName(watcherSaid()) + "'\n");
  }

  QString root() const { return temp_.filePath(QStringLiteral("drive_c")); }
  QString bin() const { return temp_.filePath(QStringLiteral("bin")); }
  QString path() const { return temp_.filePath(QStringLiteral("path")); }
  QString settings() const { return bin() + QStringLiteral("/glimmerby-settings"); }
  QString watcherSaid() const { return temp_.filePath(QStringLiteral("watcher-started")); }
  QString systemctlSaid() const { return temp_.filePath(QStringLiteral("systemctl-called")); }

  // A user service manager whose programs get managerDisplay, and whose
  // "start" ends with startCode (5: no such unit).
  void serviceManager(const QByteArray& managerDisplay, int startCode) const {
    writeScript(path() + QStringLiteral("/systemctl"),
                "#!/bin/sh\necho \"$*\" >> '" + QFile::encodeName(systemctlSaid()) +
                    "'\ncase \"$2\" in\n"
                    "  show-environment) printf 'HOME=/home/someone\\nDISPLAY=" + managerDisplay + "\\n' ;;\n"
                    "  start) exit " + QByteArray::number(startCode) + " ;;\n"
                    "esac\n");
  }

  // A drive laid out already, whose module says how it was started.
  QString existingDrive() const {
    QDir().mkpath(root() + QStringLiteral("/windows"));
    const QString module = root() + QStringLiteral("/windows/glimrby.scr");
    writeScript(module, "#!/bin/sh\necho \"$0 $*\"\n");
    return module;
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = tools_test::privateHome(temp_.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("GLIMMERBY_ROOT"), root());
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9"));
    // The stand-in systemctl, if any, and the installer; nothing else.
    environment.insert(QStringLiteral("PATH"), path() + QLatin1Char(':') + tools_test::binDir());
    return environment;
  }

  // What the watcher was started with, once it was; empty when it was not
  // within waitMs.
  QString watcherArguments(int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    while (!QFileInfo::exists(watcherSaid()) && !deadline.hasExpired()) QThread::msleep(20);
    return QString::fromUtf8(tools_test::readAll(watcherSaid())).trimmed();
  }

  QTemporaryDir temp_;
};

struct WatcherCase {
  const char* name;
  bool manager;
  QByteArray managerDisplay;
  int startCode;
  bool unitTried;
};

void PrintTo(const WatcherCase& watcher, std::ostream* out) { *out << watcher.name; }

class SettingsWatcherTest : public SettingsTest, public ::testing::WithParamInterface<WatcherCase> {};

TEST_P(SettingsWatcherTest, TheSessionGetsItsWatcherAndAnExistingDriveIsLeftAlone) {
  const WatcherCase& watcher = GetParam();
  if (watcher.manager) serviceManager(watcher.managerDisplay, watcher.startCode);
  const QString module = existingDrive();

  const tools_test::RunResult result = tools_test::run(settings(), {}, 60000, environment());
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_EQ(result.lines, QStringList{module + QStringLiteral(" /c")});
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("windows")});

  const QStringList calls =
      QString::fromUtf8(tools_test::readAll(systemctlSaid())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(calls.contains(QStringLiteral("--user start glimmerby-idle.service")), watcher.unitTried)
      << calls.join(' ').toStdString();
  // No watcher here came up through the unit (as a unit whose program is
  // gone does not): the program itself is started then.
  EXPECT_EQ(watcherArguments(10000), QStringLiteral("--root ") + root());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWatcherTest,
    ::testing::Values(WatcherCase{"no_service_manager", false, "", 0, false},
                      WatcherCase{"a_manager_on_this_display", true, ":9", 0, true},
                      WatcherCase{"a_manager_on_another_display", true, ":0", 0, false},
                      WatcherCase{"a_manager_without_the_unit", true, ":9", 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings program becomes the module, whose dialog then waits for the
// user: it is ended once it is the drive's module.
TEST_F(SettingsTest, OnFirstUseTheDriveIsLaidOutFirst) {
  QProcess settings;
  settings.setProcessEnvironment(environment());
  settings.start(this->settings());
  ASSERT_TRUE(settings.waitForStarted(10000));
  const QString module = QFileInfo(root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR")).absoluteFilePath();
  const auto isModule = [&] {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(settings.processId())).canonicalFilePath() == module;
  };
  while (settings.state() == QProcess::Running && !isModule()) settings.waitForFinished(50);
  const bool ranTheModule = settings.state() == QProcess::NotRunning ? settings.exitCode() == 0 : isModule();
  settings.kill();
  settings.waitForFinished(10000);
  EXPECT_TRUE(ranTheModule) << settings.readAllStandardError().toStdString();
  for (const char* file : {"WINDOWS/GLIMRBY.SCR", "WINDOWS/STARS.SCR", "WINDOWS/bcsavers.ini", "GLIMMER/GLIMRBY.MDB"})
    EXPECT_TRUE(QFileInfo::exists(root() + QLatin1Char('/') + QString::fromLatin1(file))) << file;
  EXPECT_EQ(watcherArguments(10000), QStringLiteral("--root ") + root());
}

TEST_F(SettingsTest, AnArgumentItDoesNotKnowIsAUsageErrorAndTouchesNothing) {
  for (const QStringList& arguments : {QStringList{"--screensaver"}, QStringList{"--screen-saver", "now"}}) {
    const tools_test::RunResult result = tools_test::run(settings(), arguments, 20000, environment());
    EXPECT_EQ(result.exitCode, 64) << arguments.join(' ').toStdString();
    EXPECT_EQ(result.errors, QStringLiteral("usage: glimmerby-settings [--screen-saver]\n"));
  }
  EXPECT_FALSE(QFileInfo::exists(root()));
  EXPECT_EQ(watcherArguments(0), QString());
}

}  // namespace
