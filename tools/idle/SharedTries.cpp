// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/SharedTries.h"

#include <exception>

#include "store/Database.h"
#include "store/FindDataDir.h"

namespace idle {

TriesStore dataFileTries() {
  return {[]() -> std::optional<glim::PasswordTries> {
            try {
              store::Database db = store::Database::open(store::readDataDir() + QStringLiteral("\\GLIMRBY.MDB"));
              return glim::ReadPasswordTries(db);
            } catch (const std::exception&) {
              return std::nullopt;
            }
          },
          [](const glim::PasswordTries& tries) {
            try {
              glim::StorePasswordTries(tries);
            } catch (const std::exception&) {
              // Kept in memory: this box still waits, and the stored count is not lowered.
            }
          }};
}

}  // namespace idle
