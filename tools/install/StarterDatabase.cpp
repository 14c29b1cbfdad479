// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/StarterDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "tools/install/AtomicFile.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"
#include "tools/install/Layout.h"
#include "tools/install/StarterQuotes.h"

namespace install {

namespace {

constexpr int kTrue = -1;
constexpr int kFalse = 0;

void addParams(store::Database& db) {
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  params.addNew();
  params.setField(QStringLiteral("ComboSelect"), QStringLiteral("(Random)"));
  params.setField(QStringLiteral("UsePassword"), kFalse);
  params.setField(QStringLiteral("TakeMessages"), kTrue);
  params.setField(QStringLiteral("QuipType"), 1);  // random quotes
  params.setField(QStringLiteral("PersonalMsg"), kFalse);
  params.setField(QStringLiteral("StaticText"), QStringLiteral(""));
  params.setField(QStringLiteral("MessageText"), QStringLiteral(""));
  params.setField(QStringLiteral("Position"), 1);  // centre
  params.setField(QStringLiteral("Password"), QStringLiteral(""));
  params.update();
}

// The quote tables share one layout: the text in Saying, numbered 1..n.
void addSayings(store::Database& db, const QString& table, const QStringList& texts) {
  store::RecordSet sayings = db.openRecordset(table);
  int recNum = 0;
  for (const QString& text : texts) {
    sayings.addNew();
    sayings.setField(QStringLiteral("Saying"), text);
    sayings.setField(QStringLiteral("RecNum"), ++recNum);
    sayings.update();
  }
}

void addSavers(store::Database& db) {
  store::RecordSet savers = db.openRecordset(QStringLiteral("Savers"));
  savers.addNew();
  savers.setField(QStringLiteral("SaverFile"), kSampleSaverFile);
  savers.setField(QStringLiteral("RecNum"), 1);
  savers.update();
}

void writeStarterDatabase(const QString& hostFile) {
  store::createDatabaseFile(hostFile);
  store::Database db = store::Database::openHost(hostFile);
  db.batch([&] {
    addParams(db);
    addSayings(db, QStringLiteral("Sayings"), starterQuotes());
    addSayings(db, QStringLiteral("Personal"), starterPersonalMessages());
    addSavers(db);
  });
}

}  // namespace

Outcome ensureDatabase(const QString& windowsPath) {
  const QString target = hostPath(windowsPath);
  if (QFileInfo::exists(target)) return Outcome::Kept;
  QTemporaryDir scratch(QFileInfo(target).absolutePath() + QStringLiteral("/.install-XXXXXX"));
  if (!scratch.isValid()) throw InstallError(QStringLiteral("cannot create a scratch directory beside ") + windowsPath);
  const QString temp = scratch.filePath(QFileInfo(target).fileName());
  writeStarterDatabase(temp);
  // Only the main file is moved; a journal left beside it would hold rows.
  if (QFileInfo::exists(temp + QStringLiteral("-wal")))
    throw InstallError(QStringLiteral("the new database was not closed cleanly; ") + windowsPath + QStringLiteral(" was not created"));
  if (!QFile::setPermissions(temp, kPrivateFile))
    throw InstallError(QStringLiteral("cannot close the new database to other users; ") + windowsPath +
                       QStringLiteral(" was not created"));
  renameNoReplace(temp, target);
  return Outcome::Created;
}

}  // namespace install
