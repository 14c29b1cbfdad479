// SPDX-License-Identifier: GPL-3.0-or-later
// bench-set-params DATABASE NAME=VALUE...: sets fields of the settings row of
// an installed data file. A value that is a whole number is stored as one.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Assignment {
  std::string column;
  std::string value;
};

bool parse(const char* argument, Assignment& assignment) {
  const std::string text(argument);
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  assignment = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

void bind(SQLite::Statement& statement, int index, const std::string& value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size()) {
    statement.bind(index, number);
  } else {
    statement.bind(index, value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench-set-params DATABASE NAME=VALUE...\n");
    return 2;
  }
  std::vector<Assignment> assignments(argc - 2);
  std::string sql = "UPDATE Params SET ";
  for (int i = 2; i < argc; ++i) {
    if (!parse(argv[i], assignments[i - 2])) {
      std::fprintf(stderr, "bench-set-params: not NAME=VALUE: %s\n", argv[i]);
      return 2;
    }
    sql += (i > 2 ? ", \"" : "\"") + assignments[i - 2].column + "\" = ?";
  }
  try {
    SQLite::Database db(argv[1], SQLite::OPEN_READWRITE);
    SQLite::Statement update(db, sql);
    for (std::size_t i = 0; i < assignments.size(); ++i) bind(update, int(i) + 1, assignments[i].value);
    if (update.exec() != 1) {
      std::fprintf(stderr, "bench-set-params: %s holds no settings row\n", argv[1]);
      return 1;
    }
  } catch (const SQLite::Exception& e) {
    std::fprintf(stderr, "bench-set-params: %s\n", e.what());
    return 1;
  }
  return 0;
}
