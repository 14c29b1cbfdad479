// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/XAnswers.h"

#include <xcb/xcbext.h>

#include <cstdlib>
#include <utility>

#include "platform/desktop/X11Connection.h"

namespace platform {

namespace {

// How often the answers are looked for while questions are out; an idle
// server has answered by the first look.
constexpr int kCollectMs = 5;

}  // namespace

XAnswers::XAnswers() {
  collect_.setInterval(kCollectMs);
  QObject::connect(&collect_, &QTimer::timeout, this, [this] { collect(); });
}

// Answers still out are dropped, while the connection is still there.
XAnswers::~XAnswers() {
  for (const Question& question : out_) {
    if (question.connection == x11Connection()) xcb_discard_reply(question.connection, question.sequence);
  }
}

void XAnswers::askFor(xcb_connection_t* connection, unsigned int sequence, std::function<void(const void*)> handler) {
  out_.push_back({connection, sequence, std::move(handler)});
  xcb_flush(connection);
  if (!collect_.isActive()) collect_.start();
}

void XAnswers::whenAnswered(std::function<void()> done) {
  if (!waiting()) return done();
  done_.push_back(std::move(done));
}

// The server answers in the order it was asked: the first answer not in
// yet is the last look's end.
void XAnswers::collect() {
  while (!out_.empty()) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(out_.front().connection, out_.front().sequence, &reply, &error)) return;
    std::free(error);
    const std::function<void(const void*)> handler = std::move(out_.front().handler);
    out_.pop_front();
    handler(reply);
    std::free(reply);
  }
  collect_.stop();
  for (const std::function<void()>& done : std::exchange(done_, {})) done();
}

}  // namespace platform
