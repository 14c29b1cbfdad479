// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owner's message reader: pages through the Messages table one message at
// a time with a data-bound navigation bar, edits and deletes the message on
// display, and on closing counts the messages as seen, so that the interrupt
// menu can tell how many are new. Closing it gives the screen back to the
// running saver.
#include "platform/window/DataControl.h"
#include "platform/window/Form.h"

namespace glim {

class Reader : public platform::Form {
 public:
  Reader();

  void formLoad() override;
  void formActivate() override;
  void formUnload() override;
  void btnCancelClick();
  void deleterClick();

  platform::DataControl& Data1();

 protected:
  void connectControls() override;

 private:
  void WritePendingEdit();
  void CountSeenMessages();
};

}  // namespace glim
