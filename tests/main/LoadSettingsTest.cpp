// SPDX-License-Identifier: GPL-3.0-or-later
// How the Params row becomes the settings of a run.
#include "main/Startup.h"
#include "store/Error.h"
#include "tests/support/WindowFixture.h"

namespace {

using fixture::Params;
using glim::settings;

class LoadSettingsTest : public fixture::WindowTest {
 protected:
  void Load(const Params& row, const QString& commandLine = QStringLiteral("/s")) {
    drive.params(row);
    UseDrive();
    glim::run.CommandLine = commandLine;
    glim::LoadSettings();
  }
};

TEST_F(LoadSettingsTest, ComboSelectNullRandomOrEmptyIsRandom) {
  for (const QVariant& stored : {QVariant(), QVariant(QStringLiteral("(Random)")), QVariant(QString())}) {
    glim::resetShared();
    Load({.ComboSelect = stored});
    EXPECT_EQ(settings.ComboSelect, QStringLiteral("(Random)")) << stored.toString().toStdString();
  }
  Load({.ComboSelect = QStringLiteral("STARS.SCR")});
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("STARS.SCR"));
}

TEST_F(LoadSettingsTest, NamedSaverFromTheCommandLineWins) {
  settings.ComboSelect = QStringLiteral("OTHER.SCR");
  Load({.ComboSelect = QStringLiteral("STARS.SCR")}, QStringLiteral("/ZOTHER.SCR"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("OTHER.SCR"));
}

TEST_F(LoadSettingsTest, TextsAreTrimmedAndDependOnTheirSwitches) {
  const struct {
    int quipType;
    int personalMsg;
    const char* staticText;
    const char* messageText;
  } cases[] = {{2, -1, "", "  hello  there  "}, {0, 0, "a  quote", ""}, {1, 0, "a  quote", ""}, {0, -1, "a  quote", "hello  there"}};
  for (const auto& c : cases) {
    glim::resetShared();
    Load({.QuipType = c.quipType,
          .PersonalMsg = c.personalMsg,
          .StaticText = QStringLiteral("  a  quote "),
          .MessageText = QStringLiteral(" hello  there  "),
          .Position = 2,
          .Password = QStringLiteral("  pass word ")});
    EXPECT_EQ(settings.StaticText, QString::fromLatin1(c.staticText)) << c.quipType;
    EXPECT_EQ(settings.MessageText, c.personalMsg ? QStringLiteral("hello  there") : QString()) << c.quipType;
    EXPECT_EQ(settings.Password, QStringLiteral("pass word"));
    EXPECT_EQ(settings.Position, 2);
  }
}

TEST_F(LoadSettingsTest, NothingToShowMeansNoBanner) {
  Load({.QuipType = 2, .PersonalMsg = -1, .StaticText = QStringLiteral("quote"), .MessageText = QStringLiteral("   "), .Position = 1});
  EXPECT_EQ(settings.Position, 3);
  Load({.QuipType = 0, .PersonalMsg = 0, .StaticText = QVariant(), .MessageText = QStringLiteral("msg"), .Position = 1});
  EXPECT_EQ(settings.Position, 3);
}

TEST_F(LoadSettingsTest, RandomQuotesKeepTheBannerWithoutAFixedQuote) {
  Load({.QuipType = 1, .PersonalMsg = 0, .StaticText = QString(), .MessageText = QString(), .Position = 2});
  EXPECT_EQ(settings.Position, 2);
}

TEST_F(LoadSettingsTest, NullIntegersReadAsZeroAndNullTextsAsEmpty) {
  Load({.UsePassword = QVariant(), .TakeMessages = QVariant(), .QuipType = QVariant(), .PersonalMsg = QVariant(),
        .StaticText = QStringLiteral("q"), .MessageText = QVariant(), .Position = QVariant(), .Password = QVariant()});
  EXPECT_EQ(settings.UsePassword, 0);
  EXPECT_EQ(settings.TakeMessages, 0);
  EXPECT_EQ(settings.QuipType, 0);
  EXPECT_EQ(settings.PersonalMsg, 0);
  EXPECT_EQ(settings.Position, 0);
  EXPECT_EQ(settings.StaticText, QStringLiteral("q"));
  EXPECT_TRUE(settings.MessageText.isEmpty());
  EXPECT_TRUE(settings.Password.isEmpty());
}

TEST_F(LoadSettingsTest, FlagsKeepTheirStoredValues) {
  Load({.UsePassword = -1, .TakeMessages = -1, .QuipType = 1, .PersonalMsg = -1, .MessageText = QStringLiteral("m")});
  EXPECT_EQ(settings.UsePassword, glim::True);
  EXPECT_EQ(settings.TakeMessages, glim::True);
  EXPECT_EQ(settings.QuipType, 1);
  EXPECT_EQ(settings.PersonalMsg, glim::True);
}

TEST_F(LoadSettingsTest, StoredMessagesCountAsSeen) {
  drive.messageCount(5);
  Load({});
  EXPECT_EQ(glim::run.SeenMessageCount, 5);
}

TEST_F(LoadSettingsTest, AnUnconvertibleIntegerIsADataFileError) {
  drive.params({.QuipType = 0, .StaticText = QStringLiteral("q"), .Position = 40000});
  UseDrive();
  EXPECT_THROW(glim::LoadSettings(), store::Error);
}

}  // namespace
