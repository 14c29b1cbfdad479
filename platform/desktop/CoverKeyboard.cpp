// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverKeyboard.h"

// The XKB header names a field "explicit", a word C++ keeps for itself.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr uint16_t kNotifications =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr uint16_t kStateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                 XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                 XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// Every XKB event shares this start; xkbType tells which one it is.
struct XkbEventStart {
  uint8_t responseType;
  uint8_t xkbType;
  uint16_t sequence;
  xcb_timestamp_t time;
  uint8_t deviceID;
};

// A control character in UTF-8: C0, DEL or C1 (U+0080 to U+009F).
bool holdsControl(const char* utf8, int length) {
  for (int i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < length && static_cast<unsigned char>(utf8[i + 1]) <= 0x9f) return true;
  }
  return false;
}

// The key types the UTF-8 that was written into its text, when it is
// whole and printable.
void acceptText(int length, CoverKey* key) {
  if (length <= 0 || length >= static_cast<int>(key->text.size()) || holdsControl(key->text.data(), length)) return;
  key->length = length;
  key->kind = CoverKey::Kind::Text;
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }

}  // namespace

void wipeMemory(void* data, std::size_t size) { explicit_bzero(data, size); }

CoverKeyboard::CoverKeyboard(xcb_connection_t* connection) : connection_(connection) {}

CoverKeyboard::~CoverKeyboard() { close(); }

void CoverKeyboard::open() {
  if (context_ || !setUpExtension()) return;
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context_ || !selectNotifications(true)) return close();
  loadKeymap();
  loadCompose();
}

void CoverKeyboard::close() {
  if (context_) selectNotifications(false);
  xkb_compose_state_unref(composing_);
  xkb_compose_table_unref(compose_);
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
  composing_ = nullptr;
  compose_ = nullptr;
  state_ = nullptr;
  keymap_ = nullptr;
  context_ = nullptr;
}

bool CoverKeyboard::setUpExtension() {
  uint16_t major = 0;
  uint16_t minor = 0;
  if (device_ < 0 &&
      xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &firstEvent_, nullptr))
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  return device_ >= 0;
}

// Selected, the keyboard's changes are heard; otherwise none.
bool CoverKeyboard::selectNotifications(bool selected) {
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = kStateParts;
  details.stateDetails = kStateParts;
  const auto device = static_cast<xcb_xkb_device_spec_t>(device_);
  if (!selected) {
    xcb_xkb_select_events_aux(connection_, device, kNotifications, kNotifications, 0, kMapParts, 0, &details);
    return true;
  }
  const xcb_void_cookie_t cookie =
      xcb_xkb_select_events_aux_checked(connection_, device, kNotifications, 0, 0, kMapParts, kMapParts, &details);
  xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
  std::free(error);
  return error == nullptr;
}

// The keymap and the state as the server has them now; on failure the old
// ones stay, since a keyboard that types by the old map beats none.
void CoverKeyboard::loadKeymap() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_state* state = keymap ? xkb_x11_state_new_from_device(keymap, connection_, device_) : nullptr;
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
}

// The program's own locale says which sequences there are, as for the
// toolkit's entries; without a table dead keys type nothing.
void CoverKeyboard::loadCompose() {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  compose_ = xkb_compose_table_new_from_locale(context_, locale ? locale : "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (compose_) composing_ = xkb_compose_state_new(compose_, XKB_COMPOSE_STATE_NO_FLAGS);
}

bool CoverKeyboard::handle(const xcb_generic_event_t& event) {
  if (device_ < 0 || (event.response_type & 0x7f) != firstEvent_) return false;
  const auto& start = reinterpret_cast<const XkbEventStart&>(event);
  if (start.deviceID != device_ || !state_) return true;
  switch (start.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
      if (reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event).changed & XCB_XKB_NKN_DETAIL_KEYCODES)
        loadKeymap();
      break;
    case XCB_XKB_MAP_NOTIFY:
      loadKeymap();
      break;
    case XCB_XKB_STATE_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
      xkb_state_update_mask(state_, notify.baseMods, notify.latchedMods, notify.lockedMods,
                            static_cast<xkb_layout_index_t>(notify.baseGroup),
                            static_cast<xkb_layout_index_t>(notify.latchedGroup), notify.lockedGroup);
      break;
    }
  }
  return true;
}

void CoverKeyboard::press(xcb_keycode_t keycode, CoverKey* key) {
  key->kind = CoverKey::Kind::Nothing;
  if (!state_) return;
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_, keycode);
  if (composed(symbol, key)) return;
  switch (symbol) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      key->kind = CoverKey::Kind::Submit;
      return;
    case XKB_KEY_BackSpace:
      key->kind = CoverKey::Kind::Erase;
      return;
    case XKB_KEY_Escape:
      key->kind = CoverKey::Kind::Empty;
      return;
    default:
      typedText(keycode, key);
  }
}

// True when the key went into a compose sequence (a dead key, or what
// follows one): it types what the sequence makes once it is complete, and
// nothing before or when the sequence is broken off.
bool CoverKeyboard::composed(uint32_t symbol, CoverKey* key) {
  if (!composing_ || xkb_compose_state_feed(composing_, symbol) == XKB_COMPOSE_FEED_IGNORED) return false;
  switch (xkb_compose_state_get_status(composing_)) {
    case XKB_COMPOSE_NOTHING:
      return false;
    case XKB_COMPOSE_COMPOSING:
      return true;
    case XKB_COMPOSE_COMPOSED:
      acceptText(xkb_compose_state_get_utf8(composing_, key->text.data(), key->text.size()), key);
      break;
    case XKB_COMPOSE_CANCELLED:
      break;
  }
  xkb_compose_state_reset(composing_);
  return true;
}

// Ctrl and Alt make commands, never text: Ctrl+V is no paste here, and
// no character either.
void CoverKeyboard::typedText(xcb_keycode_t keycode, CoverKey* key) const {
  if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0 ||
      xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0)
    return;
  acceptText(xkb_state_key_get_utf8(state_, keycode, key->text.data(), key->text.size()), key);
}

void CoverTypedText::append(const char* utf8, int length) {
  for (int i = 0; i < length;) {
    int end = i + 1;
    while (end < length && !startsCharacter(utf8[end])) ++end;
    if (characters_ >= kLongest || length_ + (end - i) > static_cast<int>(bytes_.size())) return;
    std::memcpy(bytes_.data() + length_, utf8 + i, end - i);
    length_ += end - i;
    ++characters_;
    i = end;
  }
}

void CoverTypedText::eraseLast() {
  if (length_ == 0) return;
  int start = length_ - 1;
  while (start > 0 && !startsCharacter(bytes_[start])) --start;
  wipeMemory(bytes_.data() + start, length_ - start);
  length_ = start;
  --characters_;
}

void CoverTypedText::clear() {
  wipeMemory(bytes_.data(), bytes_.size());
  length_ = 0;
  characters_ = 0;
}

QString CoverTypedText::take() {
  QString text = QString::fromUtf8(bytes_.data(), length_);
  clear();
  return text;
}

}  // namespace platform
