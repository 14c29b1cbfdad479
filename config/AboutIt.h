// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box: the product's name and version, its maker with a credit
// line and contact lines, and a ticker strip whose line of text crosses the
// frame from right to left in a new colour on every pass. OK or Esc closes it.
#include <QString>

#include "platform/window/Form.h"

namespace glim {

class AboutIt : public platform::Form {
 public:
  AboutIt();

  void formLoad() override;

  void command1Click();
  void timer1Timer();

  // The ticker's colour for a pass: palette entry 1 to 15, never the strip's
  // own light grey (7), which becomes blue (1).
  static int TickerColour();

 protected:
  void connectControls() override;
};

}  // namespace glim
