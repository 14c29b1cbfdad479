// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/HostPath.h"

#include "platform/system/Drive.h"
#include "tools/install/InstallError.h"

namespace install {

QString hostPath(const QString& windowsPath) {
  const auto path = platform::toHostPath(windowsPath);
  if (!path) throw InstallError(windowsPath + QStringLiteral(" is not on drive C:"));
  return *path;
}

}  // namespace install
