// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/dpms.h>
#include <xcb/screensaver.h>

#include <algorithm>
#include <optional>

#include "platform/desktop/ServerSaver.h"
#include "platform/desktop/XcbClient.h"

namespace platform {

namespace {

struct SaverSettings {
  int16_t timeout = 0;
  int16_t interval = 0;
  uint8_t preferBlanking = XCB_BLANKING_DEFAULT;
  uint8_t allowExposures = XCB_EXPOSURES_DEFAULT;
};

struct DpmsTimeouts {
  uint16_t standby = 0;
  uint16_t suspend = 0;
  uint16_t off = 0;
};

int16_t serverTimeout(int seconds) { return static_cast<int16_t>(std::clamp(seconds, 1, kLongestServerTimeoutSeconds)); }

class X11ServerSaver : public ServerSaver {
 public:
  X11ServerSaver(std::unique_ptr<XcbClient> client, uint8_t firstEvent)
      : client_(std::move(client)), notify_(firstEvent + XCB_SCREENSAVER_NOTIFY), dpms_(findDpms()) {
    client_->onEvent([this](const xcb_generic_event_t& event) { handle(event); });
  }
  ~X11ServerSaver() override { giveBack(); }

  bool take(int timeoutSeconds) override {
    if (taken_) return true;
    const std::optional<SaverSettings> before = saverSettings();
    if (!before) return false;
    before_ = *before;
    xcb_connection_t* c = client_->connection();
    // The server maps this window instead of blanking: one pixel off the
    // screen, which shows nothing and takes no input.
    const xcb_void_cookie_t attributes = xcb_screensaver_set_attributes_checked(
        c, client_->root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (const XReply<xcb_generic_error_t> refused = xreply(xcb_request_check(c, attributes))) return false;
    xcb_screensaver_select_input(c, client_->root(), XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    timeout_ = serverTimeout(timeoutSeconds);
    xcb_set_screen_saver(c, timeout_, 0, before_.preferBlanking, before_.allowExposures);
    dpmsBefore_ = dpmsTimeouts();
    if (dpmsBefore_) xcb_dpms_set_timeouts(c, 0, 0, 0);
    taken_ = true;
    client_->flush();
    return true;
  }

  void setTimeout(int timeoutSeconds) override {
    const std::optional<SaverSettings> now = saverSettings();
    if (!taken_ || !now || now->timeout != timeout_) return;
    timeout_ = serverTimeout(timeoutSeconds);
    xcb_set_screen_saver(client_->connection(), timeout_, now->interval, now->preferBlanking, now->allowExposures);
    client_->flush();
  }

  void giveBack() override {
    if (!taken_) return;
    taken_ = false;
    powerOn();
    xcb_connection_t* c = client_->connection();
    xcb_screensaver_select_input(c, client_->root(), 0);
    xcb_screensaver_unset_attributes(c, client_->root());
    xcb_set_screen_saver(c, before_.timeout, before_.interval, before_.preferBlanking, before_.allowExposures);
    if (dpmsBefore_) xcb_dpms_set_timeouts(c, dpmsBefore_->standby, dpmsBefore_->suspend, dpmsBefore_->off);
    // The settings must reach the server before the program ends.
    const XReply<xcb_get_input_focus_reply_t> sync =
        xreply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }

  bool taken() const override { return taken_; }

  void onEvent(std::function<void(ServerSaverEvent)> handler) override { handler_ = std::move(handler); }

  bool on() override {
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_screensaver_query_info_reply_t> info =
        xreply(xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, client_->root()), nullptr));
    client_->flush();
    return info && info->state == XCB_SCREENSAVER_STATE_ON;
  }

  bool hasDpms() override { return dpms_; }

  bool powerOff() override {
    if (!dpms_) return false;
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_dpms_info_reply_t> info = xreply(xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr));
    if (!info || !info->state) return false;
    const xcb_void_cookie_t off = xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF);
    if (const XReply<xcb_generic_error_t> refused = xreply(xcb_request_check(c, off))) return false;
    poweredOff_ = true;
    client_->flush();
    return true;
  }

  void powerOn() override {
    if (!poweredOff_) return;
    poweredOff_ = false;
    xcb_dpms_force_level(client_->connection(), XCB_DPMS_DPMS_MODE_ON);
    client_->flush();
  }

 private:
  bool findDpms() {
    xcb_connection_t* c = client_->connection();
    const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, &xcb_dpms_id);
    if (!present || !present->present) return false;
    const XReply<xcb_dpms_capable_reply_t> capable =
        xreply(xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr));
    return capable && capable->capable;
  }

  std::optional<SaverSettings> saverSettings() {
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_get_screen_saver_reply_t> now =
        xreply(xcb_get_screen_saver_reply(c, xcb_get_screen_saver(c), nullptr));
    client_->flush();
    if (!now) return std::nullopt;
    return SaverSettings{static_cast<int16_t>(now->timeout), static_cast<int16_t>(now->interval), now->prefer_blanking,
                         now->allow_exposures};
  }

  std::optional<DpmsTimeouts> dpmsTimeouts() {
    if (!dpms_) return std::nullopt;
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_dpms_get_timeouts_reply_t> now =
        xreply(xcb_dpms_get_timeouts_reply(c, xcb_dpms_get_timeouts(c), nullptr));
    if (!now) return std::nullopt;
    return DpmsTimeouts{now->standby_timeout, now->suspend_timeout, now->off_timeout};
  }

  // Input turning the saver off is the watcher's own business: it waits
  // for input itself.
  void handle(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != notify_ || !taken_ || !handler_) return;
    const auto& notice = reinterpret_cast<const xcb_screensaver_notify_event_t&>(event);
    if (notice.state == XCB_SCREENSAVER_STATE_ON)
      handler_(notice.forced ? ServerSaverEvent::Activated : ServerSaverEvent::TimedOut);
    else if (notice.state == XCB_SCREENSAVER_STATE_OFF && notice.forced)
      handler_(ServerSaverEvent::Reset);
  }

  std::unique_ptr<XcbClient> client_;
  uint8_t notify_;
  bool dpms_;
  bool taken_ = false;
  bool poweredOff_ = false;
  int16_t timeout_ = 0;
  SaverSettings before_;
  std::optional<DpmsTimeouts> dpmsBefore_;
  std::function<void(ServerSaverEvent)> handler_;
};

}  // namespace

std::unique_ptr<ServerSaver> makeX11ServerSaver(QString* error) {
  uint8_t firstEvent = 0;
  std::unique_ptr<XcbClient> client =
      XcbClient::withExtension(&xcb_screensaver_id, QStringLiteral("MIT-SCREEN-SAVER"), &firstEvent, error);
  if (!client) return nullptr;
  return std::make_unique<X11ServerSaver>(std::move(client), firstEvent);
}

}  // namespace platform
