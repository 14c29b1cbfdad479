// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen-saver modules of the Windows directory as the selection program
// lists them: each under its own description, permitted or not.
#include <QSet>
#include <QString>
#include <vector>

namespace selection {

struct ListedModule {
  QString fileName;     // as the directory holds it: "STARS.SCR"
  QString description;  // what the module states inside its file
  bool permitted = false;
};

// The ".SCR" files (any letter case) of a Windows directory, sorted by
// description and then file name, ignoring case. A module is permitted when
// its file name is in permitted, without regard to letter case, as the
// configuration dialog matches them. Glimmerby's own module is left out:
// it cannot run underneath itself.
std::vector<ListedModule> listModules(const QString& windowsDir, const QSet<QString>& permitted);

}  // namespace selection
