// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table Savers: the modules that may run underneath the banner.
#include <QSet>
#include <QString>
#include <QStringList>

namespace selection {

// The file names of the rows of Savers. Throws store::Error.
QSet<QString> readSavers(const QString& databasePath);

// Replaces every row of Savers by the files, numbered 1..n in their order, in
// one transaction: on failure (store::Error) the table stays as it was. The
// database's busy timeout lets it wait for a running saver or the
// configuration dialog.
void writeSavers(const QString& databasePath, const QStringList& files);

}  // namespace selection
