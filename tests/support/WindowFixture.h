// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with a fresh drive, the scripted services, the shared state at its
// start values and the run-time and message windows registered.
#include <gtest/gtest.h>

#include "main/Shared.h"
#include "messages/Windows.h"
#include "platform/FakeServices.h"
#include "saver/Windows.h"
#include "tests/support/DriveFixture.h"

namespace fixture {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : fakes(platform::installFakes()) { glim::resetShared(); }

  // The settings of a run, as loaded: DataDir on the drive.
  void UseDrive() { glim::run.DataDir = QStringLiteral("C:\\GLIMMER"); }

  platform::Form& Window(const char* name) { return platform::form(QString::fromLatin1(name)); }

  Drive drive;
  platform::Fakes& fakes;
  glim::SaverWindows windows;
  glim::MessageWindows messageWindows;
};

}  // namespace fixture
