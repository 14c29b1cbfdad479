// SPDX-License-Identifier: GPL-3.0-or-later
// Two configuration dialogs on one drive: OK or Exit in one writes only what
// was changed in it since it read the row, so that it puts back nothing that
// the other stored meanwhile; a setting both changed is asked about. The other
// dialog is a second writer of the same data file.
#include <string_view>

#include "main/Password.h"
#include "main/Shared.h"
#include "store/Sql.h"
#include "tests/config/ConfigFixture.h"

namespace {

using glim::settings;

class StaleDialogTest : public fixture::ConfigTest {
 protected:
  StaleDialogTest() {
    drive.params({.QuipType = 0, .StaticText = QStringLiteral("Old quote"), .MessageText = QStringLiteral("Old note"),
                  .Position = 0, .Password = glim::HashPassword(QStringLiteral("old"))});
  }

  // What the other dialog's OK stores.
  void OtherStores(const char* field, const QVariant& value) {
    store::Database db = drive.db();
    store::sql::execute(db.sqlite(), QStringLiteral("UPDATE Params SET \"%1\" = ?1").arg(QLatin1String(field)),
                        {value});
  }
  void Close(std::string_view action) {
    if (action == "OK") config.btnOKClick();
    if (action == "Exit") config.exitClick();
  }
  // The question about settings both dialogs changed, if one was asked.
  QStringList Questions() {
    QStringList asked;
    for (const auto& shown : Shown()) {
      if (shown.text.contains(QStringLiteral("another Glimmerby window"))) asked << shown.text;
    }
    return asked;
  }
};

TEST_F(StaleDialogTest, AnUntouchedDialogPutsBackNeitherThePasswordNorTheTexts) {
  for (const char* action : {"OK", "Exit"}) {
    const QString hash = glim::HashPassword(QStringLiteral("new"));
    config.load();
    OtherStores("Password", hash);
    OtherStores("StaticText", QStringLiteral("New quote"));
    OtherStores("MessageText", QStringLiteral("New note"));
    OtherStores("Position", 2);
    Close(action);
    EXPECT_TRUE(fakes.programEnd->ended()) << action;
    EXPECT_EQ(Stored("Password"), hash) << action;
    EXPECT_EQ(Stored("StaticText"), QStringLiteral("New quote")) << action;
    EXPECT_EQ(Stored("MessageText"), QStringLiteral("New note")) << action;
    EXPECT_EQ(Stored("Position").toInt(), 2) << action;
    EXPECT_TRUE(Questions().isEmpty()) << action;
    config.destroyWithoutUnload();
  }
}

// Each dialog's changes stand beside the other's; the password this dialog's
// own password dialog stored is no conflict.
TEST_F(StaleDialogTest, WhatEachChangedIsKeptSideBySide) {
  config.load();
  OtherStores("StaticText", QStringLiteral("New quote"));
  OtherStores("UsePassword", -1);
  Set("Position(3)", -1);
  config.setCaption(QStringLiteral("Text2"), QStringLiteral("Typed note"));
  const QString mine = glim::HashPassword(QStringLiteral("mine"));
  OtherStores("Password", mine);
  settings.Password = mine;
  config.exitClick();
  EXPECT_EQ(Stored("StaticText"), QStringLiteral("New quote"));
  EXPECT_EQ(Stored("UsePassword").toInt(), -1);
  EXPECT_EQ(Stored("Position").toInt(), 3);
  EXPECT_EQ(Stored("MessageText"), QStringLiteral("Typed note"));
  EXPECT_EQ(Stored("Password"), mine);
  EXPECT_TRUE(Questions().isEmpty());
}

// Yes writes this dialog's values over the other's; No keeps the other's for
// those settings and still writes this dialog's other changes. The same value
// stored by both asks nothing.
TEST_F(StaleDialogTest, ASettingBothChangedIsAskedAbout) {
  for (int answer : {platform::IDYES, platform::IDNO}) {
    drive.params({.QuipType = 0, .StaticText = QStringLiteral("Old quote"), .MessageText = QStringLiteral("Old note"),
                  .Position = 0});
    platform::Fakes& f = platform::installFakes();
    config.load();
    OtherStores("StaticText", QStringLiteral("Their quote"));
    OtherStores("Position", 1);
    OtherStores("MessageText", QStringLiteral("Same note"));
    config.setCaption(QStringLiteral("Text1"), QStringLiteral("My quote"));
    Set("Position(2)", -1);
    config.setCaption(QStringLiteral("Text2"), QStringLiteral("Same note"));
    Set("TakeMessage", -1);
    f.messageBoxes->answers = {answer};
    config.exitClick();
    const bool ours = answer == platform::IDYES;
    const QStringList asked = Questions();
    ASSERT_EQ(asked.size(), 1) << answer;
    EXPECT_EQ(asked[0], QStringLiteral("Since this window was opened, another Glimmerby window\nhas changed:\n\n"
                                       "Banner Position, Quote to display\n\nReplace that with what you chose here?"));
    EXPECT_EQ(Stored("StaticText"), ours ? QStringLiteral("My quote") : QStringLiteral("Their quote")) << answer;
    EXPECT_EQ(Stored("Position").toInt(), ours ? 2 : 1) << answer;
    EXPECT_EQ(Stored("MessageText"), QStringLiteral("Same note")) << answer;
    EXPECT_EQ(Stored("TakeMessages").toInt(), -1) << answer;
    config.destroyWithoutUnload();
  }
}

// The test run writes the row and the dialog stays: what it wrote is what the
// dialog then has in step, so a later OK neither writes it again over the
// other's nor asks.
TEST_F(StaleDialogTest, AfterATestRunsWriteTheOthersLaterChangesStillStand) {
  config.load();
  config.setCaption(QStringLiteral("Text1"), QStringLiteral("My quote"));
  config.WriteParams();
  EXPECT_EQ(Stored("StaticText"), QStringLiteral("My quote"));
  OtherStores("StaticText", QStringLiteral("Their quote"));
  config.exitClick();
  EXPECT_EQ(Stored("StaticText"), QStringLiteral("Their quote"));
  EXPECT_TRUE(Questions().isEmpty());
}

}  // namespace
