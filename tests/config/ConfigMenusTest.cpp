// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's commands that reach outside it: a saver's own setup, the
// selection program, the help file, and the menu's Exit and About.
#include <QAction>
#include <QApplication>
#include <QTest>

#include "platform/window/Controls.h"
#include "tests/config/ConfigFixture.h"

namespace {

using fixture::ConfigTest;
using glim::settings;

class ConfigMenusTest : public ConfigTest {
 protected:
  ConfigMenusTest() {
    Module(QStringLiteral("STARS.SCR"), QByteArray("SCRNSAVE:Starfield Simulation") + QByteArray(1, '\0'));
    drive.savers({QStringLiteral("STARS.SCR")});
  }
  void Choose(const char* item) { config.menuItem(QString::fromLatin1(item))->trigger(); }
};

TEST_F(ConfigMenusTest, TheMenuBarHoldsFileOptionsAndHelpWithTheirItems) {
  config.load();
  const struct {
    const char* name;
    const char* caption;
  } items[] = {{"File", "&File"},     {"Exit", "&Exit"},          {"Options", "&Options"},
               {"Select", "&Select Screensavers"},             {"Refresh", "&Refresh Screensaver List"},
               {"Help", "&Help"},     {"Contents", "&Contents"}, {"HelpSearch", "&Search for Help on..."},
               {"About", "&About"}};
  for (const auto& item : items) {
    EXPECT_EQ(config.menuItem(QString::fromLatin1(item.name))->text(), QString::fromLatin1(item.caption)) << item.name;
  }
  EXPECT_TRUE(config.menuItem(QStringLiteral("Bar"))->isSeparator());
}

TEST_F(ConfigMenusTest, ConfigureScreensaverStartsTheChosenSaversSetupButNeverRandom) {
  drive.params({.ComboSelect = QStringLiteral("STARS.SCR")});
  config.load();
  config.configSSClick();
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("STARS.SCR /c")});
  EXPECT_TRUE(Shown().empty());

  // The text decides, even while the setting still names a file.
  config.setCaption(QStringLiteral("Combo1"), QStringLiteral("(Random)"));
  config.configSSClick();
  EXPECT_EQ(fakes.starter->commands.size(), 1u);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Oops! Are you sure you have selected\na valid screensaver to configure?"));
  EXPECT_EQ(shown[0].title, QStringLiteral("Oops!"));
  EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONSTOP);
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("STARS.SCR"));
}

// Without wine a Windows saver can be neither set up nor tested: a box says
// what brings wine, and nothing is started.
TEST_F(ConfigMenusTest, AWindowsSaverWithoutWineIsNeitherSetUpNorTested) {
  Module(QStringLiteral("OLDSAVER.SCR"), QByteArray("MZ"));
  drive.savers({QStringLiteral("STARS.SCR"), QStringLiteral("OLDSAVER.SCR")});
  drive.params({.ComboSelect = QStringLiteral("OLDSAVER.SCR")});
  fakes.starter->withoutWine = {QStringLiteral("OLDSAVER.SCR")};
  config.load();
  for (void (glim::Config::*click)() : {&glim::Config::configSSClick, &glim::Config::testClick}) {
    (config.*click)();
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Windows screen savers need wine.\nInstall the packages wine, wine64 and "
                                            "wine32:i386 (the i386 architecture) to run them."));
    EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONEXCLAMATION);
    EXPECT_TRUE(fakes.starter->commands.empty());
    EXPECT_FALSE(platform::form(QStringLiteral("BlankForm")).loaded()) << "a test run started";
  }
  fakes.starter->withoutWine.clear();
  config.configSSClick();
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("OLDSAVER.SCR /c")});
}

TEST_F(ConfigMenusTest, SelectStartsTheSelectionProgramAndSaysSoWhenItCannot) {
  config.load();
  Choose("Select");
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("C:\\GLIMMER/INCLUDE.EXE /X")});
  EXPECT_TRUE(Shown().empty());

  for (int failure : {2, 3, 11, 0, 31}) {
    fakes.starter->codes = {failure};
    Choose("Select");
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << failure;
    EXPECT_EQ(shown[0].text, QStringLiteral("Oops! The selection program can't be found.\nTry running 'Select "
                                            "Screensavers' from your\nGlimmerby program group."));
    EXPECT_EQ(shown[0].flags, platform::MB_OK);
    EXPECT_EQ(shown[0].title, QStringLiteral("Glimmerby"));
  }
  EXPECT_TRUE(config.window()->isVisible());
}

