// SPDX-License-Identifier: GPL-3.0-or-later
// The run's text boxes take nothing from the clipboard: the password the
// owner copied before leaving does not unlock the screen when pasted, and
// neither "Leave a Message" nor the reader shows what the owner copied.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "main/Password.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;

const QString kSecret = QStringLiteral("open sesame");

class RunClipboardTest : public fixture::WindowTest {
 protected:
  RunClipboardTest() {
    UseDrive();
    QApplication::clipboard()->setText(kSecret);
  }
  ~RunClipboardTest() override { QApplication::clipboard()->clear(); }

  // Shows the window and pastes into each box as a passer-by would.
  void PasteInto(platform::Form& window, std::initializer_list<const char*> boxes) {
    window.show();
    window.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    for (const char* box : boxes) {
      window.setFocusTo(QString::fromLatin1(box));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    }
  }
  QString Text(platform::Form& window, const char* box) { return window.caption(QString::fromLatin1(box)); }

  fixture::StandIns standIns;
};

TEST_F(RunClipboardTest, ThePastedPasswordDoesNotUnlock) {
  drive.params({.UsePassword = -1, .Password = glim::HashPassword(kSecret)});
  Window("BlankForm").load();
  run.PassMode = 5;
  windows.pass.load();
  PasteInto(windows.pass, {"Text1"});
  EXPECT_EQ(Text(windows.pass, "Text1"), QString());
  windows.pass.command1Click();
  EXPECT_FALSE(fakes.programEnd->ended()) << "a pasted password ended the guarded run";
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown[0].text, QStringLiteral("Oops! Wrong password.\nPlease try again."));
}

TEST_F(RunClipboardTest, TheMessageWindowsShowNothingOfTheClipboard) {
  PasteInto(Window("Messager"), {"FromText", "MsgText"});
  EXPECT_EQ(Text(Window("Messager"), "FromText"), QString());
  EXPECT_EQ(Text(Window("Messager"), "MsgText"), QString());

  drive.messages({{QStringLiteral("Ann"), QStringLiteral("2024-07-01 09:05:07"), QStringLiteral("Back soon")}});
  PasteInto(Window("Reader"), {"FromText", "When", "Message"});
  EXPECT_EQ(Text(Window("Reader"), "FromText"), QStringLiteral("Ann"));
  EXPECT_EQ(Text(Window("Reader"), "When"), QStringLiteral("2024-07-01 09:05:07"));
  EXPECT_EQ(Text(Window("Reader"), "Message"), QStringLiteral("Back soon"));
}

}  // namespace
