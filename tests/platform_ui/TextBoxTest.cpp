// SPDX-License-Identifier: GPL-3.0-or-later
// Text boxes: the length limit of both kinds against typing, pasting and the
// program's own texts, and the password box's mask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>

#include "platform/FakeServices.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

platform::ControlDesign box(const char* name, bool multiLine, int maxLength) {
  auto design = control(name, ControlKind::TextBox, 120, 120, 3000, 1200);
  design.multiLine = multiLine;
  design.maxLength = maxLength;
  return design;
}

class TextBoxTest : public ::testing::Test {
 protected:
  TextBoxTest() {
    form.show();
    form.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
  }
  QWidget* focus(const char* name) {
    form.setFocusTo(QString::fromLatin1(name));
    return form.controlWidget(QString::fromLatin1(name));
  }
  QString text(const char* name) { return form.caption(QString::fromLatin1(name)); }

  platform::Fakes& fakes = platform::installFakes();
  TestForm form{{box("MsgText", true, 5), box("FromText", false, 5), box("Free", true, 0)}};
};

TEST_F(TextBoxTest, TypingBeyondTheLimitHasNoEffectInEitherKind) {
  for (const char* name : {"MsgText", "FromText"}) {
    QWidget* edit = focus(name);
    QTest::keyClicks(edit, QStringLiteral("abcdefg"));
    EXPECT_EQ(text(name), QStringLiteral("abcde")) << name;
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    EXPECT_EQ(text(name), QStringLiteral("abcdx")) << name;
  }
}

TEST_F(TextBoxTest, AFullMultiLineBoxTakesNoNewLineButStillEdits) {
  QWidget* edit = focus("MsgText");
  QTest::keyClicks(edit, QStringLiteral("ab"));
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, QStringLiteral("cd"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(text("MsgText"), QStringLiteral("ab\ncd")) << "a line break counts as one character";
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QStringLiteral("z"));
  EXPECT_EQ(text("MsgText"), QStringLiteral("z")) << "typing over a selection replaces it";
}

TEST_F(TextBoxTest, PastedTextIsCutToTheRoomLeft) {
  QApplication::clipboard()->setText(QStringLiteral("123456789"));
  auto* edit = static_cast<QPlainTextEdit*>(focus("MsgText"));
  QTest::keyClicks(edit, QStringLiteral("ab"));
  edit->paste();
  EXPECT_EQ(text("MsgText"), QStringLiteral("ab123"));
  edit->paste();
  EXPECT_EQ(text("MsgText"), QStringLiteral("ab123"));

  auto* free = static_cast<QPlainTextEdit*>(focus("Free"));
  free->paste();
  EXPECT_EQ(text("Free"), QStringLiteral("123456789")) << "no limit without a maximum length";
}

// A stored text longer than the limit is shown whole and read back exactly;
// it can be shortened and edited, never lengthened.
TEST_F(TextBoxTest, TheProgramsOwnTextIsKeptWholeAndNeverLengthened) {
  for (const char* name : {"MsgText", "FromText"}) {
    const QString stored = QStringLiteral("line1 line2");
    form.setCaption(QString::fromLatin1(name), stored);
    EXPECT_EQ(text(name), stored) << name;
    QWidget* edit = focus(name);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(text(name), stored) << name << ": no room for a key";
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(text(name), QStringLiteral("line1 line")) << name << ": still over the limit";
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("N"));
    EXPECT_EQ(text(name), QStringLiteral("line1 linN")) << name << ": a character typed over one";
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("abcdefg"));
    EXPECT_EQ(text(name), QStringLiteral("abcde")) << name << ": typed anew, the limit holds";
  }
  form.setCaption(QStringLiteral("Free"), QString());
  EXPECT_EQ(text("Free"), QString());
}

// The limit counts what a person sees as one character and never cuts one:
// typed one by one or pasted, each box takes five of them, whole.
TEST_F(TextBoxTest, TheLimitCountsCharactersAsTheyAreSeen) {
  const struct {
    const char* name;
    QString character;
  } cases[] = {
      {"letter", QStringLiteral("a")},
      {"accent after its letter", QStringLiteral("e\u0301")},
      {"emoji outside the basic plane", QStringLiteral("\U0001F600")},
      {"emoji with a skin tone", QStringLiteral("\U0001F44D\U0001F3FD")},
      {"flag", QStringLiteral("\U0001F1E9\U0001F1EA")},
      {"family joined by zero-width joiners", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")},
      {"ideograph outside the basic plane", QStringLiteral("\U00020000")},
  };
  for (const auto& c : cases) {
    for (const char* name : {"MsgText", "FromText"}) {
      const QString five = c.character.repeated(5);
      form.setCaption(QString::fromLatin1(name), QString());
      QWidget* edit = focus(name);
      for (int i = 0; i < 6; ++i) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, c.character, {});
      EXPECT_EQ(text(name), five) << c.name << " typed into " << name;

      form.setCaption(QString::fromLatin1(name), QStringLiteral("xxxx"));
      QTest::keyClick(edit, Qt::Key_End);
      QApplication::clipboard()->setText(c.character.repeated(3));
      QMetaObject::invokeMethod(edit, "paste");
      EXPECT_EQ(text(name), QStringLiteral("xxxx") + c.character) << c.name << " pasted into " << name;

      form.setCaption(QString::fromLatin1(name), QString());
      QApplication::clipboard()->setText(c.character.repeated(7));
      QMetaObject::invokeMethod(edit, "paste");
      EXPECT_EQ(text(name), five) << c.name << " pasted into an empty " << name;
    }
  }
}

TEST_F(TextBoxTest, APasswordBoxShowsStarsAndKeepsTheText) {
  auto design = box("Text1", false, 0);
  design.password = true;
  TestForm pass({design});
  pass.show();
  auto* edit = pass.control<QLineEdit>(QStringLiteral("Text1"));
  QTest::keyClicks(edit, QStringLiteral("secret"));
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), '*');
  EXPECT_EQ(pass.caption(QStringLiteral("Text1")), QStringLiteral("secret"));
}

}  // namespace
