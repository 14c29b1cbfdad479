// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-style profile (WIN.INI) and private-profile (named INI file) access.
// Section and key names are case-insensitive. A file named without a directory
// is in the Windows directory. Reads follow the Windows buffer contract: the
// caller passes a buffer (usually pre-filled with NULs); the value, cut to
// size - 1 characters, is copied to its start followed by one NUL, and the rest
// of the buffer keeps what it held. The result is the number of characters
// copied, without the NUL. A value in one pair of double or single quotes is
// read without them. Only a regular file of at most 1 MB is read; anything
// else at the path (a FIFO, a device, a larger file) counts as missing.
#include <QString>

namespace platform {

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                            QString& buffer, int size, const QString& fileName);
int GetProfileString(const QString& section, const QString& key, const QString& defaultValue,
                     QString& buffer, int size);

// Writes key = value and changes nothing else in the file: every other line
// keeps its bytes and its line ending (withIniEntry, IniText.h). Creates the
// file and the section when missing, but no directory. The file is replaced in one
// step, so a crash never leaves half of it. Returns false when the file cannot
// be written, something is at its path that cannot be read as an INI file, or
// the entry cannot be written as one line of it.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);
bool WriteProfileString(const QString& section, const QString& key, const QString& value);

// What is wrong with an INI file, in words that follow its name: empty when
// it is sound or missing. The reads above pass over what they cannot use, so
// this says where they did: the file cannot be read, is not UTF-8 text, holds
// a NUL byte (nothing after it is read), or a line is neither a [section], a
// comment nor a key=value entry (its keys may land in the section before).
QString ProfileFileProblem(const QString& fileName);

}  // namespace platform
