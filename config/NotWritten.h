// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the configuration windows tell that a change did not reach the data
// file: it can only be read, the disk is full, or another program held it
// past the wait. The window stays open with what the user typed.
#include <QString>

namespace glim {

// Beeps and says so in a stop box, in the words the system uses for a data
// file it cannot find, followed by what was not done.
void ReportNotWritten(const QString& whatWasNotDone);

}  // namespace glim
