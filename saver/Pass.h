// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog. From the configuration dialog it sets or changes the
// owner's password (verify the current one, take the new one, confirm it);
// from the interrupt menu it guards reading the messages and quitting the
// saver. PassMode, set by the caller, says which.
#include <QString>
#include <chrono>

#include "main/PasswordTries.h"

#include "platform/window/Form.h"

namespace store {
class Database;
}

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
  // The wait after a wrong password: counts down, then takes entries again.
  void timer1Timer();

 protected:
  void connectControls() override;

 private:
  // Reads the stored password into the setting; false when the data file
  // cannot be read, and then no entry is granted.
  bool ReadStoredPassword();
  // Reads the wrong tries counted so far, with the password.
  void ReadTries(store::Database& db);
  // Stores NewPassword hashed; false when it could not be stored.
  bool StoreNewPassword();
  void VerifyCurrent(const QString& entry);
  void TakeNewPassword(const QString& entry);
  void ConfirmNewPassword(const QString& entry);
  void UnlockReader(const QString& entry);
  void UnlockQuit(const QString& entry);
  // Empties Text1 and puts the focus into it.
  void RetryEntry();
  // A wrong password: counted and stored before it is told, so that no
  // restart forgets it; then the wait it earns.
  void CountWrongTry();
  void ForgetWrongTries();
  // Takes no entry until the wait is over, saying how long is left.
  void StartWait();
  void EndWait();
  void ShowWaitLeft(std::chrono::milliseconds left);
  bool Waiting();
  // The dialog checks the entry against the stored password.
  bool ChecksPassword() const;

  bool PasswordRead = false;  // the stored password was read since the load
  QString NewPassword;
  // Kept in memory too, for when the data file cannot be written.
  PasswordTries Tries;
  QString PromptBeforeWait;
};

}  // namespace glim
