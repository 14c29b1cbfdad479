// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8.3 file names of the desktop savers' modules in C:\WINDOWS.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace install {

// Gives each program name a distinct module file name "NAME.SCR": NAME is
// the program name in capitals, cut to 8 characters, with only letters,
// digits, "_" and "-" kept. Where names collide, a program whose whole name
// fits keeps it, and the others, in the sorted order of their program names,
// take the first free "NAMEST~1", "NAMEST~2"... The result depends only on
// the set of programs and on taken, the names (capitals, without ".SCR")
// that other files hold already.
QMap<QString, QString> shortNames(const QStringList& programs, const QSet<QString>& taken);

}  // namespace install
