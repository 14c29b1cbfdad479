// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: leaves a message in Messager on the offscreen platform,
// types a name and a text, presses OK and kills itself at once, before any
// destructor or exit handler can close the data file.
//
//   leave-message-and-die <drive root>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cstdio>

#include "main/Shared.h"
#include "messages/Windows.h"
#include "platform/system/Drive.h"
#include "platform/FakeServices.h"
#include "saver/Windows.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: leave-message-and-die <drive root>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::Fakes& fakes = platform::installFakes();
  fakes.clock->time = QDateTime(QDate(2024, 7, 1), QTime(9, 5, 7));
  platform::setDriveRoot(QString::fromLocal8Bit(argv[1]));
  glim::run.DataDir = QStringLiteral("C:\\GLIMMER");

  glim::SaverWindows saverWindows;
  glim::MessageWindows messageWindows;
  glim::Messager& messager = messageWindows.messager;
  messager.show();
  QTest::keyClicks(messager.controlWidget(QStringLiteral("FromText")), QStringLiteral("Passer-by"));
  QTest::keyClicks(messager.controlWidget(QStringLiteral("MsgText")), QStringLiteral("Back at five"));
  QTest::mouseClick(messager.controlWidget(QStringLiteral("Command1")), Qt::LeftButton);
  if (messager.loaded()) {
    std::fprintf(stderr, "leave-message-and-die: OK did not close the window\n");
    return 1;
  }
  ::kill(::getpid(), SIGKILL);
  return 1;
}
