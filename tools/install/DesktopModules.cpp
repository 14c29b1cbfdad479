// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/DesktopModules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include "platform/system/Drive.h"
#include "tools/install/DesktopModule.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"
#include "tools/install/Layout.h"
#include "tools/install/ModuleFiles.h"
#include "tools/install/ShortNames.h"

namespace install {

namespace {

QString baseName(const QString& fileName) { return QFileInfo(fileName).completeBaseName().toUpper(); }

QString inWindowsDir(const QString& fileName) { return platform::kWindowsDir + QLatin1Char('\\') + fileName; }

// The ".SCR" files of C:\WINDOWS: the desktop savers' modules by their name
// in capitals, and the names that other files hold.
struct ModuleScan {
  QMap<QString, QString> ours;  // NAME -> file name as it is on the drive
  QSet<QString> others;
};

ModuleScan scanWindowsDir() {
  ModuleScan scan;
  const QString dir = hostPath(platform::kWindowsDir);
  for (const QString& entry : QDir(dir).entryList({QStringLiteral("*.scr")}, QDir::Files | QDir::Hidden)) {
    QFile file(dir + QLatin1Char('/') + entry);
    const bool ours = file.open(QIODevice::ReadOnly) && isDesktopModule(file.read(kDesktopModuleOpening));
    if (ours) scan.ours.insert(baseName(entry), entry);
    else scan.others.insert(baseName(entry));
  }
  return scan;
}

void removeModule(const QString& fileName) {
  QFile file(hostPath(inWindowsDir(fileName)));
  if (!file.remove())
    throw InstallError(QStringLiteral("cannot remove ") + inWindowsDir(fileName) + QStringLiteral(": ") +
                       file.errorString());
  report(Outcome::Removed, inWindowsDir(fileName) + QStringLiteral(" (its saver is gone)"));
}

}  // namespace

QStringList syncDesktopModules(const std::vector<DesktopSaver>& savers, const QString& hostProgram) {
  const ModuleScan scan = scanWindowsDir();
  QSet<QString> taken = scan.others;
  taken << baseName(kModuleFile) << baseName(kSampleSaverFile);
  QStringList programs;
  for (const DesktopSaver& saver : savers) programs << saver.program;
  const QMap<QString, QString> names = shortNames(programs, taken);

  QStringList created;
  QSet<QString> wanted;
  for (const DesktopSaver& saver : savers) {
    const QString file = names.value(saver.program);
    wanted.insert(baseName(file));
    const Outcome outcome = ensureExecutableFile(desktopModuleScript(saver, hostProgram), inWindowsDir(file));
    report(outcome, inWindowsDir(file) + QStringLiteral(" (") + saver.description + QLatin1Char(')'));
    if (outcome == Outcome::Created) created << file;
  }
  for (auto module = scan.ours.cbegin(); module != scan.ours.cend(); ++module) {
    if (!wanted.contains(module.key())) removeModule(module.value());
  }
  return created;
}

}  // namespace install
