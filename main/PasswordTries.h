// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Guessing is slow: after each wrong password the next try waits, 2 seconds
// after the first and twice as long after each further one, up to half a
// minute. Half a minute holds a guesser to two tries a minute (a four-digit
// number takes days), while the owner who mistypes a few times waits little
// longer than that once. The count lives in the data file beside the password,
// so that neither a new run of the module (after a crash or a kill) nor the
// configuration dialog starts it again at zero; the right password sets it
// back.
#include <QDateTime>
#include <chrono>

namespace store {
class Database;
}

namespace glim {

inline constexpr std::chrono::milliseconds kFirstWait{2000};
inline constexpr std::chrono::milliseconds kLongestWait{30000};

struct PasswordTries {
  int Failed = 0;        // wrong passwords in a row
  QDateTime LastFailed;  // when the last of them was given
};

// The wait that a number of wrong passwords in a row earn; none for 0.
std::chrono::milliseconds WaitAfter(int failed);
// What is left of the wait at now. Never more than the whole wait, so that a
// clock set back does not stretch it.
std::chrono::milliseconds WaitLeft(const PasswordTries& tries, const QDateTime& now);
// The count to go by when the data file's cannot be read: the longest wait,
// from now.
PasswordTries UnknownTries(const QDateTime& now);
// The later of two counts: one that could not be stored is kept in memory
// and counts when it is newer than the stored one.
PasswordTries LaterTries(const PasswordTries& kept, const PasswordTries& stored);

// Reads the count from the open data file; a file from before the count was
// kept has none. Throws store::Error when it cannot be read.
PasswordTries ReadPasswordTries(store::Database& db);
// Stores the count in the open data file; throws store::Error.
void StorePasswordTries(store::Database& db, const PasswordTries& tries);
// Stores the count in the data file (DataDir); throws store::Error.
void StorePasswordTries(const PasswordTries& tries);

}  // namespace glim
