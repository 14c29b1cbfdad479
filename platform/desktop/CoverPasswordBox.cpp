// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverPasswordBox.h"

#include <QList>
#include <algorithm>
#include <string>

#include "platform/desktop/XcbReply.h"

namespace platform {

namespace {

constexpr int kWidth = 420;
constexpr int kMargin = 16;
constexpr int kSpacing = 8;
constexpr int kEntryPadding = 4;
constexpr int kEntryBorder = 1;
constexpr int kTextWidth = kWidth - 2 * kMargin;
constexpr int kEntryWidth = kTextWidth - 2 * kEntryBorder;

// Readable ones first; "fixed" is on every server.
constexpr const char* kFonts[] = {
    "-*-helvetica-medium-r-normal--14-*-*-*-*-*-iso8859-1",
    "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso8859-1",
    "fixed",
};

// The arrow of the standard cursor font, and its mask.
constexpr uint16_t kArrowGlyph = 68;

// What a core font can draw of the text: Latin-1, '?' for any other
// character, a space for a control character; line breaks kept.
QByteArray latin1(const QString& text) {
  QByteArray drawable;
  for (const char32_t character : text.toUcs4()) {
    if (character == U'\n')
      drawable += '\n';
    else if (character < 0x20 || (character >= 0x7f && character < 0xa0))
      drawable += ' ';
    else
      drawable += character <= 0xff ? static_cast<char>(character) : '?';
  }
  return drawable;
}

}  // namespace

int CoverPasswordBox::FontMeasure::widthOf(const QByteArray& latin1) const {
  int width = 0;
  for (const char character : latin1) width += widths[static_cast<unsigned char>(character)];
  return width;
}

CoverPasswordBox::CoverPasswordBox(xcb_connection_t* connection, xcb_window_t parent)
    : connection_(connection), parent_(parent), keyboard_(connection) {
  openFont();
  measureFont();
  makeWindows();
  xcb_flush(connection_);
}

CoverPasswordBox::~CoverPasswordBox() {
  xcb_destroy_window(connection_, window_);
  xcb_free_gc(connection_, gc_);
  if (font_ != XCB_NONE) xcb_close_font(connection_, font_);
  if (cursor_ != XCB_NONE) xcb_free_cursor(connection_, cursor_);
  xcb_flush(connection_);
}

void CoverPasswordBox::openFont() {
  for (const char* name : kFonts) {
    const xcb_font_t font = xcb_generate_id(connection_);
    const auto length = static_cast<uint16_t>(std::char_traits<char>::length(name));
    if (!xreply(xcb_request_check(connection_, xcb_open_font_checked(connection_, font, length, name)))) {
      font_ = font;
      return;
    }
  }
}

// Widths of Latin-1 characters; a character the font lacks takes its
// default character's width.
void CoverPasswordBox::measureFont() {
  const XReply<xcb_query_font_reply_t> font =
      xreply(xcb_query_font_reply(connection_, xcb_query_font(connection_, font_), nullptr));
  if (!font) {
    measure_.ascent = 10;
    measure_.descent = 3;
    measure_.widths.fill(6);
    return;
  }
  measure_.ascent = font->font_ascent;
  measure_.descent = font->font_descent;
  const xcb_charinfo_t* infos = xcb_query_font_char_infos(font.get());
  const int count = xcb_query_font_char_infos_length(font.get());
  const bool firstRow = font->min_byte1 == 0 && count > 0;
  auto widthAt = [&](int character) {
    const int index = character - font->min_char_or_byte2;
    if (!firstRow || index < 0 || character > font->max_char_or_byte2 || index >= count) return 0;
    return static_cast<int>(infos[index].character_width);
  };
  const int fallback = widthAt(font->default_char) > 0 ? widthAt(font->default_char) : font->max_bounds.character_width;
  for (int character = 0; character < 256; ++character) {
    const int width = count > 0 ? widthAt(character) : font->max_bounds.character_width;
    measure_.widths[character] = width > 0 ? width : fallback;
  }
}

// A pixel of the cover's own colour map; otherwise when it has no room.
uint32_t CoverPasswordBox::colour(uint16_t red, uint16_t green, uint16_t blue, uint32_t otherwise) {
  const XReply<xcb_alloc_color_reply_t> reply =
      xreply(xcb_alloc_color_reply(connection_, xcb_alloc_color(connection_, colormap_, red, green, blue), nullptr));
  return reply ? reply->pixel : otherwise;
}

// The grey face, the white entry and its dark frame are the server's to
// paint; only the text is drawn, on Expose.
void CoverPasswordBox::makeWindows() {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const XReply<xcb_get_window_attributes_reply_t> parent =
      xreply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, parent_), nullptr));
  colormap_ = parent && parent->colormap != XCB_NONE ? parent->colormap : screen->default_colormap;
  cursor_ = arrowCursor();
  window_ = xcb_generate_id(connection_);
  const uint32_t boxValues[] = {colour(192 * 257, 192 * 257, 192 * 257, screen->white_pixel),
                                XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                                cursor_};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, parent_, 0, 0, kWidth, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, boxValues);
  entry_ = xcb_generate_id(connection_);
  const uint32_t entryValues[] = {colour(0xffff, 0xffff, 0xffff, screen->white_pixel),
                                  colour(128 * 257, 128 * 257, 128 * 257, screen->black_pixel),
                                  XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, entry_, window_, kMargin, 0, kEntryWidth,
                    measure_.lineHeight() + 2 * kEntryPadding, kEntryBorder, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, entryValues);
  gc_ = xcb_generate_id(connection_);
  const uint32_t gcValues[] = {colour(0, 0, 0, screen->black_pixel), font_};
  xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | (font_ != XCB_NONE ? XCB_GC_FONT : 0), gcValues);
}

