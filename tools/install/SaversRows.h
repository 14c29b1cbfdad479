// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Savers rows of the database, kept in line with the modules in
// C:\WINDOWS.
#include <QString>
#include <QStringList>

namespace install {

// Removes the rows whose file is not in C:\WINDOWS any more and adds a row
// for each new module that has none (file names matched ignoring case).
// When anything changed, the rows are numbered 1..n in their order, the new
// ones last: the random saver draws a number from 1 to the row count. The
// other rows are left as they are. Reports what it did.
void updateSaversRows(const QString& databaseWindowsPath, const QStringList& newModules);

}  // namespace install
