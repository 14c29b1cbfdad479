// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Windows screen saver chosen where wine, which runs it, is missing.
#include <QString>

namespace glim {

// True, once a box has said that Windows screen savers need wine and which
// packages bring it, when the saver file is a Windows one and wine is not
// installed.
bool SaidWineMissing(const QString& saverFile);

}  // namespace glim