xcb_cursor_t CoverPasswordBox::arrowCursor() {
  const xcb_font_t glyphs = xcb_generate_id(connection_);
  if (xreply(xcb_request_check(connection_, xcb_open_font_checked(connection_, glyphs, 6, "cursor")))) return XCB_NONE;
  const xcb_cursor_t cursor = xcb_generate_id(connection_);
  xcb_create_glyph_cursor(connection_, cursor, glyphs, glyphs, kArrowGlyph, kArrowGlyph + 1, 0, 0, 0, 0xffff, 0xffff,
                          0xffff);
  xcb_close_font(connection_, glyphs);
  return cursor;
}

std::vector<QByteArray> CoverPasswordBox::wrapped(const QByteArray& text) const {
  std::vector<QByteArray> lines;
  for (const QByteArray& paragraph : text.split('\n')) {
    QByteArray line;
    for (QByteArray word : paragraph.split(' ')) {
      if (word.isEmpty()) continue;
      const QByteArray longer = line.isEmpty() ? word : line + ' ' + word;
      if (measure_.widthOf(longer) <= kTextWidth) {
        line = longer;
        continue;
      }
      if (!line.isEmpty()) lines.push_back(line);
      // A word wider than the box is broken where it reaches the edge.
      while (word.size() > 1 && measure_.widthOf(word) > kTextWidth) {
        qsizetype fits = 1;
        while (measure_.widthOf(word.left(fits + 1)) <= kTextWidth) ++fits;
        lines.push_back(word.left(fits));
        word = word.mid(fits);
      }
      line = word;
    }
    lines.push_back(line);
  }
  return lines;
}

int CoverPasswordBox::entryTop() const {
  return kMargin + static_cast<int>(lines_.size()) * measure_.lineHeight() + kSpacing;
}

// The same with the entry shut, so that a wait does not shrink the box
// under the reader's eyes, and a short message still makes a box that is
// plain to see.
int CoverPasswordBox::height() const {
  return entryTop() + measure_.lineHeight() + 2 * (kEntryPadding + kEntryBorder) + kMargin;
}

void CoverPasswordBox::ask(const QString& message, std::function<void(const QString& entry)> onEntry,
                           const QRect& monitor) {
  const bool wasShown = shown_;
  lines_ = wrapped(latin1(message));
  onEntry_ = std::move(onEntry);
  typed_.clear();
  keyboard_.open();
  const uint32_t entryTopValue[] = {static_cast<uint32_t>(entryTop())};
  xcb_configure_window(connection_, entry_, XCB_CONFIG_WINDOW_Y, entryTopValue);
  if (onEntry_)
    xcb_map_window(connection_, entry_);
  else
    xcb_unmap_window(connection_, entry_);
  place(monitor);
  const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, above);
  xcb_map_window(connection_, window_);
  shown_ = true;
  // A box already up keeps its place on the screen: its new text is drawn
  // on the Expose that clearing it brings.
  if (wasShown) {
    xcb_clear_area(connection_, 1, window_, 0, 0, 0, 0);
    xcb_clear_area(connection_, 1, entry_, 0, 0, 0, 0);
  }
  xcb_flush(connection_);
}

