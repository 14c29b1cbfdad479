// SPDX-License-Identifier: GPL-3.0-or-later
// Which runs are guarded: only this program's own module, with the password
// option on and a password set.
#include <gtest/gtest.h>

#include "tests/support/DriveFixture.h"
#include "tests/support/FileLockedElsewhere.h"
#include "tools/idle/RunGuard.h"

namespace {

using idle::readRunGuard;

struct GuardCase {
  const char* name;
  const char* command;
  QVariant usePassword;
  QVariant password;
  bool guarded;
};

void PrintTo(const GuardCase& guard, std::ostream* out) { *out << guard.name; }

class RunGuard : public ::testing::TestWithParam<GuardCase> {
 protected:
  RunGuard() {
    drive.file(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"), "module");
    drive.file(QStringLiteral("C:\\WINDOWS\\STARS.SCR"), "another module");
  }
  fixture::Drive drive;
};

TEST_P(RunGuard, FollowsTheModuleAndItsPasswordSettings) {
  drive.params({.UsePassword = GetParam().usePassword, .Password = GetParam().password});
  const idle::GuardReading reading = readRunGuard(QString::fromLatin1(GetParam().command));
  EXPECT_EQ(reading.guarded, GetParam().guarded);
  // What the password is checked against when the run cannot.
  EXPECT_EQ(reading.password, GetParam().guarded ? std::optional(GetParam().password.toString()) : std::nullopt);
  EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
}

const QString kSecret = QStringLiteral("secret");

INSTANTIATE_TEST_SUITE_P(
    Cases, RunGuard,
    ::testing::Values(
        GuardCase{"own_module_with_password", "C:\\WINDOWS\\GLIMRBY.SCR /s", -1, kSecret, true},
        GuardCase{"own_module_in_other_letter_case", "c:\\windows\\glimrby.scr /s", -1, kSecret, true},
        GuardCase{"own_module_by_a_relative_path", "GLIMRBY.SCR /s", -1, kSecret, true},
        GuardCase{"option_off", "C:\\WINDOWS\\GLIMRBY.SCR /s", 0, kSecret, false},
        GuardCase{"no_password", "C:\\WINDOWS\\GLIMRBY.SCR /s", -1, QString(), false},
        GuardCase{"blank_password", "C:\\WINDOWS\\GLIMRBY.SCR /s", -1, QStringLiteral("   "), false},
        GuardCase{"null_password", "C:\\WINDOWS\\GLIMRBY.SCR /s", -1, QVariant(), false},
        GuardCase{"another_module", "C:\\WINDOWS\\STARS.SCR /s", -1, kSecret, false},
        GuardCase{"a_missing_module", "C:\\WINDOWS\\NOSUCH.SCR /s", -1, kSecret, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunGuardFailure, UnreadableSettingsGuardNothingAndSaySo) {
  fixture::Drive drive;
  drive.file(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"), "module").withoutDatabase();
  const idle::GuardReading reading = readRunGuard(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR /s"));
  EXPECT_FALSE(reading.guarded);
  EXPECT_FALSE(reading.password.has_value());
  EXPECT_TRUE(reading.problem.contains(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"))) << reading.problem.toStdString();
}

// Another process holds the file's lock past the wait: the settings may
// guard the run, so it is taken as guarded, its password not known.
TEST(RunGuardFailure, SettingsLockedByAnotherProcessTakeTheRunAsGuarded) {
  fixture::Drive drive;
  drive.file(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"), "module").params({.UsePassword = 0});
  fixture::FileLockedElsewhere lock(drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")));
  ASSERT_TRUE(lock.held());
  const idle::GuardReading reading =
      readRunGuard(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR /s"), std::chrono::milliseconds(100));
  EXPECT_TRUE(reading.guarded);
  EXPECT_FALSE(reading.password.has_value());
  EXPECT_TRUE(reading.problem.contains(QStringLiteral("taken as guarded"))) << reading.problem.toStdString();
}

}  // namespace
