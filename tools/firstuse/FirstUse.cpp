// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/firstuse/FirstUse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/system/Drive.h"

namespace firstuse {

namespace {

constexpr int kInstallTimeoutMs = 120000;
const QString kInstaller = QStringLiteral("glimmerby-install");

std::optional<QString> existingModule() {
  const std::optional<QString> module = platform::toHostPath(kDriveModule);
  if (!module || !QFileInfo(*module).isFile()) return std::nullopt;
  return module;
}

// Runs the installer on the drive this program uses; an empty text when it
// ran to a good end, else what it said.
QString runInstaller(const QStringList& more = {}) {
  const QString installer = findProgram(kInstaller);
  if (installer.isEmpty()) return kInstaller + QStringLiteral(" cannot be found.");
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(installer, QStringList{QStringLiteral("--root"), platform::driveRoot()} + more);
  if (!process.waitForFinished(kInstallTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return kInstaller + QStringLiteral(" did not finish: ") + process.errorString();
  }
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return QString();
  const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return said.isEmpty() ? kInstaller + QStringLiteral(" failed.") : said;
}

}  // namespace

QString findProgram(const QString& name) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  if (QFileInfo(beside).isExecutable()) return beside;
  return QStandardPaths::findExecutable(name);
}

std::optional<QString> moduleOnDrive(QString* error) {
  if (std::optional<QString> module = existingModule()) return module;
  const QString failure = runInstaller();
  if (std::optional<QString> module = existingModule()) return module;
  *error = failure.isEmpty() ? kDriveModule + QStringLiteral(" is still missing after the installation.") : failure;
  return std::nullopt;
}

// The watcher that refreshes may run from anywhere, a build tree too: the
// sessions are not pointed at it.
QString refreshDrive() { return runInstaller({QStringLiteral("--no-session-entries")}); }

}  // namespace firstuse
