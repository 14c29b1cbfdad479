// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration windows' beeped message boxes.
#include <QString>

namespace glim {

// A Yes/No question titled "Are you sure?" after the beep; false when the
// answer is No.
bool Confirm(const QString& text);

// An OK box with this icon after the beep.
void Warn(const QString& text, int icon, const QString& title);

}  // namespace glim
