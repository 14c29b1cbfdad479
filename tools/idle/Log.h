// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the idle watcher says what happened: one line per event, on
// standard error (the journal under systemd, the session's log otherwise).
#include <QString>
#include <functional>

namespace idle {

using Log = std::function<void(const QString& line)>;

// Prints "glimmerby-idle: LINE".
Log standardErrorLog();

}  // namespace idle
