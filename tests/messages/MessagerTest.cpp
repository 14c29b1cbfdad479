// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a message: the window as designed, what OK stores (and when it
// stores nothing), the text limits, the keys, and a data file that cannot be
// written.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "main/Shared.h"
#include "platform/window/LineTextBox.h"
#include "platform/window/Twips.h"
#include "store/Sql.h"
#include "tests/messages/StoredMessages.h"
#include "tests/support/DesignCheck.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;

class MessagerTest : public fixture::WindowTest {
 protected:
  MessagerTest() {
    UseDrive();
    fakes.clock->time = QDateTime(QDate(2024, 7, 1), QTime(9, 5, 7));
    run.RunState = 7;
    run.InputArmed = glim::True;
  }

  // As the menu opens it: shown, then the focus into the name box.
  void Open() {
    messager.show();
    messager.setFocusTo(QStringLiteral("FromText"));
    messager.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(messager.window()));
  }
  void Fill(const QString& from, const QString& message) {
    messager.setCaption(QStringLiteral("FromText"), from);
    messager.setCaption(QStringLiteral("MsgText"), message);
  }
  void Click(const char* button) { messager.control<QPushButton>(QString::fromLatin1(button))->click(); }
  QWidget* Box(const char* name) { return messager.controlWidget(QString::fromLatin1(name)); }
  QString Text(const char* name) { return messager.caption(QString::fromLatin1(name)); }
  void Press(const char* focus, Qt::Key key) {
    messager.setFocusTo(QString::fromLatin1(focus));
    QTest::keyClick(QApplication::focusWidget(), key);
  }

  // The saver runs again from the first step of its start-up sequence, and
  // the banner's load has closed this window.
  void ExpectResumed(const std::string& context = {}) {
    EXPECT_TRUE(windows.banner.loaded()) << context;
    EXPECT_TRUE(windows.banner.timer(QStringLiteral("Timer2")).running()) << context;
    EXPECT_EQ(run.RunState, 1) << context;
    EXPECT_EQ(run.InputArmed, glim::False) << context;
    EXPECT_FALSE(messager.loaded()) << context;
    EXPECT_EQ(run.MessagerLoaded, glim::False) << context;
    ASSERT_FALSE(fakes.windows->topmost.empty()) << context;
    EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Banner")) << context;
  }

  glim::Messager& messager = messageWindows.messager;
};

