// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog's layout and settings: what its load does, how the
// Params row fills the controls and is written back, the warnings on OK, the
// password check box, Cancel and the window's close box.
#include <QApplication>
#include <QTest>
#include <string_view>

#include "platform/help/HelpViewer.h"
#include "platform/window/Twips.h"
#include "store/Sql.h"
#include "tests/config/ConfigFixture.h"
#include "tests/support/DesignCheck.h"
#include "tests/support/ScratchMount.h"

namespace {

using fixture::ConfigTest;
using glim::run;
using glim::settings;

const QString kWarningA = QStringLiteral(
    "Since you have selected to not display the\nbanner, neither quotes nor a personal\nmessage will appear.\n\n"
    "Is this what you intend?");
const QString kWarningB = QStringLiteral(
    "Since you have selected to not display quotes\nor a personal message, the scrolling banner\nwill not appear.\n\n"
    "Is this what you intend?");
const QString kNoPassword =
    QStringLiteral("There is no password currently defined.\nClick on Set New Password to define one.");

class ConfigSettingsTest : public ConfigTest {};

TEST_F(ConfigSettingsTest, LoadsCentredWithEveryControlWhereItsDesignPutsIt) {
  drive.messageCount(3);
  config.load();
  QWidget* window = config.window();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Glimmerby"));
  EXPECT_EQ(config.width(), 8400);
  EXPECT_EQ(config.height(), 5130);
  EXPECT_EQ(config.left(), (platform::screenWidthTwips() - 8400) / 2);
  EXPECT_EQ(config.top(), (platform::screenHeightTwips() - 5130) / 2);
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a fixed border";
  EXPECT_EQ(run.RunOrigin, QStringLiteral("Config"));
  EXPECT_EQ(run.SeenMessageCount, 3);
  EXPECT_EQ(platform::applicationHelpFile(), QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  EXPECT_EQ(fakes.pointer->shape, platform::PointerShape::Default);
  EXPECT_EQ(config.timer(QStringLiteral("Timer1")).interval(), 100);
  EXPECT_EQ(config.timer(QStringLiteral("Timer2")).interval(), 1000);
  EXPECT_TRUE(config.timer(QStringLiteral("Timer2")).running());
  EXPECT_EQ(Text("HelpLabel"), QString());

  const struct {
    const char* parent;
    fixture::DesignedControl control;
  } layout[] = {
      {"Config", {"Panel3D2", 0, 0, 8415, 5175, nullptr}},
      {"Panel3D2", {"Panel3D3", 120, 120, 2655, 1335, nullptr}},
      {"Panel3D3", {"Label1", 240, 120, 1815, 255, "Use Screensaver:"}},
      {"Panel3D3", {"Combo1", 240, 360, 2175, 300, nullptr}},
      {"Panel3D3", {"ConfigSS", 240, 720, 2175, 375, "Configure &Screensaver"}},
      {"Panel3D2", {"Panel3D1", 2760, 120, 2775, 1335, nullptr}},
      {"Panel3D1", {"Label3", 240, 120, 1575, 255, "Banner Position:"}},
      {"Panel3D1", {"Position(0)", 240, 480, 855, 255, "Top"}},
      {"Panel3D1", {"Position(1)", 240, 840, 975, 255, "Center"}},
      {"Panel3D1", {"Position(2)", 1320, 480, 975, 255, "Bottom"}},
      {"Panel3D1", {"Position(3)", 1320, 840, 975, 255, "None"}},
      {"Panel3D2", {"Panel3D8", 5520, 120, 2775, 1335, nullptr}},
      {"Panel3D8", {"Password", 240, 240, 2295, 255, "Use Password"}},
      {"Panel3D8", {"TakeMessage", 240, 480, 2295, 255, "Enable Message Taking"}},
      {"Panel3D8", {"SetPassword", 240, 840, 2295, 300, "Set &New Password"}},
      {"Panel3D2", {"Panel3D4", 120, 1560, 2655, 1935, nullptr}},
      {"Panel3D4", {"Label4", 240, 120, 1575, 255, "Banner Text:"}},
      {"Panel3D4", {"Quip(0)", 240, 360, 2175, 255, "Run a single Quote"}},
      {"Panel3D4", {"Quip(1)", 240, 660, 2175, 255, "Run Quotes at random"}},
      {"Panel3D4", {"Quip(2)", 240, 960, 1935, 255, "Don't run Quotes"}},
      {"Panel3D4", {"Line1", 240, 1325, 2160, 0, nullptr}},
      {"Panel3D4", {"PersonalMsg", 240, 1440, 2295, 255, "Run Personal Message"}},
      {"Panel3D2", {"Panel3D5", 2760, 1560, 2775, 1935, nullptr}},
      {"Panel3D5", {"Label5", 240, 120, 1815, 255, "Quote to display"}},
      {"Panel3D5", {"Label6", 240, 360, 2295, 255, "(120 characters max)"}},
      {"Panel3D5", {"Text1", 240, 600, 2295, 1095, ""}},
      {"Panel3D2", {"Panel3D9", 5520, 1560, 2775, 1935, nullptr}},
      {"Panel3D9", {"Label7", 240, 120, 2055, 255, "Personal message text"}},
      {"Panel3D9", {"Label8", 240, 360, 2175, 255, "(120 characters max)"}},
      {"Panel3D9", {"Text2", 240, 600, 2295, 1095, ""}},
      {"Panel3D2", {"Panel3D6", 120, 3600, 4815, 855, nullptr}},
      {"Panel3D6", {"QuipDB", 240, 240, 2055, 375, "&Quotes"}},
      {"Panel3D6", {"PersonalDB", 2520, 240, 2055, 375, "&Personal Messages"}},
      {"Panel3D2", {"Test", 5040, 3600, 1215, 855, ""}},
      {"Config", {"Picture1", 5160, 3960, 975, 255, nullptr}},
      {"Config", {"BtnCancel", 6480, 3600, 1695, 375, "&Cancel"}},
      {"Config", {"BtnOK", 6480, 4080, 1695, 375, "&OK"}},
      {"Panel3D2", {"HelpPanel", 120, 4560, 8175, 495, nullptr}},
      {"HelpPanel", {"HelpLabel", 240, 120, 7815, 255, ""}},
  };
  for (const auto& c : layout) {
    QWidget* parent = config.controlWidget(QString::fromLatin1(c.control.name))->parentWidget();
    const QString parentName = parent->objectName().isEmpty() ? parent->window()->objectName() : parent->objectName();
    EXPECT_EQ(parentName, QString::fromLatin1(c.parent)) << c.control.name;
    fixture::ExpectAsDesigned(config, c.control);
  }
  QWidget* picture = config.controlWidget(QStringLiteral("Picture1"));
  EXPECT_GT(picture->parentWidget()->children().indexOf(picture),
            picture->parentWidget()->children().indexOf(config.controlWidget(QStringLiteral("Panel3D2"))))
      << "the invitation lies above the test button";
  EXPECT_FALSE(config.controlWidget(QStringLiteral("HelpLabel"))->font().bold());
  EXPECT_TRUE(config.controlWidget(QStringLiteral("Label1"))->font().bold());
}

// Tab visits the controls in this order; within an option group, as on the
// classic desktop, only its selected button (or its first) is a stop.
TEST_F(ConfigSettingsTest, TheFocusGoesFromTheSaverListThroughTheDesignedTabOrder) {
  drive.params({.QuipType = 1, .Position = 2});
  config.load();
  QWidget* first = config.controlWidget(QStringLiteral("Combo1"));
  EXPECT_EQ(config.window()->focusWidget(), first);
  QStringList order;
  for (QWidget* widget = first->nextInFocusChain(); widget != first; widget = widget->nextInFocusChain()) {
    if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty()) order << widget->objectName();
  }
  EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
            std::string("ConfigSS Position(2) Password TakeMessage Text1 Text2 "
                        "QuipDB PersonalDB BtnOK BtnCancel PersonalMsg Test SetPassword Quip(1)"));
}

