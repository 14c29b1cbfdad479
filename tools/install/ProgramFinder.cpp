#include "tools/install/ProgramFinder.h"

#include <QDir>
#include <QFileInfo>

#include "tools/install/InstallError.h"

namespace install {

QString findProgram(const QString& binDir, const QString& name) {
  const QStringList places = {QDir(binDir).filePath(name),
                              QDir::cleanPath(QDir(binDir).filePath(kPackageLibraryDir + QLatin1Char('/') + name))};
  for (const QString& place : places) {
    const QFileInfo program(place);
    if (program.isFile() && program.isExecutable()) return program.canonicalFilePath();
  }
  throw InstallError(name + QStringLiteral(" is missing: it is neither ") + places.at(0) + QStringLiteral(" nor ") +
                     places.at(1) + QStringLiteral(" (build it first)"));
}

}  // namespace install
