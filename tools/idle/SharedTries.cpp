// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/SharedTries.h"

#include <exception>

#include "store/Database.h"
#include "store/FindDataDir.h"
#include "store/Schema.h"

namespace idle {

namespace {

// The data file that the drive's settings name: this program does not run
// the module's start, which sets DataDir.
store::Database openDataFile() {
  return store::Database::open(store::readDataDir() + QStringLiteral("\\") + store::kDatabaseFile);
}

}  // namespace

TriesStore dataFileTries() {
  return {[]() -> std::optional<glim::PasswordTries> {
            try {
              store::Database db = openDataFile();
              return glim::ReadPasswordTries(db);
            } catch (const std::exception&) {
              return std::nullopt;
            }
          },
          [](const glim::PasswordTries& tries) {
            try {
              store::Database db = openDataFile();
              glim::StorePasswordTries(db, tries);
            } catch (const std::exception&) {
              // Kept in memory: this box still waits, and the stored count is not lowered.
            }
          }};
}

}  // namespace idle
