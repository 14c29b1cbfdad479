// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drive C: of its own for one end-to-end run, laid out by the real
// installation program, with the settings row edited in place.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <utility>
#include <vector>

namespace e2e {

// Column name and new value of the Params row.
using ParamsEdit = std::vector<std::pair<QString, QVariant>>;

class SaverDrive {
 public:
  SaverDrive();

  // Runs glimmerby-install --root on the drive; false with its output in
  // error() when it failed. The machine's desktop savers get modules only
  // when asked for, so that a random saver is the sample one.
  enum class DesktopSavers { LeftOut, OfTheMachine };
  bool install(DesktopSavers savers = DesktopSavers::LeftOut);
  void setParams(const ParamsEdit& edit) const;
  // The rows of a numbered table (Sayings, Personal, Savers) in natural order,
  // each "RecNum text" with the text of the field named.
  QStringList numberedRows(const QString& table, const QString& field) const;

  QString root() const { return dir_.path(); }
  // The user's home that the programs run on the drive are given.
  QString home() const { return home_.path(); }
  QString databaseFile() const;
  QString error() const { return error_; }

 private:
  QTemporaryDir dir_;
  QTemporaryDir home_;  // the user's home and configuration, never the real ones
  QString error_;
};

// The file name of the module in a host Windows directory whose description
// is description; empty when there is none.
QString moduleDescribedAs(const QString& windowsDir, const QString& description);

// Edits the Params row of the database file at a host path.
void setParamsOf(const QString& databaseFile, const ParamsEdit& edit);

// The build's bin directory, and a program in it.
QString binary(const QString& name);

// Gives a program that environment's HOME and XDG_CONFIG_HOME, so that what
// it writes for the user stays out of the real home.
void insertHome(QProcessEnvironment& environment, const QString& home);

}  // namespace e2e
