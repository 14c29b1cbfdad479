#pragma once
// Where the installation finds the programs it places or refers to.
#include <QString>

namespace install {

// The package keeps its helper programs out of the user's PATH.
inline const QString kPackageLibraryDir = QStringLiteral("../lib/glimmerby");

// The host path of one of this project's programs: in binDir, the
// installer's own directory (a build's bin/, or /usr/bin), else in the
// package's library directory beside it (/usr/lib/glimmerby). Throws
// InstallError naming both places when it is in neither.
QString findProgram(const QString& binDir, const QString& name);

}  // namespace install
