// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings that the desktop's saver settings program saved for one saver:
// its "programs" list in ~/.xscreensaver holds one command line per saver,
// and the options on that line are the saver's settings.
#include <QString>
#include <QStringList>

namespace hack {

// The options saved for the program (its file name, such as "fontglide") in
// the text of a preferences file: the words after the program on its first
// line in the list, without the switch that would make it draw on the root
// window. Empty when the list has no line for it.
QStringList savedOptions(const QString& preferences, const QString& program);

// The same from the user's ~/.xscreensaver; empty when there is none.
QStringList savedOptionsOfUser(const QString& program);

// Splits a command into words as a POSIX shell does, without expanding
// anything: blanks separate words, '...' is taken as it stands, "..." keeps
// blanks and takes a backslash before " \ $ ` as an escape, and a backslash
// elsewhere takes the next character as it is.
QStringList splitWords(const QString& command);

}  // namespace hack
