// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/sync.h>

#include <cstring>

#include "platform/desktop/IdleSource.h"
#include "platform/desktop/XcbClient.h"

namespace platform {

namespace {

qint64 toMs(xcb_sync_int64_t value) { return (static_cast<qint64>(value.hi) << 32) | value.lo; }

xcb_sync_int64_t fromMs(qint64 ms) {
  return {static_cast<int32_t>(ms >> 32), static_cast<uint32_t>(ms & 0xffffffff)};
}

// The system counter named IDLETIME. The reply's list is walked by hand:
// each entry is a counter, its resolution, the name's length and the name,
// padded to four bytes, which xcb's own iterator does not step over right.
xcb_sync_counter_t findIdleCounter(xcb_connection_t* connection) {
  const XReply<xcb_sync_list_system_counters_reply_t> list = xreply(
      xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr));
  if (!list) return XCB_NONE;
  const auto* entry = reinterpret_cast<const uint8_t*>(list.get() + 1);
  const auto* end = entry + 4 * static_cast<std::size_t>(list->length);
  constexpr std::size_t kHead = 14;  // counter 4, resolution 8, name length 2
  for (uint32_t i = 0; i < list->counters_len && entry + kHead <= end; ++i) {
    uint32_t counter = 0;
    uint16_t nameLength = 0;
    std::memcpy(&counter, entry, sizeof counter);
    std::memcpy(&nameLength, entry + 12, sizeof nameLength);
    if (entry + kHead + nameLength > end) break;
    if (nameLength == 8 && std::memcmp(entry + kHead, "IDLETIME", 8) == 0) return counter;
    entry += (kHead + nameLength + 3) & ~std::size_t(3);
  }
  return XCB_NONE;
}

// One alarm per wait, made afresh for each: a comparison alarm with delta 0
// fires once and then rests.
class X11IdleSource : public IdleSource {
 public:
  X11IdleSource(std::unique_ptr<XcbClient> client, xcb_sync_counter_t counter, uint8_t firstEvent)
      : client_(std::move(client)), counter_(counter), alarmNotify_(firstEvent + XCB_SYNC_ALARM_NOTIFY) {
    client_->onEvent([this](const xcb_generic_event_t& event) { handle(event); });
  }

  qint64 idleMs() override {
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_sync_query_counter_reply_t> reply = xreply(
        xcb_sync_query_counter_reply(c, xcb_sync_query_counter(c, counter_), nullptr));
    client_->flush();
    return reply ? toMs(reply->counter_value) : 0;
  }

  void waitForIdle(qint64 ms, std::function<void()> onIdle) override {
    idle_.set(*this, XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON, ms, std::move(onIdle));
  }

  // The counter falling below its value now is input.
  void waitForInput(std::function<void()> onInput) override {
    input_.set(*this, XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON, qMax<qint64>(idleMs() - 1, 0), std::move(onInput));
  }

  void cancel() override {
    idle_.clear(*this);
    input_.clear(*this);
  }

  void resetIdle() override {
    xcb_force_screen_saver(client_->connection(), XCB_SCREEN_SAVER_RESET);
    client_->flush();
  }

 private:
  struct Wait {
    xcb_sync_alarm_t alarm = XCB_NONE;
    std::function<void()> handler;

    void set(X11IdleSource& source, uint32_t test, qint64 value, std::function<void()> onFire) {
      clear(source);
      xcb_connection_t* c = source.client_->connection();
      alarm = xcb_generate_id(c);
      handler = std::move(onFire);
      xcb_sync_create_alarm_value_list_t values{};
      values.counter = source.counter_;
      values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
      values.value = fromMs(value);
      values.testType = test;
      values.delta = fromMs(0);
      values.events = 1;
      xcb_sync_create_alarm_aux(c, alarm,
                                XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                                    XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS,
                                &values);
      source.client_->flush();
    }

    void clear(X11IdleSource& source) {
      if (alarm != XCB_NONE) {
        xcb_sync_destroy_alarm(source.client_->connection(), alarm);
        source.client_->flush();
      }
      alarm = XCB_NONE;
      handler = nullptr;
    }

    // A notice of a destroyed alarm, or of one replaced since, is stale.
    void fired(X11IdleSource& source, const xcb_sync_alarm_notify_event_t& notice) {
      if (notice.alarm != alarm || alarm == XCB_NONE || notice.state == XCB_SYNC_ALARMSTATE_DESTROYED) return;
      const std::function<void()> notify = std::move(handler);
      clear(source);
      if (notify) notify();
    }
  };

  void handle(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != alarmNotify_) return;
    const auto& notice = reinterpret_cast<const xcb_sync_alarm_notify_event_t&>(event);
    idle_.fired(*this, notice);
    input_.fired(*this, notice);
  }

  std::unique_ptr<XcbClient> client_;
  xcb_sync_counter_t counter_;
  uint8_t alarmNotify_;
  Wait idle_;
  Wait input_;
};

}  // namespace

std::unique_ptr<IdleSource> makeX11IdleSource(QString* error) {
  uint8_t firstEvent = 0;
  std::unique_ptr<XcbClient> client =
      XcbClient::withExtension(&xcb_sync_id, QStringLiteral("SYNC"), &firstEvent, error);
  if (!client) return nullptr;
  xcb_connection_t* c = client->connection();
  const XReply<xcb_sync_initialize_reply_t> version = xreply(
      xcb_sync_initialize_reply(c, xcb_sync_initialize(c, 3, 1), nullptr));
  const xcb_sync_counter_t counter = version ? findIdleCounter(c) : XCB_NONE;
  if (counter == XCB_NONE) {
    if (error) *error = QStringLiteral("the X server has no idle-time counter (IDLETIME of the SYNC extension)");
    return nullptr;
  }
  return std::make_unique<X11IdleSource>(std::move(client), counter, firstEvent);
}

}  // namespace platform
