// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// X selections as markers of programs on the display: the server drops a
// selection when the client that owns it goes, crashed or not, so an owner
// always stands for a live program.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class DisplaySelections {
 public:
  virtual ~DisplaySelections() = default;
  // Takes the selection for this program unless another client owns it;
  // false then, or when the server refused. onLost runs, from the event
  // loop, if another client takes it over later.
  virtual bool claim(const QString& name, std::function<void()> onLost) = 0;
  // Whether a client owns the selection now; onChange(owned) runs, from the
  // event loop, whenever that changes. Replaces an earlier watch of the name.
  virtual bool watch(const QString& name, std::function<void(bool owned)> onChange) = 0;
  // Runs onShown once, from the event loop, as soon as the next client to
  // take the selection after this call has a window of its own on the
  // screen: a top-level window that draws, mapped. The owner there is now
  // does not count (a program that just died may own it until the server has
  // seen it go). Replaces an earlier wait for the name; nullptr ends it.
  virtual void whenOwnerShows(const QString& name, std::function<void()> onShown) = 0;
  // Runs onMarked once as soon as an owner of the selection, the one now or
  // a later one, has the property mark on its owner window: at once when the
  // owner now has it, else from the event loop. Replaces an earlier wait for
  // the name; nullptr ends it.
  virtual void whenOwnerMarked(const QString& name, const QString& mark, std::function<void()> onMarked) = 0;
};

// The X server's, through XFixes selection notices, on a connection of its
// own. nullptr with the reason in error when the server cannot be reached or
// lacks XFixes.
std::unique_ptr<DisplaySelections> makeX11DisplaySelections(QString* error);

}  // namespace platform
