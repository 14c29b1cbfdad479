// SPDX-License-Identifier: GPL-3.0-or-later
// The module's own name: the running program's file name, or, when it runs
// from outside the Windows directory, the name of its copy there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/system/Module.h"
#include "platform/system/ModuleDescription.h"
#include "tests/platform_core/TempDrive.h"

// The description this test program states, as a module does.
GLIM_MODULE_DESCRIPTION("SCRNSAVE:Module Name Test");

namespace {

QString ownFileName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

TEST(ModuleName, StartedFromElsewhereItIsTheCopyOnTheDriveThatStatesTheSameDescription) {
  int argc = 1;
  char name[] = "platform_core_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  testing_core::TempDrive drive;
  EXPECT_EQ(platform::moduleExeName(), ownFileName()) << "no copy on the drive yet";

  drive.write(QStringLiteral("WINDOWS/STARS.SCR"), QByteArray("SCRNSAVE:Starfield\0", 19), true);
  drive.write(QStringLiteral("WINDOWS/OTHER.SCR"), "no description at all", true);
  EXPECT_EQ(platform::moduleExeName(), ownFileName()) << "other modules are not copies of it";

  drive.write(QStringLiteral("WINDOWS/GLIMTEST.SCR"), QByteArray("\x7f" "ELF SCRNSAVE:Module Name Test\0", 30), true);
  EXPECT_EQ(platform::moduleExeName(), QStringLiteral("GLIMTEST"));
}

}  // namespace
