// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

namespace install {

// The quotes a new database starts with: traditional proverbs, each under
// 120 characters, in the order they are numbered.
QStringList starterQuotes();

// The personal messages a new database starts with, in the order they are
// numbered.
QStringList starterPersonalMessages();

}  // namespace install
