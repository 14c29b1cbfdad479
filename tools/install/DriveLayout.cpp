// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/DriveLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tools/install/AtomicFile.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"

namespace install {

Outcome ensureHostDirectory(const QString& hostDir) {
  const QFileInfo info(hostDir);
  if (info.isDir()) return Outcome::Kept;
  if (info.exists()) throw InstallError(hostDir + QStringLiteral(" exists but is not a directory"));
  if (!QDir().mkpath(hostDir)) throw InstallError(QStringLiteral("cannot create the directory ") + hostDir);
  return Outcome::Created;
}

Outcome ensureDirectory(const QString& windowsDir) {
  try {
    const QString host = hostPath(windowsDir);
    const Outcome outcome = ensureHostDirectory(host);
    if (outcome == Outcome::Created && !QFile::setPermissions(host, kPrivateFolder))
      throw InstallError(QStringLiteral("cannot close the directory ") + host + QStringLiteral(" to other users"));
    return outcome;
  } catch (const InstallError& e) {
    throw InstallError(windowsDir + QStringLiteral(": ") + QString::fromStdString(e.what()));
  }
}

}  // namespace install
