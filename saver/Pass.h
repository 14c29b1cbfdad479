#pragma once
// The password dialog. From the configuration dialog it sets or changes the
// owner's password (verify the current one, take the new one, confirm it);
// from the interrupt menu it guards reading the messages and quitting the
// saver. PassMode, set by the caller, says which.
#include <QString>

#include "platform/window/Form.h"

namespace glim {

class Pass : public platform::Form {
 public:
  Pass();

  void formLoad() override;
  void formUnload() override;
  void formActivate() override;

  // "&OK" and "&Cancel".
  void command1Click();
  void command2Click();

 protected:
  void connectControls() override;

 private:
  // Reads the stored password into the setting; false when the data file
  // cannot be read, and then no entry is granted.
  bool ReadStoredPassword();
  // Stores NewPassword hashed; false when it could not be stored.
  bool StoreNewPassword();
  void VerifyCurrent(const QString& entry);
  void TakeNewPassword(const QString& entry);
  void ConfirmNewPassword(const QString& entry);
  void UnlockReader(const QString& entry);
  void UnlockQuit(const QString& entry);
  // Empties Text1 and puts the focus into it.
  void RetryEntry();

  bool PasswordRead = false;  // the stored password was read since the load
  QString NewPassword;
};

}  // namespace glim
