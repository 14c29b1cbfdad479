// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box that takes nothing from the desktop's clipboard or primary
// selection: at the running saver a passer-by must neither unlock the screen
// with a password its owner copied nor read what the owner copied or
// selected.
class QWidget;

namespace platform {

// The paste keys (Ctrl+V, Shift+Insert and the others of the desktop's key
// scheme), the middle button and a drop do nothing in the text box, and it
// has no context menu: its Paste would read the clipboard, and its popup
// would take the input grab from the run's window. Typing and the other
// editing keys work as before.
void refusePaste(QWidget* textBox);

}  // namespace platform
