// SPDX-License-Identifier: GPL-3.0-or-later
// The saver list: the modules of the Windows directory that have a Savers
// row, each under its own description, never the program's own module;
// choosing an entry; Refresh.
#include "platform/system/Module.h"
#include "tests/config/ConfigFixture.h"

namespace {

using fixture::ConfigTest;
using glim::settings;

QByteArray Described(const char* description) {
  return QByteArray("\x7f" "ELF header ") + QByteArray("SCRNSAVE:") + description + QByteArray(1, '\0') +
         QByteArray(500, 'x');
}

class SaverListTest : public ConfigTest {
 protected:
  // The list as shown: each entry's text, "=", the file its item number names.
  QStringList Listed() {
    auto* combo = config.control<platform::ComboBox>(QStringLiteral("Combo1"));
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) {
      const auto item = static_cast<std::size_t>(combo->itemNumber(i));
      shown << combo->itemText(i) + QLatin1Char('=') + config.savers().ListedSaver.at(item);
    }
    return shown;
  }
  // Chooses an entry as the user does.
  void Choose(const QString& text) {
    auto* combo = config.control<platform::ComboBox>(QStringLiteral("Combo1"));
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  }
};

TEST_F(SaverListTest, ListsThePermittedModulesUnderTheirDescriptionsSorted) {
  Module(QStringLiteral("STARS.SCR"), Described("Starfield Simulation"));
  Module(QStringLiteral("MARQUEE.SCR"), QByteArray("MZ SCRNSAVE : Marquee Display ", 30) + QByteArray(1, '\0'));
  Module(QStringLiteral("MYSTIFY.SCR"), QByteArray("Mystify Screen Saver.Mystify your mind") + QByteArray(1, '\0'));
  Module(QStringLiteral("PLAIN.SCR"), QByteArray(2000, 'x'));
  QByteArray late(70000, 'x');
  late.replace(66000, 19, "SCRNSAVE:Too late\0\0");
  Module(QStringLiteral("LATE.SCR"), late);
  Module(QStringLiteral("UNLISTED.SCR"), Described("Not permitted"));
  Module(QStringLiteral("NOTES.TXT"), Described("Not a module"));
  Module(platform::moduleExeName() + QStringLiteral(".SCR"), Described("Glimmerby"));
  drive.savers({QStringLiteral("STARS.SCR"), QStringLiteral("MARQUEE.SCR"), QStringLiteral("MYSTIFY.SCR"),
                QStringLiteral("PLAIN.SCR"), QStringLiteral("LATE.SCR"), QStringLiteral("NOTES.TXT"),
                platform::moduleExeName() + QStringLiteral(".SCR"), QStringLiteral("GONE.SCR")});
  config.load();
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("(Random)="), QStringLiteral("LATE=LATE.SCR"),
                                   QStringLiteral("Marquee Display=MARQUEE.SCR"),
                                   QStringLiteral("Mystify your mind=MYSTIFY.SCR"), QStringLiteral("PLAIN=PLAIN.SCR"),
                                   QStringLiteral("Starfield Simulation=STARS.SCR")}));
  EXPECT_EQ(config.caption(QStringLiteral("Combo1")), QStringLiteral("(Random)"));
  EXPECT_TRUE(Shown().empty());
}

// Names on the drive match without regard to letter case: a row permits its
// file however either is written, and the stored saver is still met.
TEST_F(SaverListTest, RowsMatchTheirFilesWithoutRegardToLetterCase) {
  Module(QStringLiteral("stars.scr"), Described("Starfield Simulation"));
  Module(QStringLiteral("MARQUEE.SCR"), Described("Marquee Display"));
  Module(QStringLiteral("Blank.Scr"), QByteArray("SCRNSAVE:   ") + QByteArray(1, '\0'));
  Module(platform::moduleExeName().toLower() + QStringLiteral(".scr"), Described("Glimmerby"));
  drive.savers({QStringLiteral("STARS.SCR"), QStringLiteral("marquee.Scr"), QStringLiteral("BLANK.SCR"),
                platform::moduleExeName() + QStringLiteral(".SCR")});
  drive.params({.ComboSelect = QStringLiteral("Stars.Scr")});
  config.load();
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("(Random)="), QStringLiteral("Blank=Blank.Scr"),
                                   QStringLiteral("Marquee Display=MARQUEE.SCR"),
                                   QStringLiteral("Starfield Simulation=stars.scr")}))
      << "a blank description gives way to the file name; the program's own module stays out";
  EXPECT_EQ(config.caption(QStringLiteral("Combo1")), QStringLiteral("Starfield Simulation"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("Stars.Scr")) << "kept as stored";
}

TEST_F(SaverListTest, TheStoredSaverIsShownByItsDescriptionAndAChoiceBecomesTheSetting) {
  Module(QStringLiteral("STARS.SCR"), Described("Starfield Simulation"));
  Module(QStringLiteral("MARQUEE.SCR"), Described("Marquee Display"));
  drive.savers({QStringLiteral("STARS.SCR"), QStringLiteral("MARQUEE.SCR")});
  drive.params({.ComboSelect = QStringLiteral("STARS.SCR")});
  config.load();
  EXPECT_EQ(config.caption(QStringLiteral("Combo1")), QStringLiteral("Starfield Simulation"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("STARS.SCR"));

  Choose(QStringLiteral("Marquee Display"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("MARQUEE.SCR"));
  config.btnCancelClick();
  EXPECT_EQ(Stored("ComboSelect"), QStringLiteral("STARS.SCR")) << "Cancel stores nothing";

  Choose(QStringLiteral("(Random)"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("(Random)"));
  Choose(QStringLiteral("Marquee Display"));
  config.exitClick();
  EXPECT_EQ(Stored("ComboSelect"), QStringLiteral("MARQUEE.SCR"));
}

TEST_F(SaverListTest, RefreshShowsTheNewListOnceAndKeepsTheSelection) {
  Module(QStringLiteral("STARS.SCR"), Described("Starfield Simulation"));
  Module(QStringLiteral("MARQUEE.SCR"), Described("Marquee Display"));
  drive.savers({QStringLiteral("STARS.SCR")});
  drive.params({.ComboSelect = QStringLiteral("STARS.SCR")});
  config.load();

  // The selection program permits another saver meanwhile.
  drive.savers({QStringLiteral("STARS.SCR"), QStringLiteral("MARQUEE.SCR")});
  config.refreshClick();
  config.refreshClick();
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("(Random)="), QStringLiteral("Marquee Display=MARQUEE.SCR"),
                                   QStringLiteral("Starfield Simulation=STARS.SCR")}));
  EXPECT_EQ(config.caption(QStringLiteral("Combo1")), QStringLiteral("Starfield Simulation"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("STARS.SCR"));

  // A saver no longer permitted leaves the list; what was chosen stays.
  drive.savers({QStringLiteral("MARQUEE.SCR")});
  config.refreshClick();
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("(Random)="), QStringLiteral("Marquee Display=MARQUEE.SCR")}));
  EXPECT_EQ(config.caption(QStringLiteral("Combo1")), QStringLiteral("Starfield Simulation"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("STARS.SCR"));
}

}  // namespace
