#pragma once
// Program start and shell open on the host, for the real ProgramStarter.
#include <QString>
#include <functional>

namespace platform {

// WinExec: the program is the text up to the first blank, the rest its
// arguments split at blanks. A program without a directory is looked for in
// C:\WINDOWS, then C:\WINDOWS\SYSTEM, then the host PATH. An executable host
// file is started detached, without a shell, with GLIMMERBY_ROOT passed on,
// and not waited for. Returns 2 file not found, 3 path not found, 11 not
// executable, 0 out of resources, 33 started. pid receives the started
// process's id when given.
int launchProgram(const QString& commandLine, qint64* pid = nullptr);

// ShellExecute "Open": 2 for a missing file; a ".HLP" file goes to the help
// viewer set below (31 while none is set); another file to the desktop's
// opener (xdg-open), 31 when there is none.
int openWithAssociation(const QString& file, const QString& directory);

// The program's own help viewer for ".HLP" files: receives the host path of
// the file and returns a start code.
void setHelpViewer(std::function<int(const QString& hostPath)> viewer);

}  // namespace platform
