// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a program with windows can start here at all: without a display
// the toolkit would abort with its own text; the programs say it in one
// line of their own instead.
#include <QString>

namespace platform {

// Why no X display can be opened, in words that follow "needs an X
// display: "; empty when $DISPLAY names a server that answers, or when
// QT_QPA_PLATFORM chose a platform other than X (offscreen, as the tests
// run).
QString displayProblem();

// For main(), before the application object: says "PROGRAM: needs an X
// display: WHY" on standard error when there is none. True when the program
// can go on, with QT_QPA_PLATFORM set to X's when it was not set.
bool hasDisplay(const QString& program);

}  // namespace platform
