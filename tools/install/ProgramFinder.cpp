// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/ProgramFinder.h"

#include <QDir>
#include <QFileInfo>

#include "tools/install/InstallError.h"

namespace install {

namespace {

// The first of binDir/name and packageDir/name that is a file (an executable
// one, when asked).
QString findFile(const QString& binDir, const QString& packageDir, const QString& name, bool executable) {
  const QStringList places = {QDir(binDir).filePath(name),
                              QDir::cleanPath(QDir(binDir).filePath(packageDir + QLatin1Char('/') + name))};
  for (const QString& place : places) {
    const QFileInfo file(place);
    if (file.isFile() && (!executable || file.isExecutable())) return file.canonicalFilePath();
  }
  throw InstallError(name + QStringLiteral(" is missing: it is neither ") + places.at(0) + QStringLiteral(" nor ") +
                     places.at(1) + QStringLiteral(" (build it first)"));
}

}  // namespace

QString findProgram(const QString& binDir, const QString& name) {
  return findFile(binDir, kPackageLibraryDir, name, true);
}

QString findDataFile(const QString& binDir, const QString& name) { return findFile(binDir, kPackageDataDir, name, false); }

}  // namespace install
