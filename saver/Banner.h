// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banner: its load starts the timed start-up sequence (blank screen, the
// other saver underneath, the strip raised and the input armed), then a
// full-width strip scrolls one text per pass across the screen.
#include <QString>

#include "platform/window/Form.h"

namespace glim {

class Banner : public platform::Form {
 public:
  Banner();

  void formLoad() override;
  void keyDown(QKeyEvent* event) override;
  void mouseDown(int x, int y) override;

  // Timer handlers: the start-up sequence (one step a second) and the
  // scrolling step (every 50 ms).
  void timer2Timer();
  void timer1Timer();

  void RunSequencer();
  void LayoutBanner();
  void PlaceStrip();
  void ShowBlankScreen();
  void RaiseBanner();
  // Sets BannerText for the pass (1 or 0); false when there is nothing to
  // show and the strip has been hidden.
  bool ChooseBannerText(qint16 pass);
  void DrawRandomQuote();
  void DrawRandomSaver();

  const QString& bannerText() const { return BannerText; }
  qint16 passCount() const { return PassCount; }

 protected:
  void connectControls() override;

 private:
  void StartSaver();
  void StartPass();
  bool TextHasLeft();
  void desktopChange();
  void ReportQuoteError();
  void AfterWait(qint16 next);

  QString BannerText;
  qint16 PassCount = 0;
  qint16 WaitTicks = 0;
  // The pixel columns of Picture1 up to the last one the text is drawn in.
  int DrawnWidth = 0;
  bool QuoteErrorReported = false;
};

}  // namespace glim
