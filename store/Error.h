// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>

namespace store {

// Any failure of the data store: a missing or damaged file, a missing table
// or row, a value that does not convert.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A write that the file refused: it is read-only, the disk is full, another
// process held the write lock past the wait, or the device failed. Nothing
// of the write was kept.
class WriteError : public Error {
 public:
  using Error::Error;
};

// A value that a field cannot hold, such as text that is no date and time for
// a date field. It is refused before anything is written; what() says what
// the field takes, in words for the user.
class ValueError : public Error {
 public:
  using Error::Error;
};

}  // namespace store
