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

}  // namespace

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
