// SPDX-License-Identifier: GPL-3.0-or-later
// The selection program: the modules it lists and how, the rewrite of Savers
// in one transaction, and its window driven from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <SQLiteCpp/Database.h>

#include "platform/FakeServices.h"
#include "store/Error.h"
#include "store/RecordSet.h"
#include "tests/support/DriveFixture.h"
#include "tests/support/ScratchMount.h"
#include "tools/select/SaverCatalog.h"
#include "tools/select/SaversTable.h"
#include "tools/select/SelectWindow.h"

namespace {

const QString kDatabase = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");

QByteArray Module(const char* description) { return QByteArray("\x7f" "ELF") + description + '\0' + "code"; }

class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    drive.file(QStringLiteral("C:\\WINDOWS\\STARS.SCR"), Module("SCRNSAVE:Starfield"));
    drive.file(QStringLiteral("C:\\WINDOWS\\bubbles.scr"), Module("SCRNSAVE : Bubbles"));
    drive.file(QStringLiteral("C:\\WINDOWS\\PLAIN.SCR"), "no marker at all");
    drive.file(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR"), Module("SCRNSAVE:Glimmerby"));
    drive.file(QStringLiteral("C:\\WINDOWS\\NOTES.TXT"), Module("SCRNSAVE:Not a module"));
  }

  // The rows of Savers in RecNum order: "RecNum FILE".
  QStringList Rows() {
    store::Database db = drive.db();
    store::RecordSet savers = db.openRecordset(QStringLiteral("Savers"));
    savers.setIndex(QStringLiteral("RecNum"));
    QStringList rows;
    for (savers.moveFirst(); !savers.eof(); savers.moveNext()) {
      rows << QString::number(store::toInt16(savers.field(QStringLiteral("RecNum")))) + QLatin1Char(' ') +
                  store::toText(savers.field(QStringLiteral("SaverFile")));
    }
    return rows;
  }

  fixture::Drive drive;
  platform::Fakes& fakes = platform::installFakes();
};

TEST_F(SelectionTest, ListsTheModulesUnderTheirDescriptionsTickedWhereARowExists) {
  drive.file(QStringLiteral("C:\\WINDOWS\\ETOILES.SCR"), Module("SCRNSAVE:\xc3\x89toiles"));
  const auto modules = selection::listModules(QStringLiteral("C:\\WINDOWS"),
                                              {QStringLiteral("STARS.SCR"), QStringLiteral("BUBBLES.SCR")});
  QStringList listed;
  for (const auto& m : modules) listed << m.description + QLatin1Char('|') + m.fileName + (m.permitted ? "|x" : "|");
  // The row "BUBBLES.SCR" names "bubbles.scr", as in the dialog's list.
  // An accented letter sorts beside its plain one, as the dialog's list has it.
  EXPECT_EQ(listed, (QStringList{"Bubbles|bubbles.scr|x", QStringLiteral("\u00c9toiles|ETOILES.SCR|"), "PLAIN|PLAIN.SCR|",
                                 "Starfield|STARS.SCR|x"}));
}

TEST_F(SelectionTest, WritingReplacesEveryRowNumberedInListOrder) {
  drive.savers({QStringLiteral("OLD.SCR"), QStringLiteral("STARS.SCR")});
  EXPECT_EQ(selection::readSavers(kDatabase), (QSet<QString>{"OLD.SCR", "STARS.SCR"}));
  selection::writeSavers(kDatabase, {QStringLiteral("bubbles.scr"), QStringLiteral("STARS.SCR")});
  EXPECT_EQ(Rows(), (QStringList{"1 bubbles.scr", "2 STARS.SCR"}));
  selection::writeSavers(kDatabase, {});
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(SelectionTest, AFailedWriteLeavesTheTableAsItWas) {
  drive.savers({QStringLiteral("STARS.SCR")});
  {
    SQLite::Database raw(drive.host(kDatabase).toStdString(), SQLite::OPEN_READWRITE);
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON Savers WHEN NEW.SaverFile = 'PLAIN.SCR' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  EXPECT_THROW(selection::writeSavers(kDatabase, {QStringLiteral("bubbles.scr"), QStringLiteral("PLAIN.SCR")}),
               store::Error);
  EXPECT_EQ(Rows(), (QStringList{"1 STARS.SCR"}));
}

TEST_F(SelectionTest, TheWindowTicksWithTheSpaceBarAndOkWritesTheList) {
  drive.savers({QStringLiteral("STARS.SCR")});
  selection::SelectWindow window(selection::listModules(QStringLiteral("C:\\WINDOWS"), selection::readSavers(kDatabase)),
                                 kDatabase);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Screensavers"));
  auto* list = window.findChild<QTreeWidget*>(QStringLiteral("Savers"));
  ASSERT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Space);  // Bubbles, the first
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Space);  // Starfield, ticked before
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Space);  // PLAIN
  EXPECT_EQ(window.ticked(), (QStringList{"bubbles.scr", "PLAIN.SCR"}));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Rows(), (QStringList{"1 bubbles.scr", "2 PLAIN.SCR"}));
}

TEST_F(SelectionTest, AWriteThatFailsIsReportedAndTheWindowStays) {
  selection::SelectWindow window(selection::listModules(QStringLiteral("C:\\WINDOWS"), {}), kDatabase);
  window.show();
  drive.withoutDatabase();
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == QLatin1String("&OK")) button->click();
  }
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_TRUE(fakes.messageBoxes->shown[0].text.startsWith(QStringLiteral("The list of screen savers could not be saved:")));
  EXPECT_EQ(fakes.messageBoxes->shown[0].flags, platform::MB_OK + platform::MB_ICONSTOP);
  EXPECT_EQ(fakes.beeper->count, 1);
}

// A data file that can only be read is said to be one, without the
// database's own words.
TEST_F(SelectionTest, ADataFileThatCannotBeWrittenIsSaidInTheSystemsWords) {
  const QByteArray stored = drive.read(kDatabase);
  fixture::ScratchMount disk(drive.host(QStringLiteral("C:\\GLIMMER")), 512 * 1024,
                             {{QStringLiteral("GLIMRBY.MDB"), stored}});
  if (!disk.available()) GTEST_SKIP() << qPrintable(disk.reason());
  ASSERT_TRUE(disk.makeReadOnly()) << qPrintable(disk.reason());
  selection::SelectWindow window(selection::listModules(QStringLiteral("C:\\WINDOWS"), {QStringLiteral("STARS.SCR")}),
                                 kDatabase);
  window.show();
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == QLatin1String("&OK")) button->click();
  }
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown[0].text,
            QStringLiteral("Sorry, but the Glimmerby data file can not be written.\nThe list of screen savers is unchanged."));
}

}  // namespace
