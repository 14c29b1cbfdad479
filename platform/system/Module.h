// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts about the running module itself.
#include <QString>

namespace platform {

// The module's file name without directory and extension ("GLIMRBY" for
// C:\WINDOWS\GLIMRBY.SCR). Started from elsewhere than the Windows
// directory (the build, /usr/bin), the module is its copy there: the first
// module of the Windows directory that states the running program's own
// description. Without such a copy, the running file's own name.
QString moduleExeName();

// The module's command line: the arguments after its file name, joined by
// single blanks, as the system would pass one text.
QString moduleCommandLine(int argc, char** argv);

}  // namespace platform
