// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's own saver and DPMS as a test scripts them: its events sent
// by hand, its settings and the display's power recorded.
#include <QStringList>

#include "platform/desktop/ServerSaver.h"

namespace platform {

class FakeServerSaver : public ServerSaver {
 public:
  bool take(int timeoutSeconds) override;
  void setTimeout(int timeoutSeconds) override;
  void giveBack() override;
  bool taken() const override { return taken_; }
  void onEvent(std::function<void(ServerSaverEvent)> handler) override { handler_ = std::move(handler); }
  bool on() override { return saverOn; }
  bool hasDpms() override { return dpms; }
  bool powerOff() override;
  void powerOn() override;

  // The server tells of an event, as it would while taken.
  void send(ServerSaverEvent event);

  int serverTimeout = 600;  // seconds, as the server holds it
  bool saverOn = false;
  bool dpms = true;
  bool dpmsEnabled = true;  // false: a program switched DPMS off
  bool poweredOff = false;
  QStringList calls;  // take, giveBack, powerOff, powerOn, in order

 private:
  bool taken_ = false;
  int before_ = 0;
  std::function<void(ServerSaverEvent)> handler_;
};

}  // namespace platform