// Tab into a group lands on its selected button, an arrow key selects the
// next one and takes the stop along, and Tab leaves the group.
TEST_F(ConfigSettingsTest, TabLandsOnTheSelectedOptionAndArrowsMoveWithinTheGroup) {
  drive.params({.Position = 2});
  config.load();
  config.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(config.window()));
  const auto focused = [] { return QApplication::focusWidget()->objectName(); };
  config.setFocusTo(QStringLiteral("ConfigSS"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focused(), QStringLiteral("Position(2)"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("Position(3)"));
  EXPECT_EQ(Value("Position(3)"), -1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focused(), QStringLiteral("Password"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), QStringLiteral("Position(3)"));
}

TEST_F(ConfigSettingsTest, TheRowFillsTheControlsAndTheSettings) {
  drive.params({.ComboSelect = QStringLiteral("NOSUCH.SCR"), .UsePassword = -1, .TakeMessages = -1, .QuipType = 0,
                .PersonalMsg = -1, .StaticText = QStringLiteral("  A quote  "),
                .MessageText = QStringLiteral("Back\nat five"), .Position = 2, .Password = QStringLiteral("  pw  ")});
  config.load();
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("NOSUCH.SCR"));
  EXPECT_EQ(Text("Combo1"), QStringLiteral("(Random)")) << "a saver that is not listed";
  EXPECT_EQ(Value("Position(2)"), -1);
  EXPECT_EQ(Value("Quip(0)"), -1);
  EXPECT_EQ(Value("TakeMessage"), -1);
  EXPECT_EQ(Value("PersonalMsg"), -1);
  EXPECT_EQ(Value("Password"), -1);
  EXPECT_EQ(Text("Text1"), QStringLiteral("  A quote  ")) << "as stored";
  EXPECT_EQ(Text("Text2"), QStringLiteral("Back\nat five"));
  EXPECT_EQ(settings.Password, QStringLiteral("pw"));
  EXPECT_TRUE(Shown().empty());

  // An untouched dialog leaves the row as it is, the stored saver and the
  // password included.
  config.WriteParams();
  EXPECT_EQ(Stored("ComboSelect"), QStringLiteral("NOSUCH.SCR"));
  EXPECT_EQ(Stored("Position").toInt(), 2);
  EXPECT_EQ(Stored("QuipType").toInt(), 0);
  EXPECT_EQ(Stored("UsePassword").toInt(), -1);
  EXPECT_EQ(Stored("TakeMessages").toInt(), -1);
  EXPECT_EQ(Stored("PersonalMsg").toInt(), -1);
  EXPECT_EQ(Stored("StaticText"), QStringLiteral("  A quote  "));
  EXPECT_EQ(Stored("MessageText"), QStringLiteral("Back\nat five"));
  EXPECT_EQ(Stored("Password"), QStringLiteral("  pw  "));
}

