// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that appear whole or not at all: written beside their final name,
// synced, then renamed into place. An interrupted install leaves at most a
// hidden temporary file, never a half-written one under the real name.
#include <QFileDevice>
#include <QString>

class QIODevice;

namespace install {

// A file outside the drive that is not a program: its owner may change it,
// anyone may read it.
constexpr QFileDevice::Permissions kReadableFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// On the drive, which is its owner's alone: a data file (0600), a program
// (0700), a folder (0700).
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateProgram = kPrivateFile | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateProgram;

// Copies everything readable from source into hostPath with the given
// permissions, replacing any file of that name in one step.
void replaceAtomically(const QString& hostPath, QIODevice& source, QFileDevice::Permissions permissions);

// Renames from to to; fails instead of replacing when to exists already.
void renameNoReplace(const QString& from, const QString& to);

}  // namespace install
