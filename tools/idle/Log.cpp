// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/Log.h"

#include <QTextStream>

namespace idle {

Log standardErrorLog() {
  return [](const QString& line) { QTextStream(stderr) << "glimmerby-idle: " << line << Qt::endl; };
}

}  // namespace idle
