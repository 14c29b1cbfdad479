// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interrupt menu: resume, quit (behind the password when one is set),
// check messages (behind the password when the option is on) and leave a
// message, with the count of messages waiting and new. It resumes the saver
// by itself 64 seconds after it loaded.
#include "platform/window/Form.h"

namespace glim {

class Feature : public platform::Form {
 public:
  Feature();

  void formLoad() override;
  void formUnload() override;

  // "&Leave a Message", "&Check Messages", "&Quit Glimmerby",
  // "&Resume Glimmerby", and the time-out.
  void command1Click();
  void command2Click();
  void command3Click();
  void command4Click();
  void timer1Timer();

 protected:
  void connectControls() override;

 private:
  void ShowMessageCount();
};

}  // namespace glim
