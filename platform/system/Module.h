#pragma once
// Facts about the running module itself.
#include <QString>

namespace platform {

// The module's file name without directory and extension ("GLIMRBY" for
// C:\WINDOWS\GLIMRBY.SCR).
QString moduleExeName();

// The module's command line: the arguments after its file name, joined by
// single blanks, as the system would pass one text.
QString moduleCommandLine(int argc, char** argv);

}  // namespace platform
