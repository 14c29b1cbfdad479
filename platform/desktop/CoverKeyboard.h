// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard as the screen cover's password box reads it: the server's
// XKB keymap and state, kept up to date from its notifications while the box
// is up, turning each key press into what it does to the entry; and the
// typed text, held in a buffer of its own that is overwritten whenever it is
// let go.
#include <xcb/xcb.h>

#include <QString>
#include <array>
#include <cstddef>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform {

// Overwrites memory in a way the compiler does not leave out.
void wipeMemory(void* data, std::size_t size);

// What one key press does to the entry; the text it types, as UTF-8, is
// wiped when the key goes.
struct CoverKey {
  enum class Kind { Nothing, Text, Erase, Submit, Empty };
  CoverKey() = default;
  CoverKey(const CoverKey&) = delete;
  CoverKey& operator=(const CoverKey&) = delete;
  ~CoverKey() { wipeMemory(text.data(), text.size()); }

  Kind kind = Kind::Nothing;
  std::array<char, 64> text{};
  int length = 0;
};

class CoverKeyboard {
 public:
  explicit CoverKeyboard(xcb_connection_t* connection);
  ~CoverKeyboard();
  CoverKeyboard(const CoverKeyboard&) = delete;
  CoverKeyboard& operator=(const CoverKeyboard&) = delete;

  // From now on follows the core keyboard: its XKB keymap and state as the
  // server has them, kept up to date from its notifications, and the
  // compose sequences of the locale (dead keys). A server without XKB (none
  // that is still made) gives no keymap, and no key types anything.
  void open();
  // Lets it go: nothing of the keyboard is held or heard until the next
  // open(), so a program that waits all day wakes for no key.
  void close();
  // True for the core keyboard's XKB notifications, which it follows: a new
  // keymap, a changed mapping, the modifiers and the group.
  bool handle(const xcb_generic_event_t& event);
  // Return and KP_Enter submit, BackSpace erases, Escape empties; any other
  // key types the printable text it gives or composes, unless Ctrl or Alt
  // is held.
  void press(xcb_keycode_t keycode, CoverKey* key);

 private:
  bool setUpExtension();
  bool selectNotifications(bool selected);
  void loadKeymap();
  void loadCompose();
  bool composed(uint32_t symbol, CoverKey* key);
  void typedText(xcb_keycode_t keycode, CoverKey* key) const;

  xcb_connection_t* connection_;
  uint8_t firstEvent_ = 0;
  int32_t device_ = -1;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* compose_ = nullptr;
  xkb_compose_state* composing_ = nullptr;
};

// The entry's text: at most kLongest characters of UTF-8 in a fixed buffer,
// overwritten when emptied, so no copy of it is left behind in freed memory.
class CoverTypedText {
 public:
  static constexpr int kLongest = 256;

  CoverTypedText() = default;
  CoverTypedText(const CoverTypedText&) = delete;
  CoverTypedText& operator=(const CoverTypedText&) = delete;
  ~CoverTypedText() { clear(); }

  // Appends the characters while there is room for them, whole ones only.
  void append(const char* utf8, int length);
  void eraseLast();
  void clear();
  int characters() const { return characters_; }
  // The text as a string; the buffer is emptied and wiped.
  QString take();

 private:
  std::array<char, kLongest * 4> bytes_{};
  int length_ = 0;
  int characters_ = 0;
};

}  // namespace platform
