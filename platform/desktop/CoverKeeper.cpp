// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverKeeper.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/LeftCover.h"
#include "platform/desktop/X11LooseInput.h"
#include "platform/desktop/XcbReply.h"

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

// The window the property names; none when it names none.
xcb_window_t namedWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  return windowProperty(c, window, property).value_or(XCB_NONE);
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
  xcb_atom_t pidProperty;
  // Readable once the program whose cover is up has ended; -1 once it has.
  int programEnded = -1;
  bool grabbed = false;

  xcb_window_t cover() const { return namedWindow(c, root, coverMark); }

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
        if (changed.atom == coverMark) followProgramOf(cover());
        if (changed.atom == keeperMark) return namedWindow(c, root, keeperMark) == own;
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

  // The program that showed the cover (a copy started again puts its own
  // over a left one): while it lives, it grabs for its cover itself, and
  // what the keeper held goes to it.
  void followProgramOf(xcb_window_t covering) {
    if (programEnded >= 0) ::close(programEnded);
    programEnded = -1;
    if (grabbed) {
      xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
      xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
      xcb_flush(c);
    }
    grabbed = false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, covering, pidProperty, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == sizeof(uint32_t)) {
      const auto pid = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
      programEnded = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    }
    std::free(reply);
  }

  void programWent() {
    ::close(programEnded);
    programEnded = -1;
  }

  // With the program gone, nothing of it grabs for its cover: the keeper
  // does, so that a window manager's keys (Alt+Tab) do nothing either. The
  // grab ends with the cover, as the next copy of the program ends it to
  // grab for its own. True once both are held (a run up holds them first).
  bool grabForTheCover() {
    const xcb_window_t covering = cover();
    const auto keyboard =
        xcb_grab_keyboard(c, 0, covering, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(c, 0, covering, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                          XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_keyboard_reply_t* keys = xcb_grab_keyboard_reply(c, keyboard, nullptr);
    xcb_grab_pointer_reply_t* mouse = xcb_grab_pointer_reply(c, pointer, nullptr);
    const bool held = keys && keys->status == XCB_GRAB_STATUS_SUCCESS && mouse && mouse->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(keys);
    std::free(mouse);
    return held;
  }
};

constexpr int kGrabRetryMs = 100;
constexpr int kEndWaitMs = 500;

// Events until the keeper's work is over; while no program of the cover
// lives, the grab is tried until held.
void serve(Keeper& keeper) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(keeper.c)) {
      const bool goOn = keeper.handle(*event);
      std::free(event);
      if (!goOn) return;
    }
    if (xcb_connection_has_error(keeper.c)) return;
    const bool programGone = keeper.programEnded < 0;
    if (programGone && !keeper.grabbed) keeper.grabbed = keeper.grabForTheCover();
    pollfd watched[] = {{xcb_get_file_descriptor(keeper.c), POLLIN, 0}, {keeper.programEnded, POLLIN, 0}};
    const int timeout = programGone && !keeper.grabbed ? kGrabRetryMs : -1;
    if (::poll(watched, programGone ? 1 : 2, timeout) < 0 && errno != EINTR) return;
    if (!programGone && watched[1].revents != 0) keeper.programWent();
  }
}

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
  Keeper keeper{c,
                screens.data->root,
                xcb_generate_id(c),
                atomNamed(c, kCoverMark),
                atomNamed(c, kCoverKeeperMark),
                atomNamed(c, kRunSelection),
                atomNamed(c, "_NET_WM_PID")};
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
  keeper.followProgramOf(keeper.cover());
  serve(keeper);
  if (namedWindow(c, keeper.root, keeper.keeperMark) == keeper.own)
    xcb_delete_property(c, keeper.root, keeper.keeperMark);
  // Had by the server before the connection goes, which may drop what it
  // has not read yet.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  ::_exit(0);
}

}  // namespace

bool coverKeeperAlive(xcb_connection_t* c, xcb_window_t root) {
  const xcb_window_t keeper = namedWindow(c, root, atomNamed(c, kCoverKeeperMark));
  return keeper != XCB_NONE && windowExists(c, keeper);
}

// In this program's own process group: the programs of another group that
// come to this program are a run's stragglers, which it ends.
pid_t startCoverKeeper() {
  const pid_t pid = ::fork();
  if (pid == 0) keep();
  return pid;
}

void forgetDeadKeeper(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t mark = atomNamed(c, kCoverKeeperMark);
  const xcb_window_t keeper = namedWindow(c, root, mark);
  if (keeper == XCB_NONE || windowExists(c, keeper)) return;
  xcb_delete_property(c, root, mark);
  xcb_flush(c);
}

int watchCoverKeeper(pid_t keeper) { return static_cast<int>(::syscall(SYS_pidfd_open, keeper, 0)); }

// It ends by itself as the root's mark goes, taking its own mark along; one
// that does not is killed.
void endCoverKeeper(pid_t keeper) {
  if (keeper <= 0) return;
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, keeper, 0));
  pollfd watched{ended, POLLIN, 0};
  if (ended < 0 || ::poll(&watched, 1, kEndWaitMs) <= 0) ::kill(keeper, SIGKILL);
  if (ended >= 0) ::close(ended);
  ::waitpid(keeper, nullptr, 0);
}

}  // namespace platform
