// SPDX-License-Identifier: GPL-3.0-or-later
// The message reader: the window as designed, paging, edits written back,
// deleting, and the count of seen messages that the menu's " N New" is made of.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "main/Shared.h"
#include "platform/window/Twips.h"
#include "store/RecordSet.h"
#include "tests/messages/StoredMessages.h"
#include "tests/support/DesignCheck.h"
#include "tests/support/WindowFixture.h"

namespace {

using fixture::Message;
using glim::run;

const QList<Message> kThree = {
    {QStringLiteral("Ann"), QStringLiteral("2024-07-01 09:05:07"), QStringLiteral("Back at five")},
    {QStringLiteral("Bob"), QStringLiteral("2024-07-02 10:00:00"), QStringLiteral("Lunch?\nAt noon")},
    {QStringLiteral("Cy"), QStringLiteral("2024-07-03 23:59:59"), QStringLiteral("Your plant needs water")},
};

class ReaderTest : public fixture::WindowTest {
 protected:
  ReaderTest() {
    UseDrive();
    run.RunState = 7;
    run.InputArmed = glim::True;
  }

  // As the menu opens it: shown, and activated by the window system.
  void Open() {
    reader.show();
    reader.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(reader.window()));
  }
  void Bar(const char* button) {
    reader.controlWidget(QStringLiteral("Data1"))->findChild<QToolButton*>(QString::fromLatin1(button))->click();
  }
  void Click(const char* button) { reader.control<QPushButton>(QString::fromLatin1(button))->click(); }
  // The message on display.
  Message Shown() {
    return {reader.caption(QStringLiteral("FromText")), reader.caption(QStringLiteral("When")),
            reader.caption(QStringLiteral("Message"))};
  }
  void Type(const char* box, const QString& text) {
    reader.setFocusTo(QString::fromLatin1(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  bool Editable(const char* box) {
    QWidget* widget = reader.controlWidget(QString::fromLatin1(box));
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return !line->isReadOnly();
    return !static_cast<QPlainTextEdit*>(widget)->isReadOnly();
  }
  void ExpectNoCurrentMessage(const std::string& context) {
    EXPECT_EQ(Shown(), (Message{})) << context;
    for (const char* box : {"FromText", "When", "Message"}) EXPECT_FALSE(Editable(box)) << context << " " << box;
  }
  void ExpectNothingToDelete(const std::string& context) {
    const std::size_t before = fakes.messageBoxes->shown.size();
    const int beeps = fakes.beeper->count;
    Click("Deleter");
    ASSERT_EQ(fakes.messageBoxes->shown.size(), before + 1) << context;
    const platform::ShownMessage& box = fakes.messageBoxes->shown.back();
    EXPECT_EQ(box.text, QStringLiteral("There is no current record to be deleted.")) << context;
    EXPECT_EQ(box.title, QStringLiteral("Delete a Record")) << context;
    EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONSTOP) << context;
    EXPECT_EQ(fakes.beeper->count, beeps + 1) << context;
    EXPECT_TRUE(reader.loaded()) << context;
  }

  glim::Reader& reader = messageWindows.reader;
};

TEST_F(ReaderTest, TheWindowIsLaidOutAsDesigned) {
  Open();
  QWidget* window = reader.window();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Read Messages"));
  EXPECT_EQ(reader.width(), 6135);
  EXPECT_EQ(reader.height(), 5295);
  // A window of the running saver: no window manager gives it a frame or a
  // control box; its own title strip shows the caption.
  EXPECT_EQ(fakes.windows->roles[QStringLiteral("Reader")], platform::WindowRole::Dialog);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
  const fixture::DesignedControl controls[] = {
      {"Label1", 0, 240, 735, 255, "From"},
      {"Panel3D1", 720, 120, 3975, 495, nullptr},
      {"FromText", 120, 120, 3735, 285, nullptr},
      {"Label2", 0, 720, 735, 255, "When:"},
      {"Panel3D2", 720, 600, 3975, 495, nullptr},
      {"When", 120, 120, 3735, 285, nullptr},
      {"Panel3D3", 240, 1200, 5655, 3135, nullptr},
      {"Message", 120, 120, 5415, 2895, nullptr},
      {"Data1", 360, 4320, 5415, 270, "                 Page Through Messages"},
      {"Deleter", 2400, 4680, 1575, 495, "&Delete Message"},
      {"BtnCancel", 4200, 4680, 1575, 495, "&OK"},
  };
  for (const auto& c : controls) fixture::ExpectAsDesigned(reader, c);
  EXPECT_EQ(reader.controlWidget(QStringLiteral("Label1"))->font().pointSizeF(), 9.75);
  EXPECT_EQ(reader.Data1().recordSource(), QStringLiteral("Messages"));
  EXPECT_EQ(reader.Data1().databaseName(), QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));

  reader.setFocusTo(QStringLiteral("FromText"));
  for (const char* next : {"When", "Message", "BtnCancel", "Deleter", "FromText"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

TEST_F(ReaderTest, LoadingTakesOverFromTheMenu) {
  Window("Feature").load();
  run.FeatureLoaded = glim::True;
  Open();
  EXPECT_FALSE(Window("Feature").loaded());
  EXPECT_EQ(run.FeatureLoaded, glim::False);
  EXPECT_EQ(run.ReaderLoaded, glim::True);
  ASSERT_FALSE(fakes.windows->sysModal.empty());
  EXPECT_EQ(fakes.windows->sysModal.back(), QStringLiteral("Reader"));
  ASSERT_FALSE(fakes.windows->topmost.empty());
  EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Reader"));
  EXPECT_EQ(reader.top(), platform::screenHeightTwips() / 8);
  EXPECT_EQ(reader.left(), (platform::screenWidthTwips() - 6135) / 2);
}

TEST_F(ReaderTest, TheBarPagesThroughTheMessagesAndStopsAtBothEnds) {
  drive.messages(kThree);
  Open();
  EXPECT_EQ(Shown(), kThree[0]) << "the first message, its time as stored";
  const std::pair<const char*, int> steps[] = {{"Next", 1}, {"Next", 2}, {"Next", 2}, {"Previous", 1},
                                               {"First", 0}, {"Previous", 0}, {"Last", 2}};
  for (const auto& [button, expected] : steps) {
    Bar(button);
    EXPECT_EQ(Shown(), kThree[expected]) << button << " to " << expected;
  }
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

TEST_F(ReaderTest, AnEditIsWrittenBackWhenPagingActivatingAndClosing) {
  drive.messages(kThree);
  QList<Message> expected = kThree;
  expected[0].Message += QStringLiteral(" today");
  expected[1].From += QStringLiteral("by");
  expected[2].When = QStringLiteral("2024-07-04 08:00:00");
  Open();
  Type("Message", QStringLiteral(" today"));
  Bar("Next");
  Type("FromText", QStringLiteral("by"));
  reader.formActivate();
  EXPECT_EQ(Shown(), expected[0]) << "activation shows the first message again";
  Bar("Last");
  reader.setFocusTo(QStringLiteral("When"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2024-07-04 08:00"));
  Click("BtnCancel");
  EXPECT_FALSE(reader.loaded());
  EXPECT_EQ(fixture::StoredMessages(drive), expected);
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

// When holds a date and time: text that is none is refused with a message, the
// box shows the stored value again, and the row's other edits are written.
TEST_F(ReaderTest, AWhenThatIsNoDateIsRefusedAndTheStoredOneKept) {
  drive.messages(kThree);
  QList<Message> expected = kThree;
  expected[0].Message += QStringLiteral(" today");
  Open();
  Type("When", QStringLiteral("-ish"));
  Type("Message", QStringLiteral(" today"));
  Bar("Next");
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  const platform::ShownMessage& box = fakes.messageBoxes->shown.front();
  EXPECT_EQ(box.text, QStringLiteral("Sorry, but \"2024-07-01 09:05:07-ish\" is not a date and time.\n"
                                     "Please write one as 2024-07-01 09:05:07.\nThe When box keeps the value it had."));
  EXPECT_EQ(box.title, QStringLiteral("Oops!"));
  EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  EXPECT_EQ(fakes.beeper->count, 1);
  EXPECT_EQ(Shown(), kThree[1]) << "the move goes on";
  EXPECT_EQ(fixture::StoredMessages(drive), expected);

  reader.setCaption(QStringLiteral("When"), QStringLiteral("yesterday-ish"));
  Click("BtnCancel");
  EXPECT_EQ(fakes.messageBoxes->shown.size(), 2u) << "refused on closing as well";
  EXPECT_EQ(fixture::StoredMessages(drive), expected);
}

// A field only looked at is not written: a Null stays Null.
TEST_F(ReaderTest, PagingWithoutEditsWritesNothing) {
  store::Database db = drive.messages(kThree).db();
  {
    store::RecordSet rows = db.openRecordset(QStringLiteral("Messages"));
    rows.edit();
    rows.setField(QStringLiteral("From"), QVariant());
    rows.update();
  }
  Open();
  Bar("Next");
  Bar("First");
  Click("BtnCancel");
  store::RecordSet rows = db.openRecordset(QStringLiteral("Messages"));
  EXPECT_TRUE(rows.field(QStringLiteral("From")).isNull());
}

TEST_F(ReaderTest, DeletingTheMiddleMessageShowsTheNextOne) {
  drive.messages(kThree);
  Open();
  Bar("Next");
  Type("Message", QStringLiteral(" (edited, then deleted)"));
  Click("Deleter");
  EXPECT_EQ(Shown(), kThree[2]);
  EXPECT_EQ(fixture::StoredMessages(drive), (QList<Message>{kThree[0], kThree[2]}));
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

TEST_F(ReaderTest, DeletingTheLastMessageMovesPastTheEndAndAFurtherDeleteIsRefused) {
  drive.messages(kThree);
  Open();
  Bar("Last");
  Click("Deleter");
  ExpectNoCurrentMessage("past the end");
  EXPECT_EQ(fixture::StoredMessages(drive), kThree.mid(0, 2));
  ExpectNothingToDelete("past the end");
  EXPECT_EQ(fixture::StoredMessages(drive), kThree.mid(0, 2));
  Bar("Next");
  EXPECT_EQ(Shown(), kThree[1]) << "the bar goes back to the last message";
}

// The box that refuses a delete or a date gives the focus back to the reader:
// the reader keeps its place, so the next Delete is not the first message's.
TEST_F(ReaderTest, ABoxOverTheReaderLeavesItOnTheMessageItShowed) {
  drive.messages(kThree);
  Open();
  Bar("Last");
  QWidget box;
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  box.close();
  reader.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(reader.window()));
  EXPECT_EQ(Shown(), kThree[2]);
}

TEST_F(ReaderTest, AnEmptyTableShowsEmptyBoxesAndHasNothingToDelete) {
  Open();
  ExpectNoCurrentMessage("empty table");
  for (const char* button : {"First", "Previous", "Next", "Last"}) Bar(button);
  ExpectNoCurrentMessage("after paging");
  ExpectNothingToDelete("empty table");
}

TEST_F(ReaderTest, DeletingEveryMessageLeavesAnEmptyTable) {
  drive.messages(kThree);
  Open();
  for (int i = 0; i < 3; ++i) Click("Deleter");
  ExpectNoCurrentMessage("all deleted");
  EXPECT_TRUE(fixture::StoredMessages(drive).isEmpty());
  Bar("Previous");
  ExpectNothingToDelete("all deleted");
}

TEST_F(ReaderTest, OkEnterEscAndTheCloseBoxAllCloseItAndResumeTheSaver) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"OK", [this] { Click("BtnCancel"); }},
      {"Enter", [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
      {"Esc", [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      {"close box", [this] { reader.window()->close(); }},
  };
  for (const auto& [way, close] : ways) {
    Open();
    run.InputArmed = glim::True;
    reader.setFocusTo(QStringLiteral("FromText"));
    close();
    EXPECT_EQ(run.InputArmed, glim::False) << way;
    EXPECT_FALSE(reader.loaded()) << way;
    EXPECT_EQ(run.ReaderLoaded, glim::False) << way;
    EXPECT_TRUE(windows.banner.loaded()) << way;
    EXPECT_EQ(run.RunState, 1) << way;
    EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Banner")) << way;
    windows.banner.unload();
  }
}

// OK is the default button: Enter in the message box presses it, as it does
// anywhere in the window, and adds no line break that would be written back.
TEST_F(ReaderTest, EnterInTheMessageBoxClosesTheReaderAndLeavesTheMessageAsItWas) {
  drive.messages(kThree);
  Open();
  reader.setFocusTo(QStringLiteral("Message"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(reader.loaded());
  EXPECT_TRUE(windows.banner.loaded());
  EXPECT_EQ(run.RunState, 1);
  EXPECT_EQ(fixture::StoredMessages(drive), kThree);
}

// The menu shows the rows beyond the count taken when the reader last closed
// as new.
TEST_F(ReaderTest, ClosingCountsTheMessagesAsSeenSoThatOnlyLaterOnesAreNew) {
  drive.messageCount(5);
  Open();
  Click("BtnCancel");
  EXPECT_EQ(run.SeenMessageCount, 5);

  windows.banner.unload();
  auto& messager = messageWindows.messager;
  messager.show();
  messager.setCaption(QStringLiteral("FromText"), QStringLiteral("Dee"));
  messager.setCaption(QStringLiteral("MsgText"), QStringLiteral("One more"));
  messager.control<QPushButton>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(fixture::StoredMessages(drive).size() - run.SeenMessageCount, 1) << "one new message";

  windows.banner.unload();
  Open();
  Click("Deleter");
  Click("Deleter");
  Click("BtnCancel");
  EXPECT_EQ(run.SeenMessageCount, 4) << "deleting lowers the count stored on closing";
}

TEST_F(ReaderTest, AMissingDataFileIsReportedOnceAndLeavesTheSeenCountAsItWas) {
  drive.withoutDatabase();
  run.SeenMessageCount = 3;
  Open();
  reader.formActivate();
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u) << "reported once, however often the window is activated";
  EXPECT_EQ(fakes.messageBoxes->shown[0].flags, platform::MB_OK | platform::MB_ICONSTOP);
  ExpectNoCurrentMessage("no data file");
  Bar("Next");
  ExpectNothingToDelete("no data file");
  Click("BtnCancel");
  EXPECT_FALSE(reader.loaded());
  EXPECT_TRUE(windows.banner.loaded());
  EXPECT_EQ(run.SeenMessageCount, 3);
}

}  // namespace
