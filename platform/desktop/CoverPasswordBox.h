// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen cover's password box, drawn with plain xcb on the cover's own
// connection: a message and a masked entry, grey on the black cover. It
// never reads the clipboard or the primary selection, and what is typed is
// held only in a buffer of its own that is wiped when it is handed over or
// the box closes.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "platform/desktop/CoverKeyboard.h"

namespace platform {

class CoverPasswordBox {
 public:
  // A child window of the cover (parent), on the cover's own connection.
  // The keys reach the box as the cover receives them: the cover selects
  // key presses on itself, or holds the keyboard grabbed, and hands every
  // event to handle().
  CoverPasswordBox(xcb_connection_t* connection, xcb_window_t parent);
  ~CoverPasswordBox();
  CoverPasswordBox(const CoverPasswordBox&) = delete;
  CoverPasswordBox& operator=(const CoverPasswordBox&) = delete;

  // Shows the message and a masked entry, in the middle of `monitor`
  // (parent's coordinates), raised above the cover's other children, the
  // entry emptied. Enter hands what was typed to onEntry and empties the
  // entry. Without onEntry the entry is shut (a wait: the message only,
  // in a box of the same size, typing does nothing). Replaces an earlier
  // message.
  void ask(const QString& message, std::function<void(const QString& entry)> onEntry, const QRect& monitor);
  // The monitor moved or grew.
  void place(const QRect& monitor);
  // Unmapped, entry emptied (wiped), handler dropped.
  void close();
  bool shown() const { return shown_; }
  // Every event of the cover's connection goes here first; true when it
  // was the box's (its Expose, key presses and releases while shown, the
  // keyboard's XKB notifications).
  bool handle(const xcb_generic_event_t& event);

  // The box's own window, for the cover's stacking of its children.
  xcb_window_t window() const { return window_; }

 private:
  // The font's measures, in pixels.
  struct FontMeasure {
    int ascent = 0;
    int descent = 0;
    std::array<int, 256> widths{};
    int lineHeight() const { return ascent + descent; }
    int widthOf(const QByteArray& latin1) const;
  };

  void openFont();
  void measureFont();
  uint32_t colour(uint16_t red, uint16_t green, uint16_t blue, uint32_t otherwise);
  void makeWindows();
  xcb_cursor_t arrowCursor();
  // The message in lines as wide as the box's text, broken between words.
  std::vector<QByteArray> wrapped(const QByteArray& text) const;
  int entryTop() const;
  int height() const;
  void drawMessage();
  void drawStars();
  void drawText(xcb_window_t window, int x, int baseline, const QByteArray& text);
  void keyPressed(xcb_keycode_t keycode);
  void submit();

  xcb_connection_t* connection_;
  xcb_window_t parent_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t entry_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  xcb_font_t font_ = XCB_NONE;
  xcb_cursor_t cursor_ = XCB_NONE;
  xcb_colormap_t colormap_ = XCB_NONE;
  FontMeasure measure_;
  std::vector<QByteArray> lines_;
  std::function<void(const QString&)> onEntry_;
  bool shown_ = false;
  CoverKeyboard keyboard_;
  CoverTypedText typed_;
};

}  // namespace platform
