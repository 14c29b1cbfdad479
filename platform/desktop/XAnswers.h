// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Questions to the X server on the application's own connection, answered
// while the program goes on: each answer is taken from the event loop as it
// comes in. Waiting for one held up everything else on the thread (the
// strip's next frame) for as long as a busy server took to come to it.
#include <xcb/xcb.h>

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

class XAnswers : public QObject {
 public:
  XAnswers();
  ~XAnswers() override;
  XAnswers(const XAnswers&) = delete;
  XAnswers& operator=(const XAnswers&) = delete;

  // The handler receives the reply, or nullptr when the server answered with
  // an error (a window gone meanwhile); the reply is freed after it. It may
  // ask further questions.
  template <class Reply, class Cookie>
  void ask(xcb_connection_t* connection, Cookie cookie, std::function<void(const Reply*)> handler) {
    askFor(connection, cookie.sequence,
           [handler = std::move(handler)](const void* reply) { handler(static_cast<const Reply*>(reply)); });
  }
  // Runs once every question asked so far is answered, those asked by their
  // handlers included; at once when none is out.
  void whenAnswered(std::function<void()> done);
  bool waiting() const { return !out_.empty(); }

 private:
  struct Question {
    xcb_connection_t* connection;
    unsigned int sequence;
    std::function<void(const void*)> handler;
  };

  void askFor(xcb_connection_t* connection, unsigned int sequence, std::function<void(const void*)> handler);
  void collect();

  std::deque<Question> out_;
  std::vector<std::function<void()>> done_;
  QTimer collect_;
};

}  // namespace platform
