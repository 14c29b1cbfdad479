// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <optional>

#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/X11Connection.h"
#include "platform/system/RunLockFile.h"

namespace platform {

namespace {

std::optional<xcb_window_t> selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
  const XReply<xcb_get_selection_owner_reply_t> reply =
      xreply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
  if (!reply) return std::nullopt;
  return reply->owner;
}

class X11RunGuard : public InstanceGuard {
 public:
  // The claim goes with the guard: destroying the owner window ends the
  // ownership at once.
  ~X11RunGuard() override {
    xcb_connection_t* connection = x11Connection();
    if (window_ == XCB_NONE || !connection) return;
    xcb_destroy_window(connection, window_);
    xcb_flush(connection);
  }

  bool previousInstance() override {
    if (!checked_) {
      checked_ = true;
      xcb_connection_t* connection = x11Connection();
      previous_ = connection ? claimSelection(connection) : claimLockFile();
    }
    return previous_;
  }

  void markGuarded() override {
    xcb_connection_t* connection = x11Connection();
    if (window_ == XCB_NONE || !connection) return;
    const std::optional<xcb_atom_t> mark = internAtom(connection, kGuardedMark);
    if (!mark) return;
    const uint32_t guarded = 1;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window_, *mark, XCB_ATOM_CARDINAL, 32, 1, &guarded);
    xcb_flush(connection);
  }

 private:
  // Looking for an owner and becoming it happen under a server grab, so that
  // two runs starting at once cannot both find the selection free. A
  // selection that cannot be asked about tells nothing: this run goes first.
  bool claimSelection(xcb_connection_t* connection) {
    const std::optional<xcb_atom_t> selection = internAtom(connection, kRunSelection);
    if (!selection) return false;
    xcb_grab_server(connection);
    const std::optional<xcb_window_t> owner = selectionOwner(connection, *selection);
    const bool taken = owner && *owner != XCB_NONE;
    if (owner && !taken) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
      window_ = xcb_generate_id(connection);
      xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root, -1, -1, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
      xcb_set_selection_owner(connection, window_, *selection, XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    return taken;
  }

  bool claimLockFile() {
    lockFile_.emplace(qEnvironmentVariable("DISPLAY"));
    return lockFile_->claim() == RunLockFile::Claim::HeldElsewhere;
  }

  bool checked_ = false;
  bool previous_ = false;
  xcb_window_t window_ = XCB_NONE;
  std::optional<RunLockFile> lockFile_;
};

}  // namespace

std::unique_ptr<InstanceGuard> makeX11RunGuard() { return std::make_unique<X11RunGuard>(); }

}  // namespace platform
