#pragma once
// One line on standard output for each thing the installation creates or keeps.
#include <QString>

namespace install {

enum class Outcome { Created, Replaced, Removed, Kept };

// Prints "created WHAT", "replaced WHAT", "removed WHAT" or "kept WHAT".
void report(Outcome outcome, const QString& what);

}  // namespace install
