// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the installation did: each thing it made, replaced, removed, kept or
// closed to other users is counted, and said on a line of its own only when
// asked for; a summary with the counts ends the run.
#include <QString>

namespace install {

enum class Outcome { Created, Replaced, Removed, Kept, Tightened };

// Whether report() prints its line ("created WHAT", "replaced WHAT",
// "removed WHAT", "kept WHAT" or "tightened WHAT"); off at start.
void setVerbose(bool verbose);
void report(Outcome outcome, const QString& what);
// Prints "drive C: at ROOT: N made, N replaced, N removed, N kept, N
// tightened" with the counts of the reports so far.
void printSummary(const QString& hostRoot);

}  // namespace install
