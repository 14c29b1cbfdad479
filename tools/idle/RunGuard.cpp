// SPDX-License-Identifier: GPL-3.0-or-later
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

// The stored password when it guards; nullopt when it does not.
std::optional<QString> guardingPassword(const QString& databasePath, std::chrono::milliseconds wait) {
  store::Database db = store::Database::open(databasePath, wait);
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  if (!params.hasCurrent()) throw std::runtime_error("the data file holds no settings row");
  const bool usePassword = store::toInt16(params.field(QStringLiteral("UsePassword"))) != 0;
  const QString stored = store::toText(params.field(QStringLiteral("Password")));
  if (!usePassword || !hasPassword(stored)) return std::nullopt;
  return stored;
}

// SQLite's words for a lock that another process held past the wait.
bool lockedByAnother(const std::exception& e) { return QString::fromLocal8Bit(e.what()).contains(QLatin1String("is locked")); }

}  // namespace

GuardReading readRunGuard(const QString& commandLine, std::chrono::milliseconds wait) {
  if (!isOwnModule(commandLine)) return {};
  QString databasePath = QStringLiteral("\\GLIMRBY.MDB");
  try {
    databasePath = store::readDataDir() + databasePath;
    const std::optional<QString> password = guardingPassword(databasePath, wait);
    return {password.has_value(), password, {}};
  } catch (const std::exception& e) {
    const bool locked = lockedByAnother(e);
    return {locked, std::nullopt,
            QStringLiteral("cannot read the password setting in %1: %2%3")
                .arg(databasePath, QString::fromLocal8Bit(e.what()),
                     locked ? QStringLiteral("; the run is taken as guarded") : QString())};
  }
}

}  // namespace idle
