// SPDX-License-Identifier: GPL-3.0-or-later
// A message once OK'd is in the data file even when the process dies right
// after: the helper presses OK and kills itself before it can close anything.
#include <gtest/gtest.h>

#include <QProcess>

#include "tests/messages/StoredMessages.h"

namespace {

TEST(MessageKillTest, AMessageSurvivesTheProcessBeingKilledRightAfterOk) {
  fixture::Drive drive;
  QProcess helper;
  helper.setProcessChannelMode(QProcess::ForwardedChannels);
  helper.start(QStringLiteral(GLIM_KILL_HELPER), {drive.root()});
  ASSERT_TRUE(helper.waitForFinished(30000)) << "the helper did not end";
  ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the helper ended with code " << helper.exitCode();

  const fixture::Message left{QStringLiteral("Passer-by"), QStringLiteral("2024-07-01 09:05:07"),
                              QStringLiteral("Back at five")};
  EXPECT_EQ(fixture::StoredMessages(drive), QList<fixture::Message>{left});
}

}  // namespace