TEST_F(MessagerTest, TheWindowIsLaidOutAsDesigned) {
  Open();
  QWidget* window = messager.window();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Leave a Message"));
  EXPECT_EQ(messager.width(), 6060);
  EXPECT_EQ(messager.height(), 5280);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint) << "no control box";
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(window->font().pointSizeF(), 12);
  EXPECT_TRUE(window->font().bold());

  const fixture::DesignedControl controls[] = {
      {"Label2", 120, 240, 855, 255, "&From:"},       {"Panel3D2", 1080, 120, 3615, 495, nullptr},
      {"FromText", 120, 120, 3375, 285, ""},          {"Label1", 360, 720, 1935, 255, "&Message:"},
      {"Panel3D3", 240, 960, 5655, 3135, nullptr},    {"MsgText", 120, 120, 5415, 2895, ""},
      {"Command2", 3480, 4320, 975, 495, "&Cancel"}, {"Command1", 4800, 4320, 975, 495, "&OK"},
  };
  for (const auto& c : controls) fixture::ExpectAsDesigned(messager, c);
  EXPECT_EQ(Box("FromText")->parentWidget(), Box("Panel3D2"));
  EXPECT_EQ(Box("MsgText")->parentWidget(), Box("Panel3D3"));
  for (const char* label : {"Label1", "Label2"}) {
    EXPECT_EQ(Box(label)->font().pointSizeF(), 9.75) << label;
    EXPECT_TRUE(Box(label)->font().bold()) << label;
  }
  EXPECT_TRUE(messager.control<QLabel>(QStringLiteral("Label2"))->alignment() & Qt::AlignRight);
  EXPECT_EQ(messager.control<platform::LineTextBox>(QStringLiteral("FromText"))->characterLimit(), 35);
  EXPECT_FALSE(messager.control<QPushButton>(QStringLiteral("Command1"))->isDefault());

  EXPECT_EQ(QApplication::focusWidget(), Box("FromText"));
  for (const char* next : {"MsgText", "Command2", "Command1"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

TEST_F(MessagerTest, LoadingTakesOverFromTheMenuAndTheBanner) {
  windows.banner.load();
  Window("Feature").load();
  run.FeatureLoaded = glim::True;
  Open();
  EXPECT_FALSE(windows.banner.loaded());
  EXPECT_FALSE(Window("Feature").loaded());
  EXPECT_EQ(run.FeatureLoaded, glim::False);
  EXPECT_EQ(run.MessagerLoaded, glim::True);
  ASSERT_FALSE(fakes.windows->sysModal.empty());
  EXPECT_EQ(fakes.windows->sysModal.back(), QStringLiteral("Messager"));
  ASSERT_FALSE(fakes.windows->topmost.empty());
  EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Messager"));
  EXPECT_TRUE(messager.window()->isVisible());
  EXPECT_EQ(messager.top(), platform::screenHeightTwips() / 8);
  EXPECT_EQ(messager.left(), (platform::screenWidthTwips() - 6060) / 2);
}

TEST_F(MessagerTest, OkStoresTheTypedTextsWithTheTimeOfTheClickAndResumes) {
  QString message;
  for (int line = 1; message.size() < 3000; ++line) message += QStringLiteral("Line %1 of a long note.\n").arg(line);
  message.truncate(3000);
  ASSERT_TRUE(message.contains(QLatin1Char('\n')));
  Open();
  Fill(QStringLiteral("  Ann Example "), message);
  Click("Command1");

  const fixture::Message stored{QStringLiteral("  Ann Example "), QStringLiteral("2024-07-01 09:05:07"), message};
  EXPECT_EQ(fixture::StoredMessages(drive), QList<fixture::Message>{stored});
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  ExpectResumed();

  Open();
  EXPECT_EQ(Text("FromText"), QString());
  EXPECT_EQ(Text("MsgText"), QString());
}

TEST_F(MessagerTest, AnIncompleteMessageIsDiscardedWithoutAWord) {
  const struct {
    const char* from;
    const char* message;
  } cases[] = {{"Ann", ""}, {"Ann", "    "}, {"   ", "Back at five"}, {"", "Back at five"}, {"", ""}};
  for (const auto& c : cases) {
    const std::string context = std::string("from '") + c.from + "', message '" + c.message + "'";
    Open();
    Fill(QString::fromLatin1(c.from), QString::fromLatin1(c.message));
    Click("Command1");
    ExpectResumed(context);
    windows.banner.unload();
  }
  EXPECT_TRUE(fixture::StoredMessages(drive).isEmpty());
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

TEST_F(MessagerTest, CancelAndEscAnywhereStoreNothingAndResume) {
  Open();
  Fill(QStringLiteral("Ann"), QStringLiteral("Back at five"));
  Click("Command2");
  ExpectResumed("Cancel");
  for (const char* focus : {"FromText", "MsgText", "Command1"}) {
    windows.banner.unload();
    Open();
    Fill(QStringLiteral("Ann"), QStringLiteral("Back at five"));
    Press(focus, Qt::Key_Escape);
    ExpectResumed(std::string("Esc in ") + focus);
  }
  EXPECT_TRUE(fixture::StoredMessages(drive).isEmpty());
}

TEST_F(MessagerTest, EnterStartsANewLineInTheMessageAndIsNoOkElsewhere) {
  Open();
  messager.setFocusTo(QStringLiteral("MsgText"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("one"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("two"));
  EXPECT_EQ(Text("MsgText"), QStringLiteral("one\ntwo"));
  messager.setCaption(QStringLiteral("FromText"), QStringLiteral("Ann"));
  Press("FromText", Qt::Key_Return);
  EXPECT_TRUE(messager.loaded());
  EXPECT_TRUE(fixture::StoredMessages(drive).isEmpty());
}

TEST_F(MessagerTest, TypingBeyondTheLimitsHasNoEffect) {
  Open();
  const struct {
    const char* box;
    int limit;
  } boxes[] = {{"FromText", 35}, {"MsgText", 3000}};
  for (const auto& b : boxes) {
    const QString almost(b.limit - 1, QLatin1Char('a'));
    messager.setCaption(QString::fromLatin1(b.box), almost);
    messager.setFocusTo(QString::fromLatin1(b.box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    EXPECT_EQ(Text(b.box), almost + QStringLiteral("x")) << b.box;
  }
}

TEST_F(MessagerTest, ClickingALabelPutsTheFocusIntoItsBox) {
  Open();
  QTest::mouseClick(Box("Label1"), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), Box("MsgText"));
  QTest::mouseClick(Box("Label2"), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), Box("FromText"));
}

// A message that cannot be stored is not lost: the passer-by is told, and the
// window keeps what was typed, to try again or to cancel. Each case breaks
// the file further.
TEST_F(MessagerTest, AMessageThatCannotBeStoredIsReportedAndKeptInTheWindow) {
  const std::pair<const char*, std::function<void()>> failures[] = {
      {"the write refused",
       [this] {
         store::sql::executeScript(drive.db().sqlite(),
                                   QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Messages "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
       }},
      {"no Messages table",
       [this] { store::sql::executeScript(drive.db().sqlite(), QStringLiteral("DROP TABLE Messages")); }},
      {"no data file", [this] { drive.withoutDatabase(); }},
  };
  for (const auto& [what, breakIt] : failures) {
    breakIt();
    platform::installFakes();
    Open();
    Fill(QStringLiteral("Ann"), QStringLiteral("Back at five"));
    Click("Command1");
    ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u) << what;
    EXPECT_EQ(fakes.messageBoxes->shown[0].flags, platform::MB_OK | platform::MB_ICONSTOP) << what;
    EXPECT_EQ(fakes.messageBoxes->shown[0].title, QStringLiteral("Message Not Stored")) << what;
    EXPECT_TRUE(fakes.messageBoxes->shown[0].text.contains(QStringLiteral("can not be written"))) << what;
    EXPECT_EQ(fakes.beeper->count, 1) << what;
    EXPECT_TRUE(messager.loaded()) << what;
    EXPECT_EQ(Text("FromText"), QStringLiteral("Ann")) << what;
    EXPECT_EQ(Text("MsgText"), QStringLiteral("Back at five")) << what;
    EXPECT_FALSE(windows.banner.loaded()) << what << ": the saver must not resume over the message";
    Click("Command2");
    ExpectResumed(what);
    windows.banner.unload();
  }
}

// Another process holds the write lock for 8 s: the passer-by waits longer
// than other writes do, and the message is stored once the lock is let go.
TEST_F(MessagerTest, AMessageWaitsForAWriteLockThatAnotherProcessHoldsForEightSeconds) {
  QProcess holder;
  holder.start(QStringLiteral(GLIM_LOCK_HELPER),
               {drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB")), QStringLiteral("8000")});
  ASSERT_TRUE(holder.waitForReadyRead(10000)) << "the helper took no lock";
  ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
  Open();
  Fill(QStringLiteral("Ann"), QStringLiteral("Back at five"));
  Click("Command1");
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  EXPECT_EQ(fixture::StoredMessages(drive).size(), 1);
  ExpectResumed();
  EXPECT_TRUE(holder.waitForFinished(10000));
  EXPECT_EQ(holder.exitCode(), 0);
}

}  // namespace
