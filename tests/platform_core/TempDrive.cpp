// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform_core/TempDrive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

#include "platform/system/Drive.h"

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace testing_core {

TempDrive::TempDrive() : hadRoot_(qEnvironmentVariableIsSet("GLIMMERBY_ROOT")) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary directory");
  savedRoot_ = qgetenv("GLIMMERBY_ROOT");
  platform::setDriveRoot(dir_.path());
  makeDir(QStringLiteral("WINDOWS/SYSTEM"));
}

TempDrive::~TempDrive() {
  if (hadRoot_) {
    qputenv("GLIMMERBY_ROOT", savedRoot_);
  } else {
    qunsetenv("GLIMMERBY_ROOT");
  }
}

QString TempDrive::host(const QString& relative) const {
  return relative.isEmpty() ? root() : root() + QLatin1Char('/') + relative;
}

void TempDrive::makeDir(const QString& relative) const {
  if (!QDir().mkpath(host(relative))) throw std::runtime_error("cannot make a test directory");
}

void TempDrive::write(const QString& relative, const QByteArray& content, bool executable) const {
  const QString path = host(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    throw std::runtime_error("cannot write a test file");
  }
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

QByteArray TempDrive::read(const QString& relative) const {
  QFile file(host(relative));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
  qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    qputenv(name_, saved_);
  } else {
    qunsetenv(name_);
  }
}

bool waitForFile(const QString& hostPath, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  while (!QFileInfo::exists(hostPath)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

}  // namespace testing_core
