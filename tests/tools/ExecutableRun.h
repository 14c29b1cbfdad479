// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the project's executables from the build's bin directory, bounded in
// time, and collects what they print.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tools_test {

// The build's bin directory, and a file in it.
QString binDir();
QString binary(const QString& name);

struct RunResult {
  bool finished = false;  // false: killed after the time limit
  int exitCode = -1;
  QStringList lines;      // standard output, one entry per line
  QString errors;         // standard error
};

// Runs a program to its end; kills it after timeoutMs.
RunResult run(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// This process's environment with HOME and XDG_CONFIG_HOME in homeDir, so
// that an installation writes the user's session files there, never into
// the real home.
QProcessEnvironment privateHome(const QString& homeDir);

// Reads a whole file; an empty array when it cannot be read.
QByteArray readAll(const QString& hostPath);

}  // namespace tools_test
