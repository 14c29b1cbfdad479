// SPDX-License-Identifier: GPL-3.0-or-later
// The list editor: its load (empty, full, refused), Edit and Delete with and
// without a selection, Use, Cancel and OK, and the help line.
#include <SQLiteCpp/Database.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "main/Plumbing.h"
#include "platform/window/Twips.h"
#include "tests/config/EditorFixture.h"

namespace {

using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONQUESTION;
using platform::MB_ICONSTOP;
using platform::MB_OK;
using platform::MB_YESNO;

class DBFormTest : public fixture::EditorTest {
 protected:
  platform::Form& Editor() { return configWindows.dbForm; }
  platform::Form& EntryEditor() { return configWindows.dbAdd; }
};

TEST_F(DBFormTest, LoadsCentredWithTheTablesTextsInAlphabeticalOrder) {
  drive.sayings({QStringLiteral("zebra crossing"), QStringLiteral("Apple pie"), QStringLiteral("banana split")});
  drive.personal({QStringLiteral("Back at five")});
  OpenEditor("Sayings");
  EXPECT_EQ(Editor().windowCaption(), QStringLiteral("Quote Data"));
  EXPECT_TRUE(Editor().window()->isVisible());
  EXPECT_EQ(Editor().left(), (platform::screenWidthTwips() - 9285) / 2);
  EXPECT_EQ(ListTexts(), (QStringList{"Apple pie", "banana split", "zebra crossing"}));
  EXPECT_TRUE(Shown().empty());

  OpenEditor("Personal");
  EXPECT_EQ(Editor().windowCaption(), QStringLiteral("Personal Message Data"));
  EXPECT_EQ(ListTexts(), (QStringList{"Back at five"}));
}

TEST_F(DBFormTest, AnEmptyTableIsReportedOnceAndNothingCanBeEditedOrDeleted) {
  const struct {
    const char* table;
    const char* loadError;
    const char* editTitle;
    const char* deleteTitle;
  } cases[] = {{"Sayings", "Error loading Sayings Data", "Edit a Quote", "Delete a Quote?"},
               {"Personal", "Error loading Personal Data", "Edit a Personal Message", "Delete a Personal Message?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    OpenEditor(c.table);
    const auto loaded = Shown();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, QString::fromLatin1(c.loadError));
    EXPECT_EQ(loaded[0].flags, MB_OK);
    EXPECT_EQ(loaded[0].title, QStringLiteral("Glimmerby"));
    EXPECT_TRUE(Editor().window()->isVisible());
    EXPECT_EQ(List()->count(), 0);

    const int beeps = fakes.beeper->count;
    configWindows.dbForm.btnEditClick();
    configWindows.dbForm.btnDeleteClick();
    const auto refused = Shown();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].text, QStringLiteral("There is no item selected for editing."));
    EXPECT_EQ(refused[0].flags, MB_OK + MB_ICONSTOP);
    EXPECT_EQ(refused[0].title, QString::fromLatin1(c.editTitle));
    EXPECT_EQ(refused[1].text, QStringLiteral("There is no item selected for deletion."));
    EXPECT_EQ(refused[1].flags, MB_OK + MB_ICONSTOP);
    EXPECT_EQ(refused[1].title, QString::fromLatin1(c.deleteTitle));
    EXPECT_EQ(fakes.beeper->count - beeps, 2);
    EXPECT_FALSE(EntryEditor().loaded());
  }
}

TEST_F(DBFormTest, AnyOtherTableNameIsRefusedBeforeTheDataFileIsTouched) {
  configWindows.config.load();
  Shown();
  drive.withoutDatabase();
  OpenEditor("Sayings\" ; DROP TABLE Params; --");
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Glimmerby keeps its texts in the tables Sayings and Personal only;\n"
                                          "\"Sayings\" ; DROP TABLE Params; --\" is not one of them."));
  EXPECT_EQ(shown[0].flags, MB_OK + MB_ICONSTOP);
  EXPECT_EQ(Editor().windowCaption(), QStringLiteral("Personal Message Data"));
  EXPECT_EQ(List()->count(), 0);
}

