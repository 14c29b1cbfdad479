// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saver list of the configuration dialog: the screen-saver modules of a
// directory that have a row in Savers, each under its own description.
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class ComboBox;
}
namespace store {
class Database;
}

namespace glim {

struct SaverList {
  // The file names (without directory) by item number; index 0, the item
  // number of "(Random)", holds nothing.
  std::vector<QString> ListedSaver{QString()};
  // The description of the saver that the setting ComboSelect names, when
  // the last scan listed it.
  std::optional<QString> StoredSaverDescription;
};

// Appends "(Random)" (item number 0) and the listed savers (item numbers 1
// to n) to the combo box and fills the saver list. The directory's ".SCR"
// files are taken in the order the file system gives them; a file without a
// Savers row is neither read nor listed, nor is the program's own module.
// File names match rows, the program's module and ComboSelect without
// regard to letter case. A module that cannot be read is listed under its
// file name. The database is
// the caller's, open; the table Savers is opened and closed here.
void FillSaverList(store::Database& db, platform::ComboBox& list, QString directory, SaverList& savers);

}  // namespace glim
