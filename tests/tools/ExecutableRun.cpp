// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tools/ExecutableRun.h"

#include <QFile>
#include <QProcess>

namespace tools_test {

QString binDir() { return QStringLiteral(GLIM_BIN_DIR); }

QString binary(const QString& name) { return binDir() + QLatin1Char('/') + name; }

RunResult run(const QString& program, const QStringList& arguments, int timeoutMs,
              const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  RunResult result;
  result.finished = process.waitForFinished(timeoutMs);
  if (!result.finished) {
    process.kill();
    process.waitForFinished();
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  result.errors = QString::fromUtf8(process.readAllStandardError());
  return result;
}

QProcessEnvironment privateHome(const QString& homeDir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), homeDir);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homeDir + QStringLiteral("/.config"));
  return environment;
}

QByteArray readAll(const QString& hostPath) {
  QFile file(hostPath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tools_test