TEST_F(ConfigMenusTest, ContentsOpensTheHelpFileAndSearchOpensTheViewersKeywordSearch) {
  config.load();
  Choose("Contents");
  ASSERT_EQ(fakes.starter->opened.size(), 1u);
  EXPECT_EQ(fakes.starter->opened[0].operation, QStringLiteral("Open"));
  EXPECT_EQ(fakes.starter->opened[0].file, QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"));
  EXPECT_EQ(fakes.starter->opened[0].directory, QStringLiteral("C:\\"));
  EXPECT_TRUE(Shown().empty());

  fakes.starter->codes = {2};
  Choose("Contents");
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Oops! Glimmerby is unable\nto find its help file."));
  EXPECT_EQ(shown[0].title, QStringLiteral("Oops!"));
  EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONSTOP);

  Choose("HelpSearch");
  ASSERT_EQ(fakes.help->calls.size(), 1u);
  EXPECT_EQ(fakes.help->calls[0].owner, QStringLiteral("Config"));
  EXPECT_EQ(fakes.help->calls[0].helpFile, QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"));
  EXPECT_EQ(fakes.help->calls[0].command, platform::HELP_PARTIALKEY);
  EXPECT_EQ(fakes.help->calls[0].data.key, QString());
  EXPECT_TRUE(Shown().empty());
}

// As WinHelp does, the viewer's failure is told, with the file's path and
// whether the file is missing or cannot be read as help.
TEST_F(ConfigMenusTest, HelpThatCannotBeOpenedIsReportedWithItsPath) {
  config.load();
  config.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(config.window()));
  for (const bool there : {false, true}) {
    if (there) drive.file(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), "not help");
    fakes.help->answers = {false, false};
    Choose("HelpSearch");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u) << "the search and F1";
    for (const platform::ShownMessage& box : shown) {
      EXPECT_EQ(box.title, QStringLiteral("Help"));
      EXPECT_EQ(box.flags, platform::MB_OK + platform::MB_ICONSTOP);
      EXPECT_TRUE(box.text.contains(QStringLiteral("C:\\GLIMMER\\"), Qt::CaseInsensitive)) << qPrintable(box.text);
      EXPECT_TRUE(box.text.contains(there ? QStringLiteral("damaged") : QStringLiteral("not there")))
          << qPrintable(box.text);
    }
  }
  EXPECT_EQ(fakes.help->calls.back().command, platform::HELP_CONTEXT);
  EXPECT_EQ(fakes.beeper->count, 4);
  platform::setApplicationHelpFile(QString());
}

TEST_F(ConfigMenusTest, ExitWritesWithoutWarningsOrTheInstallationCheck) {
  config.load();
  config.setValue(QStringLiteral("Position(3)"), -1);
  config.setCaption(QStringLiteral("Text2"), QStringLiteral("Gone fishing"));
  Choose("Exit");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Stored("Position").toInt(), 3);
  EXPECT_EQ(Stored("MessageText"), QStringLiteral("Gone fishing"));
  EXPECT_TRUE(fakes.programEnd->ended());
}

TEST_F(ConfigMenusTest, TheListEditorOpensAfreshOnItsTableAndAboutLoadsTheAboutBox) {
  drive.sayings({QStringLiteral("A quote")});
  drive.personal({QStringLiteral("A message")});
  config.load();
  config.quipDBClick();
  EXPECT_EQ(glim::run.EditTable, QStringLiteral("Sayings"));
  platform::Form& editor = Window("DBForm");
  EXPECT_EQ(editor.windowCaption(), QStringLiteral("Quote Data"));
  config.personalDBClick();
  EXPECT_EQ(glim::run.EditTable, QStringLiteral("Personal"));
  EXPECT_EQ(editor.windowCaption(), QStringLiteral("Personal Message Data"));
  EXPECT_EQ(editor.control<platform::ListBox>(QStringLiteral("List1"))->textAt(0), QStringLiteral("A message"));
  Choose("About");
  EXPECT_TRUE(Window("AboutIt").window()->isVisible());
  // Each comes up with the keyboard focus, also where no window manager
  // would give it.
  EXPECT_EQ(fakes.windows->activated,
            (std::vector<QString>{QStringLiteral("Config"), QStringLiteral("DBForm"), QStringLiteral("DBForm"),
                                  QStringLiteral("AboutIt")}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(fakes.programEnd->ended());
}

}  // namespace
