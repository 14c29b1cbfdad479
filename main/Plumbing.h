// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared operations through which the program deals with the system.
#include <QString>

namespace platform {
class Form;
}

namespace glim {

// The own module path as the system must record it: WindowsDir + "\" + the
// module's file name without extension + ".SCR".
QString OwnModulePath();
// Offers to make this module the system's screen saver when system.ini and
// WIN.INI do not say so already.
void CheckInstall();
// Once Glimmerby is made the system's screen saver: says in a box, after a
// beep, why it cannot come on by itself in this session and what to do;
// nothing when it can.
void ReportSaverSessionProblem();
// The Windows directory, without trailing separator.
QString WindowsDir();
// Starts a command line with a show mode; returns the start code (32 or more:
// started).
int StartProgram(const QString& command, int show);
// Starts a command line shown normally; reports nothing.
void RunProgram(const QString& command);
// Opens a file with its associated program from the Windows drive's root;
// returns the start code.
int OpenWithShell(const QString& file);
// Centres the window on the screen (the primary monitor), keeping its size.
void CenterForm(platform::Form& window);
// Keeps the window above all windows that are not topmost.
void MakeTopmost(platform::Form& window);
// Unloads the menu, password dialog, reader and message window where their
// loaded flags say so, and clears the flags.
void ClosePopups();

}  // namespace glim
