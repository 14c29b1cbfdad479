// SPDX-License-Identifier: GPL-3.0-or-later
// The help file the installation ships: readable, with the topics the
// windows' F1 and the configuration dialog open, every topic in the
// contents, and no link that leads nowhere.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "platform/help/HelpFile.h"

namespace {

TEST(ShippedHelpFile, HoldsTheWindowsTopicsInItsContentsAndEveryLinkLeadsToATopic) {
  const platform::HelpFile file = platform::readHelpFile(QStringLiteral(GLIM_BIN_DIR "/GLIMRBY.HLP"));
  EXPECT_EQ(file.title, QStringLiteral("Glimmerby Help"));
  const std::pair<int, const char*> windows[] = {
      {1, "The configuration dialog"}, {2, "The password dialog"}, {3, "The quote and personal-message editor"},
      {13, "The Screen Saver window"}};
  for (const auto& [context, title] : windows) {
    ASSERT_NE(file.topic(context), nullptr) << context;
    EXPECT_EQ(file.topic(context)->title, QString::fromLatin1(title));
  }
  const QRegularExpression link(QStringLiteral(R"(\]\((\w+):(\d+)\))"));
  QSet<int> listed;
  for (const QRegularExpressionMatch& match : link.globalMatch(file.topics.front().markdown))
    listed << match.captured(2).toInt();
  for (const platform::HelpTopic& topic : file.topics) {
    EXPECT_FALSE(topic.keywords.isEmpty()) << topic.context;
    if (&topic != &file.topics.front()) {
      EXPECT_TRUE(listed.contains(topic.context)) << topic.context << " is not in the contents";
    }
    for (const QRegularExpressionMatch& match : link.globalMatch(topic.markdown)) {
      EXPECT_EQ(match.captured(1), QStringLiteral("topic")) << topic.context;
      EXPECT_NE(file.topic(match.captured(2).toInt()), nullptr) << topic.context << " links to " << match.captured(2).toStdString();
    }
  }
}

}  // namespace
