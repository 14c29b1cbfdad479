// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverKeeper.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/LeftCover.h"
#include "platform/desktop/X11LooseInput.h"

namespace platform {

namespace {

// Plain xcb here: the keeper is a fork of a program with threads, and
// touches nothing of the toolkit.
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t named = XCB_NONE;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == sizeof named)
    named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return named;
}

bool windowExists(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* state =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool exists = state != nullptr;
  std::free(state);
  return exists;
}

bool runUp(xcb_connection_t* c, xcb_atom_t runSelection) {
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, runSelection), nullptr);
  const bool up = owner && owner->owner != XCB_NONE;
  std::free(owner);
  return up;
}

struct Keeper {
  xcb_connection_t* c;
  xcb_window_t root;
  xcb_window_t own;
  xcb_atom_t coverMark;
  xcb_atom_t keeperMark;
  xcb_atom_t runSelection;

  xcb_window_t cover() const { return windowProperty(c, root, coverMark); }

  void fit(uint16_t width, uint16_t height) {
    const uint32_t values[] = {0, 0, width, height};
    xcb_configure_window(
        c, cover(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    xcb_flush(c);
  }

  // A run keeps its own windows above the cover; with none up, nothing else
  // may stand there.
  void raiseCoverOver(xcb_window_t mapped) {
    const xcb_window_t covering = cover();
    if (mapped == covering || mapped == own || runUp(c, runSelection)) return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, covering, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
  }

  // False once the keeper's work is over: the cover went in order, another
  // keeper took over, or the server went.
  bool handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.atom == coverMark && changed.state == XCB_PROPERTY_DELETE) return false;
        if (changed.atom == keeperMark) return windowProperty(c, root, keeperMark) == own;
        return true;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configured.window == root) fit(configured.width, configured.height);
        return true;
      }
      case XCB_MAP_NOTIFY:
        raiseCoverOver(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
        return true;
      default:
        return true;
    }
  }
};

// The program's connections and its bus stay its own: the server and the
// bus must see them close when the program dies.
void leaveTheProgramsFiles() {
  if (::close_range(3, ~0U, 0) == 0) return;
  for (int fd = 3, last = static_cast<int>(::sysconf(_SC_OPEN_MAX)); fd < last; ++fd) ::close(fd);
}

[[noreturn]] void keep() {
  leaveTheProgramsFiles();
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGCHLD}) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) ::_exit(1);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  Keeper keeper{c, screens.data->root, xcb_generate_id(c), atomNamed(c, kCoverMark), atomNamed(c, kCoverKeeperMark),
                atomNamed(c, kRunSelection)};
  const uint32_t rootEvents =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, keeper.root, XCB_CW_EVENT_MASK, &rootEvents);
  xcb_create_window(c, 0, keeper.own, keeper.root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                    0, nullptr);
  catchLooseInput(c);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, keeper.root, keeper.keeperMark, XCB_ATOM_WINDOW, 32, 1, &keeper.own);
  xcb_flush(c);
  // A cover that went before the keeper was up leaves it nothing to keep.
  if (!windowExists(c, keeper.cover())) ::_exit(0);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const bool goOn = keeper.handle(*event);
    std::free(event);
    if (!goOn) break;
  }
  if (windowProperty(c, keeper.root, keeper.keeperMark) == keeper.own)
    xcb_delete_property(c, keeper.root, keeper.keeperMark);
  xcb_disconnect(c);
  ::_exit(0);
}

}  // namespace

bool coverKeeperAlive(xcb_connection_t* c, xcb_window_t root) {
  const xcb_window_t keeper = windowProperty(c, root, atomNamed(c, kCoverKeeperMark));
  return keeper != XCB_NONE && windowExists(c, keeper);
}

// In this program's own process group: the programs of another group that
// come to this program are a run's stragglers, which it ends.
pid_t startCoverKeeper() {
  const pid_t pid = ::fork();
  if (pid == 0) keep();
  return pid;
}

void endCoverKeeper(pid_t keeper) {
  if (keeper <= 0) return;
  ::kill(keeper, SIGKILL);
  ::waitpid(keeper, nullptr, 0);
}

}  // namespace platform
