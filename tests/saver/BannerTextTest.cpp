// SPDX-License-Identifier: GPL-3.0-or-later
// Which text each pass of the strip carries.
#include "tests/support/WindowFixture.h"

namespace {

using glim::settings;

struct TextCase {
  const char* name;
  qint16 quipType;
  const char* staticText;
  const char* messageText;  // empty: the personal message is off
  const char* pass1;        // "=" : unchanged
  const char* pass0;
};

const TextCase kCases[] = {
    {"SingleOnly", 0, "quote", "", "quote", "quote"},
    {"RandomOnly", 1, "", "", "drawn", "drawn"},
    {"UnsetOnly", 0, "", "", "=", ""},
    {"OtherValueOnly", 5, "", "", "=", "="},
    {"SingleAndMessage", 0, "quote", "message", "quote", "message"},
    {"RandomAndMessage", 1, "", "message", "drawn", "message"},
    {"NoneAndMessage", 2, "", "message", "message", "message"},
    {"UnsetAndMessage", 0, "", "message", "message", "message"},
};

class BannerTextTest : public fixture::WindowTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  BannerTextTest() {
    UseDrive();
    drive.sayings({QStringLiteral("drawn")});
    windows.banner.load();
  }
  // Seeds the strip with a known text, then applies the case's settings and
  // chooses the text of one pass; "=" when the text stayed.
  QString TextFor(qint16 pass) {
    settings.QuipType = 0;
    settings.StaticText = QStringLiteral("seed");
    settings.PersonalMsg = glim::False;
    EXPECT_TRUE(windows.banner.ChooseBannerText(1));
    const TextCase& c = GetParam();
    settings.QuipType = c.quipType;
    settings.StaticText = QString::fromLatin1(c.staticText);
    settings.MessageText = QString::fromLatin1(c.messageText);
    settings.PersonalMsg = settings.MessageText.isEmpty() ? glim::False : glim::True;
    EXPECT_TRUE(windows.banner.ChooseBannerText(pass));
    const QString text = windows.banner.bannerText();
    return text == QLatin1String("seed") ? QStringLiteral("=") : text;
  }
};

TEST_P(BannerTextTest, PassesFollowTheTable) {
  EXPECT_EQ(TextFor(1), QString::fromLatin1(GetParam().pass1));
  EXPECT_EQ(TextFor(0), QString::fromLatin1(GetParam().pass0));
}

INSTANTIATE_TEST_SUITE_P(Sources, BannerTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BannerNothingTest : public fixture::WindowTest {};

TEST_F(BannerNothingTest, NoQuotesAndNoMessageHidesTheStripForGood) {
  settings.QuipType = 2;
  settings.PersonalMsg = glim::True;
  settings.MessageText.clear();
  windows.banner.load();
  windows.banner.show();
  windows.banner.timer(QStringLiteral("Timer1")).setInterval(50);
  windows.banner.timer(QStringLiteral("Timer1")).setEnabled(true);
  EXPECT_FALSE(windows.banner.ChooseBannerText(1));
  EXPECT_FALSE(windows.banner.window()->isVisible());
  EXPECT_FALSE(windows.banner.timer(QStringLiteral("Timer1")).running());
}

}  // namespace
