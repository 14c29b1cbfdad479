// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/WindowsSavers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace e2e {

namespace {

constexpr int kCopyTimeoutMs = 60000;

QString prefixOf(const QString& root) { return root + QStringLiteral(".wine"); }

bool run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(kCopyTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The drive glimmerby-install laid out with a Windows saver on it, and so
// with its wine prefix; removed with the test program.
struct Template {
  SaverDrive drive;
  bool made = false;
  QString error;

  Template() {
    addWindowsSaver(drive, QStringLiteral("WINCOLOR.SCR"));
    made = drive.install();
    if (!made) error = drive.error();
    if (made && !QFile::exists(prefixOf(drive.root()) + QStringLiteral("/system.reg"))) {
      made = false;
      error = QStringLiteral("glimmerby-install made no wine prefix: ") + drive.error();
    }
  }
  ~Template() { removeWinePrefix(drive); }
};

Template& madeOnce() {
  static Template made;
  return made;
}

// What wine put into the template's directory and the new one lacks, as
// hard links: the new drive keeps its own database and INI files.
bool linkWhatIsMissing(const QString& from, const QString& to) {
  for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (QFileInfo::exists(to + QLatin1Char('/') + name) || QFileInfo(to + QLatin1Char('/') + name).isSymLink()) continue;
    if (!run(QStringLiteral("cp"), {QStringLiteral("-al"), from + QLatin1Char('/') + name, to + QLatin1Char('/')}))
      return false;
  }
  return true;
}

void put16(QByteArray& file, int at, quint16 value) {
  file[at] = char(value & 0xFF);
  file[at + 1] = char(value >> 8);
}

}  // namespace

// An NE header at 0x40 with its tables after it, one code segment at 0x100
// (jmp $) and the automatic data segment at 0x120, in 16-byte sectors.
QByteArray sixteenBitSaver() {
  QByteArray file(0x140, '\0');
  file.replace(0, 2, "MZ");
  put16(file, 0x02, 0x80);
  put16(file, 0x04, 1);
  put16(file, 0x18, 0x40);
  file[0x3C] = 0x40;
  const int ne = 0x40;
  const QByteArray description = "SCRNSAVE : Sixteen Bits";
  const QByteArray nonResident = char(description.size()) + description + QByteArray(3, '\0');
  file.replace(ne, 2, "NE");
  file[ne + 2] = 5;
  put16(file, ne + 0x04, 0x60);  // entry table, empty
  put16(file, ne + 0x06, 2);
  put16(file, ne + 0x0C, 0x0302);  // a Windows application with its own data
  put16(file, ne + 0x0E, 2);       // the automatic data segment
  put16(file, ne + 0x10, 0x400);   // heap
  put16(file, ne + 0x12, 0x1000);  // stack
  put16(file, ne + 0x16, 1);       // CS:IP = 1:0
  put16(file, ne + 0x1A, 2);       // SS:SP = 2:0
  put16(file, ne + 0x1C, 2);       // segments
  put16(file, ne + 0x20, nonResident.size());
  for (const auto& [at, table] : {std::pair{0x22, 0x40}, {0x24, 0x50}, {0x26, 0x54}, {0x28, 0x5E}, {0x2A, 0x5E}})
    put16(file, ne + at, table);
  put16(file, ne + 0x2C, 0xB0);  // the non-resident names, from the file's start
  put16(file, ne + 0x32, 4);     // sector shift
  file[ne + 0x36] = 2;           // Windows
  put16(file, ne + 0x3E, 0x030A);
  for (const auto& [at, sector, flags, size] : {std::tuple{0x40, 0x10, 0x0040, 16}, {0x48, 0x12, 0x0041, 0x100}}) {
    put16(file, ne + at, sector);
    put16(file, ne + at + 2, 16);
    put16(file, ne + at + 4, flags);
    put16(file, ne + at + 6, size);
  }
  put16(file, ne + 0x50, 4);  // no resources
  file.replace(ne + 0x54, 10, QByteArray("\x06NETEST\0\0\0", 10));
  file.replace(0xB0, nonResident.size(), nonResident);
  file.replace(0x100, 2, "\xEB\xFE");
  return file;
}

QString windowsSaversMissing() {
  if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty()) return QStringLiteral("wine is not installed");
  if (!QFile::exists(QStringLiteral(GLIM_WINSAVER_DIR "/WINCOLOR.SCR"))) return QStringLiteral("mingw-w64 is not installed");
  return {};
}

void addWindowsSaver(const SaverDrive& drive, const QString& file) {
  QDir().mkpath(drive.root() + QStringLiteral("/WINDOWS"));
  QFile::copy(QStringLiteral(GLIM_WINSAVER_DIR "/") + file, drive.root() + QStringLiteral("/WINDOWS/") + file);
  if (!QFile::exists(drive.databaseFile())) return;
  SQLite::Database db(drive.databaseFile().toStdString(), SQLite::OPEN_READWRITE);
  SQLite::Statement insert(db, "INSERT INTO Savers (SaverFile, RecNum) SELECT ?, COALESCE(MAX(RecNum), 0) + 1 FROM Savers");
  insert.bind(1, file.toStdString());
  insert.exec();
}

bool giveWinePrefix(const SaverDrive& drive, QString* error) {
  Template& made = madeOnce();
  if (!made.made) {
    *error = made.error;
    return false;
  }
  const QString from = made.drive.root();
  if (!linkWhatIsMissing(from, drive.root()) ||
      !linkWhatIsMissing(from + QStringLiteral("/WINDOWS"), drive.root() + QStringLiteral("/WINDOWS")) ||
      !run(QStringLiteral("cp"), {QStringLiteral("-a"), prefixOf(from), prefixOf(drive.root())})) {
    *error = QStringLiteral("the template's wine files could not be copied");
    return false;
  }
  return true;
}

void removeWinePrefix(const SaverDrive& drive) { QDir(prefixOf(drive.root())).removeRecursively(); }

QList<qint64> wineProcessesOf(const SaverDrive& drive) {
  const QByteArray wanted = "WINEPREFIX=" + QFile::encodeName(prefixOf(drive.root()));
  QList<qint64> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(wanted)) found.append(pid);
  }
  return found;
}

}  // namespace e2e
