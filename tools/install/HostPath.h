// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace install {

// The host path of a path on drive C:; throws InstallError for any other drive.
QString hostPath(const QString& windowsPath);

}  // namespace install
