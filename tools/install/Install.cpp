#include "tools/install/Install.h"

#include "platform/system/Drive.h"
#include "tools/install/DriveLayout.h"
#include "tools/install/IniFiles.h"
#include "tools/install/Layout.h"
#include "tools/install/FileCopies.h"
#include "tools/install/StarterDatabase.h"

namespace install {

namespace {

void installDirectories() {
  for (const QString& dir : {platform::kWindowsDir, kSystemDir, kDataDir}) report(ensureDirectory(dir), dir);
}

void installIniFiles() {
  const QString bcsavers = QStringLiteral("bcsavers.ini");
  report(ensureIniEntry(bcsavers, QStringLiteral("Glimmerby"), QStringLiteral("DBDirectory"), kDataDir),
         platform::kWindowsDir + QStringLiteral("\\bcsavers.ini [Glimmerby] DBDirectory"));
  // The system's screen-saver entries are left to the configuration dialog,
  // which asks the owner first; here the files only have to exist.
  for (const QString& name : {QStringLiteral("system.ini"), QStringLiteral("WIN.INI")}) {
    const QString path = platform::kWindowsDir + QLatin1Char('\\') + name;
    report(ensureFileExists(path), path);
  }
}

void installCopy(const QString& binDir, const QString& source, const QString& target, FileKind kind) {
  report(ensureCopy(binDir + QLatin1Char('/') + source, target, kind), target);
}

void installBuiltFiles(const QString& binDir) {
  installCopy(binDir, kModuleBinary, platform::kWindowsDir + QLatin1Char('\\') + kModuleFile, FileKind::Executable);
  installCopy(binDir, kSampleSaverBinary, platform::kWindowsDir + QLatin1Char('\\') + kSampleSaverFile,
              FileKind::Executable);
  installCopy(binDir, kSelectionBinary, kSelectionProgram, FileKind::Executable);
  installCopy(binDir, kHelpFileSource, kHelpFile, FileKind::Data);
}

}  // namespace

void installAll(const QString& binDir) {
  installDirectories();
  installIniFiles();
  report(ensureDatabase(kDatabasePath), kDatabasePath);
  installBuiltFiles(binDir);
}

}  // namespace install
