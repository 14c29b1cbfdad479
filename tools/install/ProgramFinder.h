// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installation finds the programs it places or refers to.
#include <QString>

namespace install {

// The package keeps its helper programs out of the user's PATH, and its data
// files where a system keeps them.
inline const QString kPackageLibraryDir = QStringLiteral("../lib/glimmerby");
inline const QString kPackageDataDir = QStringLiteral("../share/glimmerby");

// The host path of one of this project's programs: in binDir, the
// installer's own directory (a build's bin/, or /usr/bin), else in the
// package's library directory beside it (/usr/lib/glimmerby). Throws
// InstallError naming both places when it is in neither.
QString findProgram(const QString& binDir, const QString& name);

// The host path of one of this project's data files: in binDir (a build's
// bin/), else in the package's data directory beside it
// (/usr/share/glimmerby). Throws InstallError as findProgram does.
QString findDataFile(const QString& binDir, const QString& name);

}  // namespace install
