// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window in which a passer-by leaves a name and a message for the owner.
// OK stores them with the time of the click; OK and Cancel both give the
// screen back to the running saver.
#include "platform/window/Form.h"

namespace glim {

class Messager : public platform::Form {
 public:
  Messager();

  void formLoad() override;
  void formUnload() override;
  void command1Click();  // OK
  void command2Click();  // Cancel
  void label1Click();
  void label2Click();

 protected:
  void connectControls() override;

 private:
  void EmptyBoxes();
  // Appends the message to the Messages table; false when it could not be
  // stored, which the passer-by is told.
  bool StoreMessage(const QString& from, const QString& message);
};

}  // namespace glim
