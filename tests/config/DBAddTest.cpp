// SPDX-License-Identifier: GPL-3.0-or-later
// The entry editor: the language filter, adding and editing with their edge
// cases, the renumbering, and a data file that refuses the change.
#include <SQLiteCpp/Database.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "tests/config/EditorFixture.h"

namespace {

using platform::IDNO;
using platform::IDYES;

const QString kWhoa = QStringLiteral(
    "Whoa!  Are you SURE you want to\ndisplay such language?\n\nWhat if your mother were to walk by?");

class DBAddTest : public fixture::EditorTest {
 protected:
  platform::Form& EntryEditor() { return configWindows.dbAdd; }
  // Add New in the list editor, the text typed, OK.
  void Add(const QString& text) {
    configWindows.dbForm.control<QPushButton>(QStringLiteral("BtnAddNew"))->click();
    EntryEditor().setCaption(QStringLiteral("Text1"), text);
    EntryEditor().control<QPushButton>(QStringLiteral("Command1"))->click();
  }
  // Edit on the selected entry, its text replaced, OK.
  void Edit(const QString& from, const QString& to) {
    Select(from);
    configWindows.dbForm.btnEditClick();
    EntryEditor().setCaption(QStringLiteral("Text1"), to);
    configWindows.dbAdd.command1Click();
  }
  // The filter's verdict on a text: whether it asked, and KeepText after the
  // answer.
  bool Asks(const QString& text, int answer = IDYES) {
    fakes.messageBoxes->answers = {answer};
    EntryEditor().setCaption(QStringLiteral("Text1"), text);
    glim::run.KeepText = QStringLiteral("Y");
    configWindows.dbAdd.CheckLanguage();
    return !Shown().empty();
  }
};

TEST_F(DBAddTest, TheFilterAsksForEachListedWordInAnyCaseAndInsideLongerWords) {
  OpenEditor("Sayings");
  configWindows.dbForm.btnAddNewClick();
  for (const char* word : {"shit", "fuck", "bitch", "piss", "blowjob", "vagina", "hell", "penis", "damn", "breast",
                           "cunnilingus"}) {
    EXPECT_TRUE(Asks(QStringLiteral("a ") + QString::fromLatin1(word) + QStringLiteral(" b"))) << word;
  }
  for (const char* text : {"Oh HeLL", "hello there", "a shell", "breastplate", "Damnation"}) {
    EXPECT_TRUE(Asks(QString::fromLatin1(text))) << text;
  }
  EXPECT_FALSE(Asks(QStringLiteral("A clean and friendly text")));
  EXPECT_FALSE(Asks(QStringLiteral("h e l l")));

  const int beeps = fakes.beeper->count;
  fakes.messageBoxes->answers = {IDNO};
  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("damn hell"));
  configWindows.dbAdd.CheckLanguage();
  const auto asked = Shown();
  ASSERT_EQ(asked.size(), 1u) << "one question, however many words";
  EXPECT_EQ(asked[0].text, kWhoa);
  EXPECT_EQ(asked[0].flags, platform::MB_YESNO + platform::MB_ICONQUESTION);
  EXPECT_EQ(asked[0].title, QStringLiteral("Are you sure?"));
  EXPECT_EQ(fakes.beeper->count - beeps, 1);
  EXPECT_EQ(glim::run.KeepText, QStringLiteral("N"));
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QString());
}

TEST_F(DBAddTest, RefusedTextIsNotStoredAndTheWindowStaysUntilACleanOne) {
  drive.sayings({QStringLiteral("first")});
  OpenEditor("Sayings");
  fakes.messageBoxes->answers = {IDNO};
  Add(QStringLiteral("what the hell"));
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(EntryEditor().loaded());
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QString());
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 first"}));

  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("a kind word"));
  configWindows.dbAdd.command1Click();
  EXPECT_TRUE(Shown().empty()) << "the filter counts afresh";
  EXPECT_FALSE(EntryEditor().loaded());
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 first", "2 a kind word"}));

  fakes.messageBoxes->answers = {IDYES};
  Add(QStringLiteral("Damn fine coffee"));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")).last(), QStringLiteral("3 Damn fine coffee"));
}

TEST_F(DBAddTest, AnAddedTextIsTrimmedSortedIntoTheListAndTheTableNumberedOneToN) {
  drive.personal({QStringLiteral("Mango"), QStringLiteral("apple")});
  OpenEditor("Personal");
  Add(QStringLiteral("  Banana  "));
  EXPECT_FALSE(EntryEditor().loaded());
  EXPECT_EQ(Rows(QStringLiteral("Personal")), (QStringList{"1 Mango", "2 apple", "3 Banana"}));
  EXPECT_EQ(ListTexts(), (QStringList{"apple", "Banana", "Mango"}));

  Add(QStringLiteral("   "));
  EXPECT_EQ(Rows(QStringLiteral("Personal")).last(), QStringLiteral("4 ")) << "blanks only: the empty text";
  EXPECT_EQ(ListTexts().first(), QString());

  Add(QString());
  EXPECT_FALSE(EntryEditor().loaded());
  EXPECT_EQ(Rows(QStringLiteral("Personal")).size(), 4);
}

