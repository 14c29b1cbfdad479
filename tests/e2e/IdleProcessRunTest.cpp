// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle as a process on an X server of its own: while it waits it
// maps none of the toolkit's GUI, and it ends with status 1 when its server
// goes, as at logout, so that the unit's restart finds no server and stays
// down.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

#include "tests/e2e/IdleWatch.h"
#include "tests/e2e/SaverDrive.h"
#include "tests/e2e/SessionBus.h"
#include "tests/e2e/XServer.h"

namespace e2e {
namespace {

constexpr int kUpMs = 10000;
constexpr int kEndMs = 5000;

QProcessEnvironment watcherEnvironment(const SaverDrive& drive, const SessionBus& bus, const QString& display) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), drive.root());
  environment.insert(QStringLiteral("HOME"), drive.home());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), drive.home() + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
  environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + drive.root() + QStringLiteral("/no-system-bus"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
  return environment;
}

// The files the process maps, one line each, as /proc tells them.
QString mappedFiles(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

TEST(IdleProcess, ItWaitsWithoutTheToolkitsGuiAndEndsWithStatus1WhenItsXServerGoes) {
  std::optional<XvfbServer> server(std::in_place);
  ASSERT_TRUE(server->start(640, 480)) << qPrintable(server->error());
  SaverDrive drive;
  ASSERT_TRUE(drive.install()) << qPrintable(drive.error());
  SessionBus bus;
  ASSERT_TRUE(bus.start()) << qPrintable(bus.error());
  IdleWatch(drive, bus).writeSettings(true, 600);

  QProcess watcher;
  watcher.setProcessEnvironment(watcherEnvironment(drive, bus, server->display()));
  watcher.start(binary(QStringLiteral("glimmerby-idle")), {});
  ASSERT_TRUE(watcher.waitForStarted());
  ASSERT_TRUE(bus.waitForName(kSaverService, kUpMs)) << watcher.readAllStandardError().toStdString();
  const QString mapped = mappedFiles(watcher.processId());
  ASSERT_TRUE(mapped.contains(QStringLiteral("libQt6Core.so"))) << mapped.toStdString();
  EXPECT_FALSE(mapped.contains(QStringLiteral("libQt6Gui.so"))) << mapped.toStdString();
  EXPECT_FALSE(mapped.contains(QStringLiteral("libQt6Widgets.so"))) << mapped.toStdString();

  server.reset();
  ASSERT_TRUE(watcher.waitForFinished(kEndMs)) << "the watcher outlived its X server";
  EXPECT_EQ(watcher.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(watcher.exitCode(), 1);
  EXPECT_TRUE(watcher.readAllStandardError().contains("went away; this copy ends"));
}

}  // namespace
}  // namespace e2e
