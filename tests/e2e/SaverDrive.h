#pragma once
// A drive C: of its own for one end-to-end run, laid out by the real
// installation program, with the settings row edited in place.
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
  // error() when it failed.
  bool install();
  void setParams(const ParamsEdit& edit) const;
  // The rows of a numbered table (Sayings, Personal, Savers) in natural order,
  // each "RecNum text" with the text of the field named.
  QStringList numberedRows(const QString& table, const QString& field) const;

  QString root() const { return dir_.path(); }
  QString databaseFile() const;
  QString error() const { return error_; }

 private:
  QTemporaryDir dir_;
  QString error_;
};

// The build's bin directory, and a program in it.
QString binary(const QString& name);

}  // namespace e2e
