// SPDX-License-Identifier: GPL-3.0-or-later
// The help file the installation ships: readable, with the topics the
// windows' F1 and the configuration dialog open, and no link that leads
// nowhere.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/help/HelpFile.h"

namespace {

TEST(ShippedHelpFile, HoldsTheWindowsTopicsAndEveryLinkLeadsToATopic) {
  const platform::HelpFile file = platform::readHelpFile(QStringLiteral(GLIM_BIN_DIR "/GLIMRBY.HLP"));
  EXPECT_EQ(file.title, QStringLiteral("Glimmerby Help"));
  const std::pair<int, const char*> windows[] = {
      {1, "The configuration dialog"}, {2, "The password dialog"}, {3, "The quote and personal-message editor"}};
  for (const auto& [context, title] : windows) {
    ASSERT_NE(file.topic(context), nullptr) << context;
    EXPECT_EQ(file.topic(context)->title, QString::fromLatin1(title));
  }
  const QRegularExpression link(QStringLiteral(R"(\]\((\w+):(\d+)\))"));
  for (const platform::HelpTopic& topic : file.topics) {
    EXPECT_FALSE(topic.keywords.isEmpty()) << topic.context;
    for (const QRegularExpressionMatch& match : link.globalMatch(topic.markdown)) {
      EXPECT_EQ(match.captured(1), QStringLiteral("topic")) << topic.context;
      EXPECT_NE(file.topic(match.captured(2).toInt()), nullptr) << topic.context << " links to " << match.captured(2).toStdString();
    }
  }
}

}  // namespace
