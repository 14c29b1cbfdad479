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

// Writes key = value, keeping the rest of the file as it was; creates the file
// and the section when missing, but no directory. The file is replaced in one
// step, so a crash never leaves half of it. Returns false when the file cannot
// be written, or something is at its path that cannot be read as an INI file.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);
bool WriteProfileString(const QString& section, const QString& key, const QString& value);

}  // namespace platform
