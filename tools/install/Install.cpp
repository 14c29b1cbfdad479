#include "tools/install/Install.h"

#include "platform/system/Drive.h"
#include "tools/install/DriveLayout.h"
#include "tools/install/IniFiles.h"
#include "tools/install/Layout.h"
#include "tools/install/ModuleFiles.h"
#include "tools/install/SessionFiles.h"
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

void installExecutables(const QString& binDir) {
  const QString module = platform::kWindowsDir + QLatin1Char('\\') + kModuleFile;
  report(ensureExecutableCopy(binDir + QLatin1Char('/') + kModuleBinary, module), module);
  const QString saver = platform::kWindowsDir + QLatin1Char('\\') + kSampleSaverFile;
  report(ensureExecutableCopy(binDir + QLatin1Char('/') + kSampleSaverBinary, saver), saver);
}

}  // namespace

void installAll(const QString& binDir) {
  installDirectories();
  installIniFiles();
  report(ensureDatabase(kDatabasePath), kDatabasePath);
  installExecutables(binDir);
  installSessionFiles(binDir + QStringLiteral("/glimmerby-idle"), platform::driveRoot());
}

}  // namespace install