void CoverPasswordBox::place(const QRect& monitor) {
  QRect box(0, 0, kWidth, height());
  box.moveCenter(monitor.center());
  const uint32_t geometry[] = {static_cast<uint32_t>(box.x()), static_cast<uint32_t>(box.y()),
                               static_cast<uint32_t>(box.width()), static_cast<uint32_t>(box.height())};
  xcb_configure_window(connection_, window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       geometry);
  xcb_flush(connection_);
}

void CoverPasswordBox::close() {
  typed_.clear();
  onEntry_ = nullptr;
  shown_ = false;
  keyboard_.close();
  xcb_unmap_window(connection_, window_);
  xcb_flush(connection_);
}

bool CoverPasswordBox::handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (expose.window != window_ && expose.window != entry_) return false;
      if (expose.count > 0) return true;
      if (expose.window == window_)
        drawMessage();
      else
        drawStars();
      return true;
    }
    case XCB_KEY_PRESS:
      if (!shown_) return false;
      keyPressed(reinterpret_cast<const xcb_key_press_event_t&>(event).detail);
      return true;
    case XCB_KEY_RELEASE:
      return shown_;
    default:
      return keyboard_.handle(event);
  }
}

void CoverPasswordBox::drawMessage() {
  int baseline = kMargin + measure_.ascent;
  for (const QByteArray& line : lines_) {
    drawText(window_, kMargin, baseline, line);
    baseline += measure_.lineHeight();
  }
  xcb_flush(connection_);
}

// One '*' a character, the last ones where they do not all fit, and a
// caret after them.
void CoverPasswordBox::drawStars() {
  if (!onEntry_) return;
  xcb_clear_area(connection_, 0, entry_, 0, 0, 0, 0);
  const int starWidth = std::max(1, measure_.widths['*']);
  const int room = (kEntryWidth - 2 * kEntryPadding - 2) / starWidth;
  const QByteArray stars(std::min(typed_.characters(), room), '*');
  drawText(entry_, kEntryPadding, kEntryPadding + measure_.ascent, stars);
  const auto caret = static_cast<int16_t>(kEntryPadding + measure_.widthOf(stars) + 1);
  const xcb_rectangle_t line{caret, static_cast<int16_t>(kEntryPadding), 1,
                             static_cast<uint16_t>(measure_.lineHeight())};
  xcb_poly_fill_rectangle(connection_, entry_, gc_, 1, &line);
  xcb_flush(connection_);
}

// PolyText8 items: a length up to 254, a delta, the characters.
void CoverPasswordBox::drawText(xcb_window_t window, int x, int baseline, const QByteArray& text) {
  QByteArray items;
  for (qsizetype from = 0; from < text.size(); from += 254) {
    const QByteArray chunk = text.mid(from, 254);
    items += static_cast<char>(chunk.size());
    items += '\0';
    items += chunk;
  }
  if (items.isEmpty()) return;
  xcb_poly_text_8(connection_, window, gc_, static_cast<int16_t>(x), static_cast<int16_t>(baseline),
                  static_cast<uint32_t>(items.size()), reinterpret_cast<const uint8_t*>(items.constData()));
}

void CoverPasswordBox::keyPressed(xcb_keycode_t keycode) {
  if (!onEntry_) return;
  CoverKey key;
  keyboard_.press(keycode, &key);
  switch (key.kind) {
    case CoverKey::Kind::Nothing:
      return;
    case CoverKey::Kind::Text:
      typed_.append(key.text.data(), key.length);
      break;
    case CoverKey::Kind::Erase:
      typed_.eraseLast();
      break;
    case CoverKey::Kind::Empty:
      typed_.clear();
      break;
    case CoverKey::Kind::Submit:
      submit();
      return;
  }
  drawStars();
}

// The handler may ask again or close the box: it runs on a copy of itself,
// and the string it got is overwritten after it, unless it kept a copy.
void CoverPasswordBox::submit() {
  QString entry = typed_.take();
  drawStars();
  const std::function<void(const QString&)> handler = onEntry_;
  handler(entry);
  if (entry.isDetached()) entry.fill(QChar(0));
}

}  // namespace platform
