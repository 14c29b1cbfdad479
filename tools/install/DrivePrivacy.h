// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drive holds the messages left and the password's hash: it is its
// owner's alone. Its folder is 0700, and nothing in it is open to the group
// or to others.
#include <QString>

namespace install {

// Creates the drive's folder (and the folders above it) when missing, and
// closes the folder itself to everyone but its owner, made or found. Said
// as "created" or "kept" like any other step; a folder that had to be
// closed is said as "tightened". Throws InstallError when it cannot be done.
void ensurePrivateRoot(const QString& hostRoot, const QString& what);

// Takes the group's and the others' rights from one folder or file; a link
// is left alone. True when it had any. Throws InstallError when it cannot
// be changed.
bool closeToOthers(const QString& hostPath);

// Takes the group's and the others' rights from every folder and file on
// the drive below its folder; links are left alone, never followed. Says
// each one tightened. Throws InstallError when one cannot be changed.
void tightenDrive(const QString& hostRoot);

}  // namespace install
