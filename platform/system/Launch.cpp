// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Launch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/system/Drive.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/system/System.h"

namespace platform {

namespace {

std::function<int(const QString&)>& helpViewer() {
  static std::function<int(const QString&)> viewer;
  return viewer;
}

bool hasDirectory(const QString& name) {
  return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':'));
}

// A file found on the host, or the start code that says why there is none.
struct Lookup {
  std::optional<QString> hostPath;
  int failure = kFileNotFound;
};

// A path with a directory: 3 for another drive or a missing directory, 2 for
// a missing file.
Lookup findWithDirectory(const QString& windowsPath) {
  const std::optional<QString> host = toHostPath(windowsPath);
  if (!host || !QFileInfo(*host).dir().exists()) return {std::nullopt, kPathNotFound};
  if (!QFileInfo::exists(*host)) return {std::nullopt, kFileNotFound};
  return {host};
}

// A bare program name: the Windows directory, its SYSTEM directory, then the
// host's PATH.
Lookup findProgram(const QString& name) {
  for (const QString& dir : {kWindowsDir, kWindowsDir + QStringLiteral("\\SYSTEM")}) {
    const std::optional<QString> host = toHostPath(dir + QLatin1Char('\\') + name);
    if (host && QFileInfo::exists(*host)) return {host};
  }
  const QString onPath = QStandardPaths::findExecutable(name);
  if (onPath.isEmpty()) return {std::nullopt, kFileNotFound};
  return {onPath};
}

// Starts a host program detached, with no shell between, so that nothing in
// the command text is ever interpreted.
int startDetached(const QString& program, const QStringList& arguments, const QString& workingDir,
                  qint64* pid) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(workingDir);
  process.setProcessEnvironment(programEnvironment());
  return process.startDetached(pid) ? kStarted : kOutOfResources;
}

}  // namespace

FoundCommand findCommand(const QString& commandLine) {
  QStringList pieces = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (pieces.isEmpty()) return {std::nullopt, kFileNotFound};
  const QString program = pieces.takeFirst();
  const Lookup found = hasDirectory(program) ? findWithDirectory(program) : findProgram(program);
  if (!found.hostPath) return {std::nullopt, found.failure};
  const QFileInfo file(*found.hostPath);
  if (file.isDir()) return {std::nullopt, kNotExecutable};
  const ModuleKind kind = hostModuleKind(file.absoluteFilePath());
  if (kind == ModuleKind::Host && !file.isExecutable()) return {std::nullopt, kNotExecutable};
  return {HostCommand{file.absoluteFilePath(), pieces, file.absolutePath(), kind}};
}

QProcessEnvironment programEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), driveRoot());
  return environment;
}

int startHostCommand(const HostCommand& command, qint64* pid) {
  return startDetached(command.program, command.arguments, command.workingDir, pid);
}

int launchProgram(const QString& commandLine, qint64* pid) {
  const FoundCommand found = findCommand(commandLine);
  if (!found.command) return found.failure;
  return startHostCommand(*found.command, pid);
}

int openWithAssociation(const QString& file, const QString& directory) {
  const Lookup found = findWithDirectory(file);
  if (!found.hostPath) return found.failure;
  if (QFileInfo(*found.hostPath).suffix().compare(QLatin1String("hlp"), Qt::CaseInsensitive) == 0) {
    return helpViewer() ? helpViewer()(*found.hostPath) : kNoAssociation;
  }
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return kNoAssociation;
  const std::optional<QString> workingDir = toHostPath(directory);
  const bool useDir = workingDir && QFileInfo(*workingDir).isDir();
  return startDetached(opener, {*found.hostPath}, useDir ? *workingDir : QString(), nullptr);
}

void setHelpViewer(std::function<int(const QString& hostPath)> viewer) { helpViewer() = std::move(viewer); }

}  // namespace platform
