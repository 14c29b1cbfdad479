// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' main: Qt's offscreen platform unless another is asked for, one
// QApplication for every test, and the scripted services in force from the
// start, so that no test can wait on a real message box.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/FakeServices.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::installFakes();
  return RUN_ALL_TESTS();
}