// A stored text is shown whole and written back byte for byte, however long
// it is and whatever lies outside the basic plane: the 120-character limit
// is for typing.
TEST_F(ConfigSettingsTest, StoredTextsAreWrittenBackExactlyAsTheyWereRead) {
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"longer than the limit", QString(200, QLatin1Char('q'))},
      {"a letter and 65 emoji", QStringLiteral("a") + QStringLiteral("\U0001F600").repeated(65)},
      {"120 flags", QStringLiteral("\U0001F1E9\U0001F1EA").repeated(120)},
      {"families and accents", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 e\u0301\n\U00020000")
                                   .repeated(40)},
  };
  for (const auto& c : cases) {
    drive.params({.StaticText = c.text, .MessageText = c.text});
    config.load();
    EXPECT_EQ(Text("Text1"), c.text) << c.name;
    EXPECT_EQ(Text("Text2"), c.text) << c.name;
    config.WriteParams();
    EXPECT_EQ(Stored("StaticText").toString().toUtf8(), c.text.toUtf8()) << c.name;
    EXPECT_EQ(Stored("MessageText").toString().toUtf8(), c.text.toUtf8()) << c.name;
    config.destroyWithoutUnload();
  }
}

// Values no dialog writes still open it: Nulls read as empty or off, and an
// index that names no button selects none. Left untouched, they stay as they
// are; a button chosen replaces the index.
TEST_F(ConfigSettingsTest, NullsAndIndexesOutOfRangeSelectNothingAndStayUntilChanged) {
  const QVariant null;
  const struct {
    QVariant position, quipType;
  } cases[] = {{7, -3}, {-1, 3}, {70000, QStringLiteral("many")}, {4, null}};
  for (const auto& c : cases) {
    drive.params({.ComboSelect = null, .UsePassword = null, .TakeMessages = null, .QuipType = c.quipType,
                  .PersonalMsg = null, .StaticText = null, .MessageText = null, .Position = c.position,
                  .Password = null});
    config.load();
    for (const char* name : {"Position(0)", "Position(1)", "Position(2)", "Position(3)", "Quip(1)", "Quip(2)",
                             "Password", "TakeMessage", "PersonalMsg"}) {
      EXPECT_EQ(Value(name), 0) << name << " " << c.position.toString().toStdString();
    }
    EXPECT_EQ(Value("Quip(0)"), c.quipType.isNull() ? -1 : 0) << "Null reads as 0";
    EXPECT_EQ(Text("Text1"), QString());
    EXPECT_EQ(Text("Text2"), QString());
    EXPECT_EQ(Text("Combo1"), QStringLiteral("(Random)"));
    config.WriteParams();
    EXPECT_EQ(Stored("Position"), c.position);
    EXPECT_EQ(Stored("QuipType"), c.quipType);
    for (const char* field : {"ComboSelect", "StaticText", "Password", "UsePassword"}) {
      EXPECT_TRUE(Stored(field).isNull()) << field;
    }
    Set("Position(1)", -1);
    config.WriteParams();
    EXPECT_EQ(Stored("Position").toInt(), 1);
    EXPECT_EQ(Stored("QuipType"), c.quipType);
    config.destroyWithoutUnload();
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ConfigSettingsTest, TheControlsAreWrittenIntoTheRowAsTheyStand) {
  config.load();
  Set("Position(3)", -1);
  Set("Quip(1)", -1);
  Set("TakeMessage", -1);
  config.setCaption(QStringLiteral("Text1"), QStringLiteral(" untrimmed "));
  config.setCaption(QStringLiteral("Text2"), QString(130, QLatin1Char('m')));
  config.WriteParams();
  EXPECT_EQ(Stored("Position").toInt(), 3);
  EXPECT_EQ(Stored("QuipType").toInt(), 1);
  EXPECT_EQ(Stored("TakeMessages").toInt(), -1);
  EXPECT_EQ(Stored("UsePassword").toInt(), 0);
  EXPECT_EQ(Stored("PersonalMsg").toInt(), 0);
  EXPECT_EQ(Stored("StaticText"), QStringLiteral(" untrimmed "));
  EXPECT_EQ(Stored("MessageText"), QString(130, QLatin1Char('m'))) << "the program's own text is kept whole";
}

TEST_F(ConfigSettingsTest, UsePasswordNeedsAPasswordAndSaysSoWhenThereIsNone) {
  drive.params({.UsePassword = -1});
  config.load();
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u) << "the stored flag is checked like a click";
  EXPECT_EQ(shown[0].text, kNoPassword);
  EXPECT_EQ(shown[0].title, QStringLiteral("No Current Password"));
  EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONEXCLAMATION);
  EXPECT_EQ(fakes.beeper->count, 1);
  EXPECT_EQ(Value("Password"), 0);

  config.show();
  QTest::mouseClick(config.controlWidget(QStringLiteral("Password")), Qt::LeftButton);
  EXPECT_EQ(Value("Password"), 0);
  EXPECT_EQ(Shown().size(), 1u);

  settings.Password = QStringLiteral("secret");
  QTest::mouseClick(config.controlWidget(QStringLiteral("Password")), Qt::LeftButton);
  EXPECT_EQ(Value("Password"), -1);
  settings.Password.clear();
  QTest::mouseClick(config.controlWidget(QStringLiteral("Password")), Qt::LeftButton);
  EXPECT_EQ(Value("Password"), 0) << "unchecking never asks";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ConfigSettingsTest, OkWarnsOfAnEmptyBannerAndNoSavesNothing) {
  enum Warning { None, A, B };
  const struct {
    const char* position;
    const char* quip;
    bool personal;
    Warning warning;
  } cases[] = {
      {"Position(3)", "Quip(0)", false, A}, {"Position(3)", "Quip(2)", true, A}, {"Position(3)", "Quip(1)", true, A},
      {"Position(0)", "Quip(2)", false, B}, {"Position(1)", "Quip(2)", false, B},
      {"Position(3)", "Quip(2)", false, None}, {"Position(0)", "Quip(2)", true, None},
      {"Position(2)", "Quip(1)", false, None},
  };
  for (const auto& c : cases) {
    for (int answer : {platform::IDNO, platform::IDYES}) {
      auto& f = platform::installFakes();
      drive.params({});
      config.load();
      Set(c.position, -1);
      Set(c.quip, -1);
      Set("PersonalMsg", c.personal ? -1 : 0);
      config.setCaption(QStringLiteral("Text1"), QStringLiteral("marker"));
      f.messageBoxes->answers = {answer};
      config.btnOKClick();
      const std::string which = std::string(c.position) + " " + c.quip + (c.personal ? " personal" : "");
      std::vector<platform::ShownMessage> shown = std::exchange(f.messageBoxes->shown, {});
      const bool saved = Stored("StaticText") == QStringLiteral("marker");
      if (c.warning == None) {
        for (const auto& box : shown) EXPECT_NE(box.title, QStringLiteral("Are you sure?")) << which;
        EXPECT_EQ(f.beeper->count, 0) << which;
        EXPECT_TRUE(saved) << which;
        EXPECT_TRUE(f.programEnd->ended()) << which;
      } else {
        ASSERT_FALSE(shown.empty()) << which;
        EXPECT_EQ(shown[0].text, c.warning == A ? kWarningA : kWarningB) << which;
        EXPECT_EQ(shown[0].title, QStringLiteral("Are you sure?")) << which;
        EXPECT_EQ(shown[0].flags, platform::MB_YESNO + platform::MB_ICONQUESTION) << which;
        EXPECT_EQ(f.beeper->count, 1) << which;
        EXPECT_EQ(saved, answer == platform::IDYES) << which;
        EXPECT_EQ(f.programEnd->ended(), answer == platform::IDYES) << which;
        // Yes goes on to the installation check.
        EXPECT_EQ(shown.size(), answer == platform::IDYES ? 2u : 1u) << which;
      }
      config.destroyWithoutUnload();
    }
  }
}

