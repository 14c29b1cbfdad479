// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program start and shell open on the host, for the real ProgramStarter.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/system/WindowsModule.h"

namespace platform {

// A command line resolved to a host program, as WinExec finds it.
struct HostCommand {
  QString program;  // absolute host path of an executable file
  QStringList arguments;
  QString workingDir;  // the program's own directory
  ModuleKind kind = ModuleKind::Host;  // a Windows program runs through wine
};

// The program of a command line, or the start code that says why there is
// none: the program is the text up to the first blank, the rest its arguments
// split at blanks. A program without a directory is looked for in C:\WINDOWS,
// then C:\WINDOWS\SYSTEM, then the host PATH. 2 file not found, 3 path not
// found (another drive, a missing directory), 11 not executable (a directory,
// no execute permission on a host program; a Windows program needs none).
struct FoundCommand {
  std::optional<HostCommand> command;
  int failure = 0;
};
FoundCommand findCommand(const QString& commandLine);

// The environment of every started program: this process's own, with
// GLIMMERBY_ROOT set to the drive in use.
QProcessEnvironment programEnvironment();

// WinExec of a host program: the program of findCommand is started detached,
// without a shell, in its own directory with programEnvironment(), and not
// waited for. Returns 0 out of resources (the start failed) or 33 started.
// pid receives the started process's id when given.
int startHostCommand(const HostCommand& command, qint64* pid = nullptr);
// findCommand, then startHostCommand; findCommand's failure when it fails.
int launchProgram(const QString& commandLine, qint64* pid = nullptr);

// ShellExecute "Open": 3 for another drive or a missing directory, 2 for a
// missing file; a ".HLP" file (any case) goes to the help viewer set below
// (31 while none is set); another file to the desktop's opener (xdg-open on
// PATH, in the mapped directory when it exists), 31 when there is none, 0
// when it cannot be started, else 33.
int openWithAssociation(const QString& file, const QString& directory);

// The program's own help viewer for ".HLP" files: receives the host path of
// the file and returns a start code.
void setHelpViewer(std::function<int(const QString& hostPath)> viewer);

}  // namespace platform
