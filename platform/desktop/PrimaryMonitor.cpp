// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/PrimaryMonitor.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <optional>

#include "platform/desktop/XcbReply.h"

namespace platform {

namespace {

// An extension's request sent to a server without that extension makes xcb shut the connection
// down, so both lookups ask here first. The reply belongs to xcb's own cache and must not be
// freed, hence the plain pointer instead of an XReply.
bool hasExtension(xcb_connection_t* c, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, extension);
  return present && present->present;
}

// A primary output that is lit (has a CRTC).
std::optional<QRect> randrPrimary(xcb_connection_t* c, xcb_window_t root) {
  if (!hasExtension(c, &xcb_randr_id)) return std::nullopt;
  const XReply<xcb_randr_get_output_primary_reply_t> primary =
      xreply(xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
  // The request also succeeds when no output is set as primary; the output is then None.
  if (!primary || primary->output == XCB_NONE) return std::nullopt;
  const XReply<xcb_randr_get_output_info_reply_t> output = xreply(xcb_randr_get_output_info_reply(
      c, xcb_randr_get_output_info(c, primary->output, XCB_CURRENT_TIME), nullptr));
  // An output that is switched off has no CRTC, and so no place on the root window to report.
  if (!output || output->crtc == XCB_NONE) return std::nullopt;
  const XReply<xcb_randr_get_crtc_info_reply_t> crtc =
      xreply(xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, output->crtc, XCB_CURRENT_TIME), nullptr));
  if (!crtc || crtc->width == 0 || crtc->height == 0) return std::nullopt;
  return QRect(crtc->x, crtc->y, crtc->width, crtc->height);
}

std::optional<QRect> firstXineramaScreen(xcb_connection_t* c) {
  if (!hasExtension(c, &xcb_xinerama_id)) return std::nullopt;
  const XReply<xcb_xinerama_is_active_reply_t> active =
      xreply(xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr));
  if (!active || !active->state) return std::nullopt;
  const XReply<xcb_xinerama_query_screens_reply_t> screens =
      xreply(xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr));
  // The length is checked first because with no screens the pointer below would lead past the end
  // of the reply.
  if (!screens || xcb_xinerama_query_screens_screen_info_length(screens.get()) == 0) return std::nullopt;
  const xcb_xinerama_screen_info_t first = *xcb_xinerama_query_screens_screen_info(screens.get());
  return QRect(first.x_org, first.y_org, first.width, first.height);
}

}  // namespace

// Each fallback is asked only when the one before gave nothing, and each question waits for the
// server's answer. If even the root's geometry fails, the result is a null QRect, with width and
// height 0.
QRect primaryMonitor(xcb_connection_t* c, xcb_window_t root) {
  if (const std::optional<QRect> primary = randrPrimary(c, root)) return *primary;
  if (const std::optional<QRect> first = firstXineramaScreen(c)) return *first;
  const XReply<xcb_get_geometry_reply_t> whole = xreply(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
  return whole ? QRect(0, 0, whole->width, whole->height) : QRect();
}

}  // namespace platform