TEST_F(ConfigSettingsTest, OkRunsTheInstallationCheckAfterWriting) {
  config.load();
  Set("Position(1)", -1);
  fakes.messageBoxes->answers = {platform::IDYES};
  config.btnOKClick();
  EXPECT_EQ(Stored("Position").toInt(), 1);
  const QByteArray systemIni = drive.read(QStringLiteral("C:\\WINDOWS\\system.ini"));
  EXPECT_TRUE(systemIni.contains("ScrnSave.EXE=C:\\WINDOWS\\")) << systemIni.toStdString();
  EXPECT_TRUE(drive.read(QStringLiteral("C:\\WINDOWS\\WIN.INI")).contains("ScreenSaveActive=1"));
  EXPECT_TRUE(fakes.programEnd->ended());
}

// A data file that refuses the settings (a write it cannot take, a disk that
// can only be read) is said to be one; OK, Exit and Test leave the dialog
// open with what was typed, and nothing goes on from a write that failed.
TEST_F(ConfigSettingsTest, SettingsTheDataFileRefusesAreReportedAndTheDialogStaysAsItIs) {
  drive.params({.QuipType = 1});
  const auto refuseUpdates = [this] {
    store::Database db = drive.db();
    store::sql::executeScript(db.sqlite(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Params "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  };
  refuseUpdates();
  for (const char* action : {"OK", "Exit", "Test"}) {
    platform::Fakes& f = platform::installFakes();
    config.load();
    config.setCaption(QStringLiteral("Text1"), QStringLiteral("A quote typed"));
    Set("Position(2)", -1);
    if (action == std::string_view("OK")) config.btnOKClick();
    if (action == std::string_view("Exit")) config.exitClick();
    if (action == std::string_view("Test")) config.testClick();
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << action << ": no question of the installation";
    EXPECT_EQ(shown[0].title, QStringLiteral("Uh oh!")) << action;
    EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONSTOP) << action;
    EXPECT_EQ(shown[0].text, QStringLiteral("Sorry, but the Glimmerby data file can not be written.\n"
                                            "The settings were not saved; they are still here to try again."));
    EXPECT_EQ(f.beeper->count, 1) << action;
    EXPECT_FALSE(f.programEnd->ended()) << action;
    EXPECT_TRUE(config.window()->isVisible()) << action;
    EXPECT_EQ(Text("Text1"), QStringLiteral("A quote typed")) << action;
    EXPECT_EQ(Value("Position(2)"), -1) << action;
    EXPECT_FALSE(windows.blankForm.loaded()) << action << ": no test run";
    EXPECT_EQ(Stored("Position").toInt(), 0) << action;
    config.destroyWithoutUnload();
  }

  const QByteArray stored = drive.read(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));
  fixture::ScratchMount disk(drive.host(QStringLiteral("C:\\GLIMMER")), 512 * 1024,
                             {{QStringLiteral("GLIMRBY.MDB"), stored}});
  if (!disk.available()) GTEST_SKIP() << qPrintable(disk.reason());
  ASSERT_TRUE(disk.makeReadOnly()) << qPrintable(disk.reason());
  platform::installFakes();
  config.load();
  Set("Position(2)", -1);
  config.btnOKClick();
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u) << "a disk that can only be read";
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("can not be written")));
  EXPECT_TRUE(config.window()->isVisible());
  config.destroyWithoutUnload();
}

