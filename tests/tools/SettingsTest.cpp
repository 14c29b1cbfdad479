// glimmerby-settings, as the desktop entry runs it: a drive is laid out only
// when it has no module, and the drive's module is started to configure.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/tools/ExecutableRun.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  QString root() const { return temp_.filePath(QStringLiteral("drive_c")); }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("GLIMMERBY_ROOT"), root());
    return environment;
  }

  QTemporaryDir temp_;
};

TEST_F(SettingsTest, AnExistingDriveIsLeftAloneAndItsModuleConfigures) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/windows")));
  const QString module = root() + QStringLiteral("/windows/glimrby.scr");
  QFile file(module);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\necho \"$0 $*\"\n");
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

  const tools_test::RunResult result =
      tools_test::run(tools_test::binary(QStringLiteral("glimmerby-settings")), {}, 60000, environment());
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
  EXPECT_EQ(result.lines, QStringList{module + QStringLiteral(" /c")});
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("windows")});
}

// The settings program becomes the module, whose dialog then waits for the
// user: it is ended once it is the drive's module.
TEST_F(SettingsTest, OnFirstUseTheDriveIsLaidOutFirst) {
  QProcess settings;
  settings.setProcessEnvironment(environment());
  settings.start(tools_test::binary(QStringLiteral("glimmerby-settings")));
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
}

}  // namespace
