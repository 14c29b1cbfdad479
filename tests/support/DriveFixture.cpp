// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DriveFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "platform/system/Drive.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

namespace fixture {

namespace {

const char kRootVariable[] = "GLIMMERBY_ROOT";
const QString kDatabasePath = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void removeFile(const QString& hostPath) {
  if (QFile::exists(hostPath) && !QFile::remove(hostPath)) fail("cannot remove " + hostPath);
}

// A new file, never the old one rewritten in place: a database connection
// still open on the old file must see that it is gone.
void writeFile(const QString& hostPath, const QByteArray& content) {
  if (!QDir().mkpath(QFileInfo(hostPath).absolutePath())) fail("cannot create the directory of " + hostPath);
  removeFile(hostPath);
  QFile out(hostPath);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size())
    fail("cannot write " + hostPath);
}

void removeAllRows(store::RecordSet& rows) {
  while (rows.hasCurrent()) {
    rows.deleteRow();
    rows.moveNext();
  }
}

// Replaces a text table's rows by the texts, numbered 1..n.
void fillNumbered(store::Database db, const QString& table, const QString& field, const QStringList& texts) {
  db.batch([&] {
    store::RecordSet rows = db.openRecordset(table);
    removeAllRows(rows);
    for (int i = 0; i < texts.size(); ++i) {
      rows.addNew();
      rows.setField(field, texts.at(i));
      rows.setField(QStringLiteral("RecNum"), i + 1);
      rows.update();
    }
  });
}

}  // namespace

Drive::Drive() : savedRoot_(qgetenv(kRootVariable)) {
  if (!dir_.isValid()) fail("cannot create a temporary drive: " + dir_.errorString());
  platform::setDriveRoot(dir_.path());
  writeFile(host(QStringLiteral("C:\\WINDOWS\\bcsavers.ini")),
            QByteArrayLiteral("[Glimmerby]\r\nDBDirectory=C:\\GLIMMER\r\n"));
  writeFile(host(QStringLiteral("C:\\WINDOWS\\system.ini")), QByteArray());
  writeFile(host(QStringLiteral("C:\\WINDOWS\\WIN.INI")), QByteArray());
  if (!QDir().mkpath(host(QStringLiteral("C:\\GLIMMER")))) fail("cannot create C:\\GLIMMER");
  store::createDatabaseFile(host(kDatabasePath));
  params(Params{});
}

Drive::~Drive() { platform::setDriveRoot(QFile::decodeName(savedRoot_)); }

Drive& Drive::params(const Params& row) {
  store::Database database = db();
  store::RecordSet params = database.openRecordset(QStringLiteral("Params"));
  if (params.hasCurrent())
    params.edit();
  else
    params.addNew();
  params.setField(QStringLiteral("ComboSelect"), row.ComboSelect);
  params.setField(QStringLiteral("UsePassword"), row.UsePassword);
  params.setField(QStringLiteral("TakeMessages"), row.TakeMessages);
  params.setField(QStringLiteral("QuipType"), row.QuipType);
  params.setField(QStringLiteral("PersonalMsg"), row.PersonalMsg);
  params.setField(QStringLiteral("StaticText"), row.StaticText);
  params.setField(QStringLiteral("MessageText"), row.MessageText);
  params.setField(QStringLiteral("Position"), row.Position);
  params.setField(QStringLiteral("Password"), row.Password);
  params.update();
  return *this;
}

Drive& Drive::sayings(const QStringList& texts) {
  fillNumbered(db(), QStringLiteral("Sayings"), QStringLiteral("Saying"), texts);
  return *this;
}

Drive& Drive::personal(const QStringList& texts) {
  fillNumbered(db(), QStringLiteral("Personal"), QStringLiteral("Saying"), texts);
  return *this;
}

Drive& Drive::savers(const QStringList& files) {
  fillNumbered(db(), QStringLiteral("Savers"), QStringLiteral("SaverFile"), files);
  return *this;
}

Drive& Drive::messages(const QList<Message>& rows) {
  store::Database database = db();
  database.batch([&] {
    store::RecordSet messages = database.openRecordset(QStringLiteral("Messages"));
    removeAllRows(messages);
    for (const Message& row : rows) {
      messages.addNew();
      messages.setField(QStringLiteral("From"), row.From);
      messages.setField(QStringLiteral("When"), row.When);
      messages.setField(QStringLiteral("Message"), row.Message);
      messages.update();
    }
  });
  return *this;
}

Drive& Drive::messageCount(int n) {
  QList<Message> rows;
  for (int i = 1; i <= n; ++i)
    rows.append({QStringLiteral("Visitor %1").arg(i), QStringLiteral("2024-01-01 12:00:00"),
                 QStringLiteral("Message %1").arg(i)});
  return messages(rows);
}

Drive& Drive::withoutDatabase() {
  const QString path = host(kDatabasePath);
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) removeFile(path + suffix);
  return *this;
}

Drive& Drive::withoutBcsavers() {
  removeFile(host(QStringLiteral("C:\\WINDOWS\\bcsavers.ini")));
  return *this;
}

Drive& Drive::file(const QString& windowsPath, const QByteArray& content) {
  writeFile(host(windowsPath), content);
  return *this;
}

QString Drive::host(const QString& windowsPath) const {
  const std::optional<QString> hostPath = platform::toHostPath(windowsPath);
  if (!hostPath) fail("not a path on drive C: " + windowsPath);
  return *hostPath;
}

store::Database Drive::db() const { return store::Database::openHost(host(kDatabasePath)); }

QByteArray Drive::read(const QString& windowsPath) const {
  QFile in(host(windowsPath));
  if (!in.exists()) return QByteArray();
  if (!in.open(QIODevice::ReadOnly)) fail("cannot read " + windowsPath);
  return in.readAll();
}

}  // namespace fixture
