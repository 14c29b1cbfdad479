// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The count of wrong passwords in a row as the data file keeps it beside the
// password: the watcher's own password box goes on with the module's count,
// and the module's with the watcher's, so that neither a kill nor a box of
// the other kind starts the wait again at zero.
#include <functional>
#include <optional>

#include "main/PasswordTries.h"

namespace idle {

struct TriesStore {
  // The stored count; nullopt when the data file cannot be read.
  std::function<std::optional<glim::PasswordTries>()> read;
  // Stores the count; a data file that cannot be written keeps the old one.
  std::function<void(const glim::PasswordTries&)> store;
};

// The data file that bcsavers.ini names.
TriesStore dataFileTries();

}  // namespace idle
