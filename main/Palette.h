// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>

namespace glim {

// Entry 0 to 15 of the standard 16-colour Windows palette in its classic order.
QColor QBColor(int index);

// Reseeds from the clock and draws Int(n * r + 1): an index from 1 to n.
int RandomIndex(int n);

}  // namespace glim
