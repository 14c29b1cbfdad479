// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/SaverDrive.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <stdexcept>

#include "platform/system/ModuleDescriptionReader.h"

namespace e2e {

namespace {

// Room for wine to set up a prefix, when a Windows saver is on the drive.
constexpr int kInstallTimeoutMs = 120000;

void bind(SQLite::Statement& statement, int index, const QVariant& value) {
  if (value.typeId() == QMetaType::Int) {
    statement.bind(index, value.toInt());
  } else {
    statement.bind(index, value.toString().toStdString());
  }
}

}  // namespace

QString moduleDescribedAs(const QString& windowsDir, const QString& description) {
  const QDir windows(windowsDir);
  for (const QString& file : windows.entryList({QStringLiteral("*.SCR")}, QDir::Files)) {
    QFile module(windows.filePath(file));
    if (module.open(QIODevice::ReadOnly) &&
        platform::moduleDescription(module.read(platform::kModuleHeadBytes), file) == description)
      return file;
  }
  return QString();
}

QString binary(const QString& name) { return QStringLiteral(GLIM_BIN_DIR "/") + name; }

void insertHome(QProcessEnvironment& environment, const QString& home) {
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
}

SaverDrive::SaverDrive()
    : dir_(QDir::tempPath() + QStringLiteral("/glimmerby-e2e-XXXXXX")),
      home_(QDir::tempPath() + QStringLiteral("/glimmerby-e2e-home-XXXXXX")) {}

bool SaverDrive::install(DesktopSavers savers) {
  if (!dir_.isValid() || !home_.isValid()) {
    error_ = QStringLiteral("no temporary directory: ") + (dir_.isValid() ? home_ : dir_).errorString();
    return false;
  }
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  insertHome(environment, home());
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  QStringList arguments = {QStringLiteral("--root"), root()};
  if (savers == DesktopSavers::LeftOut) arguments << QStringLiteral("--desktop-savers") << dir_.filePath(QStringLiteral("none"));
  process.start(binary(QStringLiteral("glimmerby-install")), arguments);
  if (!process.waitForFinished(kInstallTimeoutMs)) {
    error_ = QStringLiteral("glimmerby-install: ") + process.errorString();
    process.kill();
    process.waitForFinished();
    return false;
  }
  error_ = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void SaverDrive::setParams(const ParamsEdit& edit) const { setParamsOf(databaseFile(), edit); }

void setParamsOf(const QString& databaseFile, const ParamsEdit& edit) {
  QStringList assignments;
  for (const auto& [column, value] : edit) assignments.append(QLatin1Char('"') + column + QStringLiteral("\" = ?"));
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READWRITE);
  SQLite::Statement update(db, ("UPDATE Params SET " + assignments.join(QStringLiteral(", "))).toStdString());
  int index = 0;
  for (const auto& [column, value] : edit) bind(update, ++index, value);
  if (update.exec() != 1) throw std::runtime_error("the Params row was not updated");
}

QStringList SaverDrive::numberedRows(const QString& table, const QString& field) const {
  SQLite::Database db(databaseFile().toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement rows(db, QStringLiteral("SELECT RecNum, \"%1\" FROM \"%2\" ORDER BY rowid").arg(field, table).toStdString());
  QStringList found;
  while (rows.executeStep())
    found << QString::number(rows.getColumn(0).getInt()) + QLatin1Char(' ') +
                 QString::fromStdString(rows.getColumn(1).getString());
  return found;
}

QString SaverDrive::databaseFile() const { return root() + QStringLiteral("/GLIMMER/GLIMRBY.MDB"); }

}  // namespace e2e
