// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/TaskbarEntry.h"

#include <QWidget>
#include <array>

#include "platform/desktop/X11Connection.h"

namespace platform {

void keepOffTaskbar(QWidget* window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !window) return;
  const std::optional<xcb_atom_t> state = internAtom(connection, "_NET_WM_STATE");
  const std::optional<xcb_atom_t> taskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const std::optional<xcb_atom_t> pager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
  if (!state || !taskbar || !pager) return;
  const std::array<xcb_atom_t, 2> skip{*taskbar, *pager};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), *state,
                      XCB_ATOM_ATOM, 32, skip.size(), skip.data());
}

}  // namespace platform