TEST_F(DBAddTest, TheTextBoxTakesAtMost120Characters) {
  OpenEditor("Sayings");
  configWindows.dbForm.btnAddNewClick();
  auto* box = EntryEditor().control<QPlainTextEdit>(QStringLiteral("Text1"));
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QTest::keyClicks(box, QString(121, QLatin1Char('q')));
  EXPECT_EQ(box->toPlainText().size(), 120);
}

// Add New or Edit while the editor is open: an untouched editor takes the new
// request, one with a typed draft comes forward with the focus as it is.
TEST_F(DBAddTest, AnOpenEditorComesForwardAndKeepsWhatWasTyped) {
  drive.sayings({QStringLiteral("alpha"), QStringLiteral("beta")});
  OpenEditor("Sayings");
  configWindows.dbForm.btnAddNewClick();
  Select(QStringLiteral("beta"));
  fakes.windows->activated.clear();
  configWindows.dbForm.btnEditClick();
  EXPECT_EQ(EntryEditor().windowCaption(), QStringLiteral("Edit a Quote")) << "nothing typed yet";
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QStringLiteral("beta"));
  EXPECT_EQ(fakes.windows->activated, (std::vector<QString>{QStringLiteral("DBAdd")}));

  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("beta, better"));
  configWindows.dbForm.window()->activateWindow();
  for (const auto& request : {std::function<void()>([this] { configWindows.dbForm.btnAddNewClick(); }),
                              std::function<void()>([this] {
                                Select(QStringLiteral("alpha"));
                                configWindows.dbForm.btnEditClick();
                              })}) {
    fakes.windows->activated.clear();
    request();
    EXPECT_EQ(fakes.windows->activated, (std::vector<QString>{QStringLiteral("DBAdd")})) << "brought to the front";
    EXPECT_EQ(EntryEditor().window()->focusWidget(), EntryEditor().controlWidget(QStringLiteral("Text1")));
    EXPECT_EQ(EntryEditor().windowCaption(), QStringLiteral("Edit a Quote"));
    EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QStringLiteral("beta, better")) << "the draft stays";
    EXPECT_EQ(EntryEditor().caption(QStringLiteral("Hidden")), QStringLiteral("1"));
  }
  configWindows.dbAdd.command1Click();
  EXPECT_EQ(ListTexts(), (QStringList{"alpha", "beta, better"}));
}

// The list editor may show the other table by the time OK is pressed, or be
// closed: the text goes into the table the editor was opened for, and a list
// reopened reads it once.
TEST_F(DBAddTest, TheTextGoesIntoTheTableTheEditorWasOpenedFor) {
  drive.sayings({QStringLiteral("a quote")}).personal({QStringLiteral("a message")});
  OpenEditor("Sayings");
  configWindows.dbForm.btnAddNewClick();
  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("new quote"));
  OpenEditor("Personal");
  configWindows.dbAdd.command1Click();
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 a quote", "2 new quote"}));
  EXPECT_EQ(Rows(QStringLiteral("Personal")), (QStringList{"1 a message"}));
  EXPECT_EQ(ListTexts(), (QStringList{"a message"})) << "the Personal list is not the quotes'";

  configWindows.dbForm.btnAddNewClick();
  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("new message"));
  configWindows.dbForm.btnOKClick();
  configWindows.dbAdd.command1Click();
  EXPECT_FALSE(configWindows.dbForm.loaded()) << "the closed list editor stays closed";
  EXPECT_EQ(Rows(QStringLiteral("Personal")), (QStringList{"1 a message", "2 new message"}));
  OpenEditor("Personal");
  EXPECT_EQ(ListTexts(), (QStringList{"a message", "new message"})) << "once, not twice";
}

// An entry longer than the box's limit, or with characters outside the basic
// plane, is edited whole and stored back exactly when OK finds it unchanged.
TEST_F(DBAddTest, AStoredEntryIsShownWholeAndStoredBackExactly) {
  const QString stored = QStringLiteral("Q") + QStringLiteral("\U0001F600\U0001F1E9\U0001F1EA").repeated(70);
  drive.sayings({stored});
  OpenEditor("Sayings");
  Select(stored);
  configWindows.dbForm.btnEditClick();
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), stored);
  configWindows.dbAdd.command1Click();
  EXPECT_EQ(Rows(QStringLiteral("Sayings")).value(0).toUtf8(), (QStringLiteral("1 ") + stored).toUtf8());
  EXPECT_EQ(ListTexts(), (QStringList{stored}));
}

