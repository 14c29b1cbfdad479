#pragma once
// A private Xvfb server for the end-to-end runs: it takes the first display
// number that nobody holds, and is stopped when the object goes.
#include <sys/types.h>

#include <QString>

namespace e2e {

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts Xvfb at the given screen size; false with a reason in error() when
  // no display number could be brought up.
  bool start(int width, int height);
  // ":N" once started.
  QString display() const;
  QString error() const { return error_; }

 private:
  bool tryDisplay(int number, int width, int height);
  void stop();

  pid_t pid_ = -1;
  int number_ = -1;
  QString error_;
};

}  // namespace e2e
