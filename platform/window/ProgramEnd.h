// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// End: the immediate stop of the whole program.
#include <memory>

namespace platform {

// The exit status of a program ended after a fatal error it has shown.
inline constexpr int kExitAfterError = 1;

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  // End: releases the input lock, closes every window at once, without unload
  // handlers, and ends the process when the current handler returns, with
  // exit status 0. Under test it is recorded.
  virtual void end() = 0;
  // End after a fatal error the user has been told of: the same, with exit
  // status 1, so that whoever started the program can tell.
  virtual void endAfterError() = 0;
  virtual bool ended() const = 0;
  // The exit status the process ends with: 0 until an End after an error.
  virtual int exitStatus() const = 0;
};

// The desktop's: closes every registered window and leaves the event loop.
std::unique_ptr<ProgramEnd> makeEventLoopEnd();

}  // namespace platform
