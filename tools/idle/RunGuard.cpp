#include "tools/idle/RunGuard.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <optional>

#include "platform/system/Drive.h"
#include "store/Database.h"
#include "store/FindDataDir.h"
#include "store/RecordSet.h"
#include "tools/firstuse/FirstUse.h"

namespace idle {

namespace {

QString canonicalHostPath(const QString& windowsPath) {
  const std::optional<QString> host = platform::toHostPath(windowsPath);
  return host ? QFileInfo(*host).canonicalFilePath() : QString();
}

bool isOwnModule(const QString& commandLine) {
  const QString program = commandLine.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  const QString own = canonicalHostPath(firstuse::kDriveModule);
  return !own.isEmpty() && canonicalHostPath(program) == own;
}

// As the module reads it: blanks around the stored value do not count.
bool hasPassword(const QString& stored) {
  return std::any_of(stored.begin(), stored.end(), [](QChar c) { return c != QLatin1Char(' '); });
}

bool passwordGuards(const QString& databasePath) {
  store::Database db = store::Database::open(databasePath);
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  if (!params.hasCurrent()) throw std::runtime_error("the data file holds no settings row");
  const bool usePassword = store::toInt16(params.field(QStringLiteral("UsePassword"))) != 0;
  return usePassword && hasPassword(store::toText(params.field(QStringLiteral("Password"))));
}

}  // namespace

GuardReading readRunGuard(const QString& commandLine) {
  if (!isOwnModule(commandLine)) return {};
  QString databasePath = QStringLiteral("\\GLIMRBY.MDB");
  try {
    databasePath = store::readDataDir() + databasePath;
    return {passwordGuards(databasePath)};
  } catch (const std::exception& e) {
    return {false, QStringLiteral("cannot read the password setting in %1: %2")
                       .arg(databasePath, QString::fromLocal8Bit(e.what()))};
  }
}

}  // namespace idle
