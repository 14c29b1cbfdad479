// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/OpenDialog.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/desktop/X11Connection.h"

namespace settings {

namespace {

const QString kDialogTitle = QStringLiteral("Glimmerby");

// A property's value as bytes; empty when the window has none.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 1 << 16);
  const platform::XReply<xcb_get_property_reply_t> reply =
      platform::xreply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->type == XCB_NONE) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    xcb_get_property_value_length(reply.get()));
}

struct Desktop {
  xcb_connection_t* connection;
  xcb_window_t root;
  xcb_atom_t atom(const char* name) const { return platform::internAtom(connection, name).value_or(XCB_NONE); }
  // A window manager names its own window on the root window, and that
  // window names itself: a manager that went leaves the root's name stale.
  bool managed() const {
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const QByteArray named = property(connection, root, check, XCB_ATOM_WINDOW);
    if (named.size() != sizeof(xcb_window_t)) return false;
    xcb_window_t manager = XCB_NONE;
    std::memcpy(&manager, named.constData(), sizeof manager);
    return property(connection, manager, check, XCB_ATOM_WINDOW) == named;
  }
};

// The windows a window manager lists, minimised ones included; on a bare
// server the shown children of the root.
std::vector<xcb_window_t> topLevelWindows(const Desktop& desktop) {
  std::vector<xcb_window_t> windows;
  const QByteArray listed = desktop.managed() ? property(desktop.connection, desktop.root,
                                                         desktop.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)
                                              : QByteArray();
  if (!listed.isEmpty()) {
    windows.resize(static_cast<std::size_t>(listed.size()) / sizeof(xcb_window_t));
    std::memcpy(windows.data(), listed.constData(), windows.size() * sizeof(xcb_window_t));
    return windows;
  }
  const platform::XReply<xcb_query_tree_reply_t> tree = platform::xreply(
      xcb_query_tree_reply(desktop.connection, xcb_query_tree(desktop.connection, desktop.root), nullptr));
  if (!tree) return windows;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const platform::XReply<xcb_get_window_attributes_reply_t> attributes = platform::xreply(xcb_get_window_attributes_reply(
        desktop.connection, xcb_get_window_attributes(desktop.connection, children[i]), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) windows.push_back(children[i]);
  }
  return windows;
}

std::optional<quint32> processOf(const Desktop& desktop, xcb_window_t window) {
  const QByteArray pid = property(desktop.connection, window, desktop.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
  if (pid.size() != sizeof(quint32)) return std::nullopt;
  quint32 value = 0;
  std::memcpy(&value, pid.constData(), sizeof value);
  return value;
}

QString titleOf(const Desktop& desktop, xcb_window_t window) {
  const QByteArray title = property(desktop.connection, window, desktop.atom("_NET_WM_NAME"), desktop.atom("UTF8_STRING"));
  if (!title.isEmpty()) return QString::fromUtf8(title);
  return QString::fromLatin1(property(desktop.connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

// The process runs the module in its configuration mode.
bool configures(quint32 pid, const QString& module) {
  const QString process = QStringLiteral("/proc/%1/").arg(pid);
  if (QFileInfo(process + QStringLiteral("exe")).canonicalFilePath() != QFileInfo(module).canonicalFilePath())
    return false;
  QFile commandLine(process + QStringLiteral("cmdline"));
  if (!commandLine.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> arguments = commandLine.readAll().split('\0');
  return arguments.size() > 1 && arguments.at(1).compare("/c", Qt::CaseInsensitive) == 0;
}

// A window manager is asked as a pager would ask it; without one the window
// is raised and given the focus directly.
void bringForward(const Desktop& desktop, xcb_window_t window) {
  if (desktop.managed()) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = desktop.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;  // from a pager: no focus-stealing check
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(desktop.connection, 0, desktop.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  } else {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(desktop.connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(desktop.connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  }
  // A round trip: the request has reached the server before this program ends.
  std::free(xcb_get_input_focus_reply(desktop.connection, xcb_get_input_focus(desktop.connection), nullptr));
}

}  // namespace

bool bringOpenDialogForward(const QString& moduleHostPath) {
  xcb_connection_t* connection = platform::x11Connection();
  if (!connection) return false;
  const Desktop desktop{connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
  for (const xcb_window_t window : topLevelWindows(desktop)) {
    if (titleOf(desktop, window) != kDialogTitle) continue;
    const std::optional<quint32> pid = processOf(desktop, window);
    if (!pid || !configures(*pid, moduleHostPath)) continue;
    bringForward(desktop, window);
    return true;
  }
  return false;
}

}  // namespace settings
