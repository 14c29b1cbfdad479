// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

namespace glim {

// Unloads a run-time window that the opening window replaces, when its loaded
// flag says so, and clears the flag.
void UnloadReplaced(qint16& loadedFlag, const QString& windowName);

}  // namespace glim
