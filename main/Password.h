// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owner's password as the Params row keeps it: a new password is stored
// as a salted Argon2id hash in one text field; a value not in that form is a
// plain-text password from an older data file, still accepted until the next
// change replaces it.
#include <QString>
#include <stdexcept>

namespace glim {

// The hash cannot be made or checked at all (the library failed to start, or
// there was no memory for it).
class PasswordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when a password guards quitting the saver: the option is on and a
// password is set.
bool PasswordGuardsQuitting();

// True when the stored value is in the hashed form.
bool IsHashedPassword(const QString& stored);

// The stored form of a new password: Argon2id with a random salt and at
// least the library's interactive limits, encoded as one line of text.
// Throws PasswordError.
QString HashPassword(const QString& password);

// Whether an entry matches the stored value. Blanks around the entry are
// ignored; an empty entry matches only an empty stored value; a hashed value
// is checked by its hash, a plain-text one compared as text.
bool PasswordMatches(const QString& entry, const QString& stored);

}  // namespace glim
