// SPDX-License-Identifier: GPL-3.0-or-later
// The inhibitor bookkeeping: cookies, who may end an inhibition, a caller
// leaving the bus.
#include <gtest/gtest.h>

#include <QSet>

#include "tools/idle/Inhibitors.h"

namespace {

using idle::Inhibitors;
using Removal = idle::Inhibitors::Removal;

const QString kBrowser = QStringLiteral(":1.10");
const QString kPlayer = QStringLiteral(":1.11");

TEST(Inhibitors, CookiesAreNeverZeroNorGivenTwiceWhileHeld) {
  Inhibitors inhibitors;
  QSet<quint32> cookies;
  for (int i = 0; i < 5; ++i) cookies.insert(inhibitors.add(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video")));
  EXPECT_EQ(cookies.size(), 5);
  EXPECT_FALSE(cookies.contains(0));
  EXPECT_EQ(inhibitors.all().size(), 5u);
}

TEST(Inhibitors, AreDescribedByApplicationAndReasonAProgramWithoutANameToo) {
  const struct {
    const char* application;
    const char* reason;
    const char* described;
  } cases[] = {{"Firefox", "video", "Firefox: video"},
               {"", "video", "an unnamed program: video"},
               {"Firefox", "", "Firefox"},
               {"", "", "an unnamed program"}};
  for (const auto& inhibitor : cases) {
    const idle::Inhibition held{1, kBrowser, QString::fromLatin1(inhibitor.application),
                                QString::fromLatin1(inhibitor.reason)};
    EXPECT_EQ(held.describe(), QString::fromLatin1(inhibitor.described));
  }
}

TEST(Inhibitors, OnlyTheCallerEndsItsInhibition) {
  Inhibitors inhibitors;
  const quint32 cookie = inhibitors.add(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video"));
  EXPECT_EQ(inhibitors.remove(kPlayer, cookie), Removal::NotTheCallers);
  EXPECT_TRUE(inhibitors.active());
  EXPECT_EQ(inhibitors.remove(kBrowser, cookie + 1), Removal::Unknown);
  EXPECT_EQ(inhibitors.remove(kBrowser, cookie), Removal::Removed);
  EXPECT_FALSE(inhibitors.active());
  EXPECT_EQ(inhibitors.remove(kBrowser, cookie), Removal::Unknown);
}

TEST(Inhibitors, ACallerLeavingTheBusEndsAllItsInhibitionsAndNoOthers) {
  Inhibitors inhibitors;
  inhibitors.add(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video"));
  inhibitors.add(kBrowser, QStringLiteral("Firefox"), QStringLiteral("audio"));
  const quint32 player = inhibitors.add(kPlayer, QStringLiteral("mpv"), QStringLiteral("playing"));

  EXPECT_EQ(inhibitors.callerLeft(kBrowser), 2);
  EXPECT_FALSE(inhibitors.holds(kBrowser));
  ASSERT_EQ(inhibitors.all().size(), 1u);
  EXPECT_EQ(inhibitors.all().front().cookie, player);
  EXPECT_EQ(inhibitors.callerLeft(kBrowser), 0);
  EXPECT_EQ(inhibitors.callerLeft(kPlayer), 1);
  EXPECT_FALSE(inhibitors.active());
}

}  // namespace