TEST_F(ConfigSettingsTest, CancelAndTheCloseBoxEndWithoutWriting) {
  drive.params({.Position = 0});
  config.load();
  Set("Position(2)", -1);
  config.btnCancelClick();
  EXPECT_TRUE(fakes.programEnd->ended());
  EXPECT_EQ(Stored("Position").toInt(), 0);

  auto& f = platform::installFakes();
  config.window()->close();
  EXPECT_TRUE(f.programEnd->ended());
  EXPECT_EQ(Stored("Position").toInt(), 0);
}

TEST_F(ConfigSettingsTest, APasswordSetThroughTheDialogStaysAfterCancel) {
  config.load();
  config.setCaption(QStringLiteral("Text1"), QStringLiteral("quote"));
  config.setPasswordClick();
  glim::Pass& pass = windows.pass;
  EXPECT_TRUE(pass.window()->isVisible());
  EXPECT_EQ(run.PassMode, 1);
  EXPECT_EQ(pass.caption(QStringLiteral("Text1")), QString());
  for (const char* entry : {"new one", "new one"}) {
    pass.setCaption(QStringLiteral("Text1"), QString::fromLatin1(entry));
    pass.command1Click();
  }
  EXPECT_FALSE(pass.loaded());
  const QString stored = Stored("Password").toString();
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_EQ(settings.Password, stored);
  Set("Password", -1);
  EXPECT_EQ(Value("Password"), -1) << "a password is defined now";
  config.btnCancelClick();
  EXPECT_EQ(Stored("Password").toString(), stored);
}

TEST_F(ConfigSettingsTest, EveryLoadCountsTheStoredMessagesAsSeenAndClosesTheRunsPopups) {
  drive.messageCount(2);
  Window("Feature").load();
  run.FeatureLoaded = glim::True;
  config.load();
  EXPECT_EQ(run.SeenMessageCount, 2);
  EXPECT_FALSE(Window("Feature").loaded());
  config.destroyWithoutUnload();
  drive.messageCount(5);
  config.load();
  EXPECT_EQ(run.SeenMessageCount, 5);
}

}  // namespace