TEST_F(DBAddTest, AnEditReplacesTheOldRowAndRenumbersInNaturalOrder) {
  drive.sayings({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
  OpenEditor("Sayings");
  Edit(QStringLiteral("alpha"), QStringLiteral("delta"));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 beta", "2 gamma", "3 delta"}));
  EXPECT_EQ(ListTexts(), (QStringList{"beta", "delta", "gamma"}));

  Edit(QStringLiteral("gamma"), QString());
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 beta", "3 delta"})) << "an emptied text is deleted";
  EXPECT_EQ(ListTexts(), (QStringList{"beta", "delta"}));
}

TEST_F(DBAddTest, AnEditWhoseOldTextIsGoneStillAddsAndKeepsTheOldEntry) {
  drive.sayings({QStringLiteral("old"), QStringLiteral("other")});
  OpenEditor("Sayings");
  Select(QStringLiteral("old"));
  configWindows.dbForm.btnEditClick();
  drive.sayings({QStringLiteral("other")});  // meanwhile, elsewhere
  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("new"));
  configWindows.dbAdd.command1Click();
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 other", "2 new"}));
  EXPECT_EQ(ListTexts(), (QStringList{"new", "old", "other"}));
}

TEST_F(DBAddTest, AListChangedWhileEditingLosesTheEditedEntryNotItsNeighbour) {
  drive.sayings({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  OpenEditor("Sayings");
  Select(QStringLiteral("c"));
  configWindows.dbForm.btnEditClick();
  Select(QStringLiteral("a"));
  fakes.messageBoxes->answers = {IDYES};
  configWindows.dbForm.btnDeleteClick();  // "c" now stands where "b" was
  EntryEditor().setCaption(QStringLiteral("Text1"), QStringLiteral("d"));
  configWindows.dbAdd.command1Click();
  EXPECT_EQ(ListTexts(), (QStringList{"b", "d"}));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 b", "2 d"}));
}

TEST_F(DBAddTest, RenumberingAfterDeletesClosesTheGaps) {
  drive.sayings({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  OpenEditor("Sayings");
  fakes.messageBoxes->answers = {IDYES, IDYES};
  for (const char* text : {"1", "3"}) {
    Select(QString::fromLatin1(text));
    configWindows.dbForm.btnDeleteClick();
  }
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"2 2", "4 4"}));
  Add(QStringLiteral("5"));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 2", "2 4", "3 5"}));
}

TEST_F(DBAddTest, AFailedStoreIsReportedAndLeavesTableAndListAsTheyWere) {
  drive.sayings({QStringLiteral("keep me"), QStringLiteral("other")});
  {
    SQLite::Database raw(drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")).toStdString(), SQLite::OPEN_READWRITE);
    raw.exec("CREATE TRIGGER refuse BEFORE UPDATE OF RecNum ON Sayings WHEN NEW.RecNum = 2 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  OpenEditor("Sayings");
  Edit(QStringLiteral("keep me"), QStringLiteral("replaced"));
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Sorry, but the Glimmerby data file can not be written.\n"
                                          "The text was not stored; it is still here to try again."));
  EXPECT_EQ(shown[0].flags, platform::MB_OK + platform::MB_ICONSTOP);
  EXPECT_EQ(shown[0].title, QStringLiteral("Uh oh!"));
  EXPECT_TRUE(EntryEditor().loaded()) << "the text is still there to try again";
  EXPECT_EQ(EntryEditor().caption(QStringLiteral("Text1")), QStringLiteral("replaced"));
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 keep me", "2 other"}));
  EXPECT_EQ(ListTexts(), (QStringList{"keep me", "other"}));
}

TEST_F(DBAddTest, EnterInTheTextPressesOkAndEscCancelsWithoutWriting) {
  drive.sayings({QStringLiteral("x")});
  OpenEditor("Sayings");
  const auto press = [this](const QString& text, Qt::Key key) {
    // The offscreen platform lets the editor closed before take the new
    // one's activation with it when it is destroyed: it goes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    configWindows.dbForm.btnAddNewClick();
    EntryEditor().window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(EntryEditor().window()));
    EntryEditor().setFocusTo(QStringLiteral("Text1"));
    EntryEditor().setCaption(QStringLiteral("Text1"), text);
    QTest::keyClick(QApplication::focusWidget(), key);
  };
  press(QStringLiteral("never stored"), Qt::Key_Escape);
  EXPECT_FALSE(EntryEditor().loaded());
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 x"}));
  press(QStringLiteral("stored"), Qt::Key_Return);
  EXPECT_FALSE(EntryEditor().loaded());
  EXPECT_EQ(Rows(QStringLiteral("Sayings")), (QStringList{"1 x", "2 stored"}));
}

}  // namespace