TEST_F(DBFormTest, DeleteAsksFirstAndKeepsTheGapInTheNumbers) {
  drive.sayings({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  OpenEditor("Sayings");
  Select(QStringLiteral("two"));

  fakes.messageBoxes->answers = {IDNO};
  configWindows.dbForm.btnDeleteClick();
  auto asked = Shown();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, QStringLiteral("Are you sure you want to\ndelete this text?"));
  EXPECT_EQ(asked[0].flags, MB_YESNO + MB_ICONQUESTION);
  EXPECT_EQ(asked[0].title, QStringLiteral("Delete a Quote?"));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 one", "2 two", "3 three"}));
  EXPECT_EQ(ListTexts(), (QStringList{"one", "three", "two"}));

  fakes.messageBoxes->answers = {IDYES};
  Editor().control<QPushButton>(QStringLiteral("BtnDelete"))->click();
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 one", "3 three"}));
  EXPECT_EQ(ListTexts(), (QStringList{"one", "three"}));
}

TEST_F(DBFormTest, OfTwoEqualTextsTheFirstRowIsDeletedAndTheSelectedEntryRemoved) {
  drive.personal({QStringLiteral("same"), QStringLiteral("other"), QStringLiteral("same")});
  OpenEditor("Personal");
  List()->setCurrentRow(1);
  fakes.messageBoxes->answers = {IDYES};
  configWindows.dbForm.btnDeleteClick();
  EXPECT_EQ(Rows(QStringLiteral("Personal")), (QStringList{"2 other", "3 same"}));
  EXPECT_EQ(ListTexts(), (QStringList{"other", "same"}));
}

TEST_F(DBFormTest, ADeleteThatFailsIsReportedAndTheListKeepsTheEntry) {
  drive.sayings({QStringLiteral("kept")});
  OpenEditor("Sayings");
  {
    SQLite::Database raw(drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")).toStdString(), SQLite::OPEN_READWRITE);
    raw.exec("CREATE TRIGGER refuse BEFORE DELETE ON Sayings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  Select(QStringLiteral("kept"));
  fakes.messageBoxes->answers = {IDYES};
  configWindows.dbForm.btnDeleteClick();
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text,
            QStringLiteral("Sorry, but the Glimmerby data file can not be written.\nThe text was not deleted."));
  EXPECT_EQ(shown[1].title, QStringLiteral("Uh oh!"));
  EXPECT_EQ(ListTexts(), (QStringList{"kept"}));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 kept"}));
}

TEST_F(DBFormTest, UseCopiesTheSelectedTextIntoTheDialogsBoxAndCloses) {
  drive.sayings({QStringLiteral("A quote")});
  drive.personal({QStringLiteral("A message")});
  platform::Form& dialog = Window("Config");
  OpenEditor("Sayings");
  Select(QStringLiteral("A quote"));
  Editor().control<QPushButton>(QStringLiteral("BtnUse"))->click();
  EXPECT_FALSE(Editor().loaded());
  EXPECT_EQ(dialog.caption(QStringLiteral("Text1")), QStringLiteral("A quote"));

  OpenEditor("Personal");
  Select(QStringLiteral("A message"));
  configWindows.dbForm.btnUseClick();
  EXPECT_EQ(dialog.caption(QStringLiteral("Text2")), QStringLiteral("A message"));
  EXPECT_EQ(dialog.caption(QStringLiteral("Text1")), QStringLiteral("A quote"));

  OpenEditor("Personal");
  configWindows.dbForm.btnUseClick();
  EXPECT_FALSE(Editor().loaded()) << "closes with nothing selected";
  EXPECT_EQ(dialog.caption(QStringLiteral("Text2")), QStringLiteral("A message"));
}

TEST_F(DBFormTest, CancelOnlyHidesAndOkCloses) {
  drive.sayings({QStringLiteral("x")});
  OpenEditor("Sayings");
  Editor().control<QPushButton>(QStringLiteral("BtnCancel"))->click();
  EXPECT_TRUE(Editor().loaded());
  EXPECT_FALSE(Editor().window()->isVisible());
  OpenEditor("Sayings");
  Editor().control<QPushButton>(QStringLiteral("BtnOK"))->click();
  EXPECT_FALSE(Editor().loaded());
  // Esc is no key of this window.
  OpenEditor("Sayings");
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_TRUE(Editor().window()->isVisible());
}

TEST_F(DBFormTest, AddNewAndEditOpenTheEntryEditorForTheirTask) {
  drive.sayings({QStringLiteral("alpha"), QStringLiteral("beta")});
  OpenEditor("Sayings");
  configWindows.dbForm.btnAddNewClick();
  EXPECT_TRUE(EntryEditor().window()->isVisible());
  EXPECT_EQ(EntryEditor().windowCaption(), QStringLiteral("Add a new Quote"));
  for (const char* box : {"Text1", "Text2", "Hidden"}) EXPECT_EQ(EntryEditor().caption(QString::fromLatin1(box)), QString());

  Select(QStringLiteral("beta"));
  Editor().control<QPushButton>(QStringLiteral("BtnEdit"))->click();
  EXPECT_EQ(EntryEditor().windowCaption(), QStringLiteral("Edit a Quote"));
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QStringLiteral("beta"));
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text2")), QStringLiteral("beta"));
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Hidden")), QStringLiteral("1"));
  EntryEditor().unload();

  OpenEditor("Personal");
  configWindows.dbForm.btnAddNewClick();
  EXPECT_EQ(EntryEditor().windowCaption(), QStringLiteral("Add a new Personal Message"));
}

// The configuration dialog names the help file; F1 there and in the list
// editor opens each window's own topic.
TEST_F(DBFormTest, F1OpensTheTopicOfTheDialogAndOfTheListEditor) {
  drive.sayings({QStringLiteral("x")});
  OpenEditor("Sayings");
  for (platform::Form* window : {&Window("Config"), &Editor()}) {
    window->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  }
  ASSERT_EQ(fakes.help->calls.size(), 2u);
  EXPECT_EQ(fakes.help->calls[0].helpFile, QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  EXPECT_EQ(fakes.help->calls[0].data.context, 1);
  EXPECT_EQ(fakes.help->calls[1].owner, QStringLiteral("DBForm"));
  EXPECT_EQ(fakes.help->calls[1].data.context, 3);
}

class DBFormHelpLine : public DBFormTest {
 protected:
  DBFormHelpLine() {
    drive.sayings({QStringLiteral("x")});
    OpenEditor("Sayings");
    fakes.windows->active = Editor().window();
  }
  // One tick with the pointer over a control of the window (nullptr: none).
  void PointAt(const char* name) {
    fakes.windows->control = name ? Editor().controlWidget(QString::fromLatin1(name)) : nullptr;
    configWindows.dbForm.timer1Timer();
  }
  QString Line() { return Editor().caption(QStringLiteral("HelpLabel1")); }
  int Interval() { return Editor().timer(QStringLiteral("Timer1")).interval(); }
};

TEST_F(DBFormHelpLine, EachControlHasItsTextAndTheLinePollsQuicklyOverThem) {
  EXPECT_EQ(Line(), QString());
  EXPECT_EQ(Interval(), 1000);
  const std::pair<const char*, const char*> texts[] = {
      {"List1", "Select a line of text to edit or use in your banner."},
      {"BtnAddNew", "Add a new quote to your database."},
      {"BtnEdit", "Edit the selected text."},
      {"BtnDelete", "Delete the selected text."},
      {"BtnCancel", "Cancel changes since the last save and quit this screen."},
      {"BtnUse", "Use the selected text in your banner and quit this screen."},
      {"BtnOK", "Quit this screen."},
  };
  for (const auto& [control, text] : texts) {
    PointAt(control);
    EXPECT_EQ(Line(), QString::fromLatin1(text)) << control;
    EXPECT_EQ(Interval(), 5) << control;
  }
  PointAt("Panel3D1");
  EXPECT_EQ(Line(), QStringLiteral("Quit this screen.")) << "the last text stays";
  EXPECT_EQ(Interval(), 1000);

  OpenEditor("Personal");
  fakes.windows->active = Editor().window();
  PointAt("BtnAddNew");
  EXPECT_EQ(Line(), QStringLiteral("Add a new personal message to your database."));
}

TEST_F(DBFormHelpLine, OnlyTheActiveWindowsPointerCountsAndOnlyWhenItMoves) {
  PointAt("BtnEdit");
  EXPECT_EQ(Line(), QStringLiteral("Edit the selected text."));
  Editor().setCaption(QStringLiteral("HelpLabel1"), QStringLiteral("(changed)"));
  PointAt("BtnEdit");
  EXPECT_EQ(Line(), QStringLiteral("(changed)")) << "the same control again changes nothing";

  fakes.windows->active = nullptr;
  PointAt("BtnOK");
  EXPECT_EQ(Line(), QStringLiteral("(changed)"));
  fakes.windows->active = Editor().window();
  configWindows.dbForm.timer1Timer();
  EXPECT_EQ(Line(), QStringLiteral("Quit this screen."));
}

}  // namespace
