// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/StartCode.h"

#include "platform/system/System.h"

namespace idle {

namespace {

QString why(int code) {
  switch (code) {
    case platform::kFileNotFound:
      return QStringLiteral("does not exist");
    case platform::kPathNotFound:
      return QStringLiteral("is not in a directory of drive C: that exists");
    case platform::kNotExecutable:
      return QStringLiteral("is not executable");
    default:
      return QStringLiteral("could not be started");
  }
}

}  // namespace

QString startFailure(const QString& commandLine, int code) {
  return commandLine.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + why(code);
}

}  // namespace idle
