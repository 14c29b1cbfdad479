// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help line's table: what the configuration dialog's help line says about
// each control under the pointer.
#include <QString>

namespace glim {

// The text for the control of that name, by the first entry that names it;
// empty for a control without an entry. The quote and personal-message
// panels have entries of their own, the texts of their text boxes, so that
// their labels, which count as the panel, say the same.
QString HelpTextFor(const QString& controlName);

}  // namespace glim
