// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An X server of the end-to-end runs (Xvfb, or Xephyr inside it): it takes
// the first display number that nobody holds and is stopped when the object
// goes.
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace e2e {

class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  // Starts program with ":N" and then arguments, trying display numbers from
  // firstDisplay on; false with a reason in error() when none came up.
  bool start(const QString& program, const QStringList& arguments, int firstDisplay);
  // ":N" once started.
  QString display() const;
  QString error() const { return error_; }

 private:
  bool tryDisplay(const QString& program, const QStringList& arguments, int number);
  void stop();

  pid_t pid_ = -1;
  int number_ = -1;
  QString error_;
};

// The test's own Xvfb at 96 dpi, without a pointer sprite (it would stand in
// the screenshots), with its framebuffer in a file of its own.
class XvfbServer {
 public:
  // false with a reason in error() when it did not come up.
  bool start(int width, int height);
  QString display() const { return server_.display(); }
  QString error() const { return error_; }
  // The XWD file that holds the screen as the server draws it.
  QString framebuffer() const;

 private:
  QTemporaryDir framebufferDir_;
  XServer server_;
  QString error_;
};

}  // namespace e2e
