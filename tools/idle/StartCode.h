// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace idle {

// Why the start of the command line's program failed with this code, in
// words: "C:\X.SCR does not exist", "C:\X.SCR is not executable"...
QString startFailure(const QString& commandLine, int code);

}  // namespace idle
