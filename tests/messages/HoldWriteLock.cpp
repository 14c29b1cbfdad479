// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: another process that holds the data file's write lock.
// Takes the lock, says "locked" on its standard output, keeps the lock for
// the given time and lets it go.
//
//   hold-write-lock <database host path> <milliseconds>
#include <SQLiteCpp/Database.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold-write-lock <database host path> <milliseconds>\n");
    return 2;
  }
  try {
    SQLite::Database db(argv[1], SQLite::OPEN_READWRITE);
    db.exec("BEGIN IMMEDIATE");
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    db.exec("COMMIT");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hold-write-lock: %s\n", e.what());
    return 1;
  }
  return 0;
}
