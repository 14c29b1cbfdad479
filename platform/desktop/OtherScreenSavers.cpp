// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/OtherScreenSavers.h"
#include "platform/desktop/SaverSession.h"
#include "platform/desktop/XcbClient.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QDBusReply>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Finds what would keep the saver from coming on by itself in this session. saverSessionProblem
// tries a Wayland session, then another holder of the screen saver's bus name, then an
// XScreenSaver on the display, and returns the text for the first it meets, or an empty string.
// DesktopSaverSession offers that test under the watcher's own bus name. Apart from it,
// whenRootWindowsGo keeps an X connection open and calls back as windows directly below the root
// are destroyed.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t existingAtom(xcb_connection_t* connection, const char* name) {
  // The 1 asks for the atom only if it exists, so looking does not create the name on the server.
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The text of the property on the window; nullopt when it has none.
std::optional<QString> textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                             nullptr),
      &std::free);
  // Type NONE means that the window lacks the property; one that is there but blank gives an empty
  // string instead. The 64 above counts units of four bytes, so at most 256 bytes are read.
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return QString::fromLatin1(text, xcb_get_property_value_length(reply.get())).trimmed();
}

std::optional<QString> versionBelowRoot(xcb_connection_t* connection) {
  const xcb_atom_t version = existingAtom(connection, "_SCREENSAVER_VERSION");
  if (version == XCB_ATOM_NONE) return std::nullopt;  // never named on this server
  // Only the first screen's root is searched, and only its direct children.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr),
                                           &std::free);
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // A window that went after the tree was read gives no reply here and is passed over like one
    // without the property.
    if (std::optional<QString> found = textProperty(connection, children[i], version)) return found;
  }
  return std::nullopt;
}

// Empty when the entry cannot be read, for instance because the process has ended.
QString processName(uint pid) {
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

bool isWaylandSession() {
  return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

class X11RootWindowWatch : public RootWindowWatch {
 public:
  explicit X11RootWindowWatch(std::function<void()> onGone) : onGone_(std::move(onGone)) {}
  bool start() {
    if (!client_.connected()) return false;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(client_.connection(), client_.root(), XCB_CW_EVENT_MASK, &events);
    client_.onEvent([this](const xcb_generic_event_t& event) {
      // The top bit marks an event sent by another client, so it is masked off before comparing:
      // 145 becomes 17, DestroyNotify. The mask selected above also brings creations, moves and
      // the like, which are dropped here.
      if ((event.response_type & 0x7f) == XCB_DESTROY_NOTIFY) onGone_();
    });
    client_.flush();
    return true;
  }

 private:
  XcbClient client_;
  std::function<void()> onGone_;
};

class DesktopSaverSession : public SaverSession {
 public:
  QString problem() override { return saverSessionProblem(kWatcherBusName); }
};

}  // namespace

std::unique_ptr<SaverSession> makeDesktopSaverSession() { return std::make_unique<DesktopSaverSession>(); }

std::unique_ptr<RootWindowWatch> whenRootWindowsGo(std::function<void()> onGone) {
  // The event handler keeps the object's address, so the watch lives on the heap and must not be
  // copied or moved.
  auto watch = std::make_unique<X11RootWindowWatch>(std::move(onGone));
  if (!watch->start()) return nullptr;
  return watch;
}

QString xScreenSaverOnDisplay() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<QString> version;
  if (!xcb_connection_has_error(connection)) version = versionBelowRoot(connection);
  // xcb_connect returns an object to be released even when connecting failed, so this runs in both
  // cases.
  xcb_disconnect(connection);
  if (!version) return {};
  return version->isEmpty() ? QStringLiteral("XScreenSaver") : QStringLiteral("XScreenSaver ") + *version;
}

QString screenSaverNameHolder(QDBusConnection& bus, const QString& ownName) {
  if (!bus.isConnected()) return {};
  QDBusConnectionInterface* names = bus.interface();
  const QDBusReply<QString> holder = names->serviceOwner(kScreenSaverBusName);
  // Owners are compared by unique connection name: the bus name held by this very connection, or
  // below by the connection that also owns ownName, is no other screen saver.
  if (!holder.isValid() || holder.value() == bus.baseService()) return {};
  const QDBusReply<QString> own = names->serviceOwner(ownName);
  if (own.isValid() && own.value() == holder.value()) return {};
  const QDBusReply<uint> pid = names->servicePid(kScreenSaverBusName);
  // The holder may leave between the two calls; it is then still reported, without a process
  // number.
  if (!pid.isValid()) return QStringLiteral("another program");
  const QString name = processName(pid.value());
  return name.isEmpty() ? QStringLiteral("process %1").arg(pid.value())
                        : QStringLiteral("process %1 (%2)").arg(pid.value()).arg(name);
}

QString saverSessionProblem(const QString& watcherName) {
  if (isWaylandSession())
    return QStringLiteral(
        "This is a Wayland session, and Glimmerby's screen saver needs an X session: under Wayland it sees neither "
        "the idle time nor the keys and the mouse of the other programs, so it will not come on by itself.\n\n"
        "Choose an X session (such as \"GNOME on Xorg\") at the login screen to have it come on by itself.");
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString holder = screenSaverNameHolder(bus, watcherName);
  if (!holder.isEmpty())
    return QStringLiteral(
               "Another screen saver, %1, serves this session (it holds org.freedesktop.ScreenSaver), and "
               "Glimmerby does not run beside it: the screen saver will not come on by itself.\n\n"
               "Switch that program's screen saver off, or take it out of the programs your session starts. "
               "Glimmerby takes over as soon as it has gone.")
        .arg(holder);
  const QString xscreensaver = xScreenSaverOnDisplay();
  if (!xscreensaver.isEmpty())
    return QStringLiteral(
               "%1 runs on this display, and Glimmerby does not run beside another screen saver: Glimmerby will "
               "not come on by itself.\n\n"
               "Quit it (xscreensaver-command -exit) and take it out of the programs your session starts; then "
               "apply these settings again, or log in again.")
        .arg(xscreensaver);
  // Empty tells the caller that none of the three was found.
  return {};
}

}  // namespace platform
