// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/Install.h"

#include <QFileInfo>
#include <QTextStream>

#include "platform/system/Drive.h"
#include "store/FindDataDir.h"
#include "store/Schema.h"
#include "tools/install/DesktopModules.h"
#include "tools/install/DesktopSavers.h"
#include "tools/install/DriveLayout.h"
#include "tools/install/DrivePrivacy.h"
#include "tools/install/IniFiles.h"
#include "tools/install/Layout.h"
#include "tools/install/ModuleFiles.h"
#include "tools/install/ProgramFinder.h"
#include "tools/install/SaversRows.h"
#include "tools/install/SessionFiles.h"
#include "tools/install/StarterDatabase.h"
#include "tools/install/WinePrefix.h"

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
  report(ensureExecutableCopy(findProgram(binDir, kModuleBinary), module), module);
  const QString saver = platform::kWindowsDir + QLatin1Char('\\') + kSampleSaverFile;
  report(ensureExecutableCopy(findProgram(binDir, kSampleSaverBinary), saver), saver);
  report(ensureExecutableCopy(findProgram(binDir, kSelectionBinary), kSelectionProgram), kSelectionProgram);
  report(ensureDataFileCopy(findDataFile(binDir, kHelpFileSource), kHelpFile), kHelpFile);
}

// The database that the module reads: the one in the data directory that
// bcsavers.ini names, which need not be the one created here.
std::optional<QString> moduleDatabase() {
  const QString dataDir = store::readDataDir();
  if (dataDir.isEmpty()) return std::nullopt;
  const QString database = dataDir + QLatin1Char('\\') + store::kDatabaseFile;
  const std::optional<QString> host = platform::toHostPath(database);
  if (!host || !QFileInfo(*host).isFile()) return std::nullopt;
  return database;
}

void installDesktopSavers(const Sources& sources) {
  const std::vector<DesktopSaver> savers = findDesktopSavers(sources.desktopSaverDir, sources.desktopSaverConfigDir);
  const QString host = savers.empty() ? QString() : findProgram(sources.binDir, kDesktopSaverHost);
  const QStringList created = syncDesktopModules(savers, host);
  if (const std::optional<QString> database = moduleDatabase()) {
    updateSaversRows(*database, created);
  } else {
    QTextStream(stderr) << "glimmerby-install: bcsavers.ini names no data directory with a database; the Savers rows "
                           "were not brought up to date"
                        << Qt::endl;
  }
}

}  // namespace

void installAll(const Sources& sources) {
  installDirectories();
  installIniFiles();
  report(ensureDatabase(kDatabasePath), kDatabasePath);
  installExecutables(sources.binDir);
  installDesktopSavers(sources);
  installWinePrefix();
  if (sources.sessionEntries) installSessionFiles(findProgram(sources.binDir, kIdleWatcher), platform::driveRoot());
  else removeDanglingSessionFiles();
  tightenDrive(platform::driveRoot());
}

}  // namespace install
