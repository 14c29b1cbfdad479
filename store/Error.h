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

}  // namespace store
