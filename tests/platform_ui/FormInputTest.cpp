// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and the mouse as the window base routes them: Enter and Esc to the
// default and cancel buttons, key preview, label mnemonics, presses on passive
// controls reaching the window, and errors in handlers reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <stdexcept>

#include "platform/FakeServices.h"
#include "platform/window/Twips.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

// A message window's controls: a name box, a multi-line box, a default, a
// cancel and a plain button, and a mnemonic label before the name box.
std::vector<platform::ControlDesign> dialogControls() {
  auto label = control("Label2", ControlKind::Label, 120, 240, 855, 255, "&From:");
  auto name = control("Text1", ControlKind::TextBox, 1080, 120, 3375, 285);
  name.tabIndex = 0;
  auto message = control("MsgText", ControlKind::TextBox, 240, 960, 5415, 2895);
  message.multiLine = true;
  message.tabIndex = 1;
  auto ok = control("Command1", ControlKind::Button, 4800, 4320, 975, 495, "&OK");
  ok.isDefault = true;
  ok.tabIndex = 2;
  auto cancel = control("Command2", ControlKind::Button, 3480, 4320, 975, 495, "&Cancel");
  cancel.isCancel = true;
  cancel.tabIndex = 3;
  auto other = control("Command3", ControlKind::Button, 120, 4320, 975, 495, "&Other");
  other.tabIndex = 4;
  return {label, name, message, ok, cancel, other};
}

// The same with a menu bar: "&Options" holding "&Select".
std::vector<platform::ControlDesign> dialogWithMenuControls() {
  auto controls = dialogControls();
  auto options = control("Options", ControlKind::Menu, 0, 0, 0, 0, "&Options");
  auto item = control("Select", ControlKind::Menu, 0, 0, 0, 0, "&Select");
  item.parent = QStringLiteral("Options");
  controls.push_back(options);
  controls.push_back(item);
  return controls;
}

platform::FormDesign dialogDesign(bool keyPreview) {
  platform::FormDesign design = uitest::sized(6060, 5280);
  design.keyPreview = keyPreview;
  return design;
}

class FormInputTest : public ::testing::Test {
 protected:
  // Shows the window active, counting the clicks of the dialog's buttons.
  void open(TestForm& form) {
    form.onConnect = [this, &form] {
      for (const char* name : {"Command1", "Command2", "Command3"}) {
        form.onClick(QString::fromLatin1(name), [this, name] { ++clicks[name]; });
      }
    };
    activate(form);
  }
  void activate(TestForm& form) {
    form.show();
    form.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
  }
  void press(TestForm& form, const char* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    form.setFocusTo(QString::fromLatin1(focus));
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  platform::Fakes& fakes = platform::installFakes();
  std::map<std::string, int> clicks;
};

TEST_F(FormInputTest, EnterAndEscReachTheButtonsAClassicFormWould) {
  const struct {
    const char* focus;
    Qt::Key key;
    const char* clicked;  // nullptr: no button
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  } cases[] = {
      {"Text1", Qt::Key_Return, "Command1"},   {"Text1", Qt::Key_Enter, "Command1"},
      {"Command3", Qt::Key_Return, "Command3"}, {"Command2", Qt::Key_Return, "Command2"},
      {"MsgText", Qt::Key_Return, "Command1"},  {"Text1", Qt::Key_Escape, "Command2"},
      {"MsgText", Qt::Key_Escape, "Command2"},  {"Command1", Qt::Key_Escape, "Command2"},
      {"MsgText", Qt::Key_Return, nullptr, Qt::ControlModifier},
      {"MsgText", Qt::Key_Enter, nullptr, Qt::ControlModifier},
      {"Text1", Qt::Key_Return, "Command1", Qt::ControlModifier},
  };
  for (const auto& c : cases) {
    TestForm form(dialogControls(), dialogDesign(false));
    clicks.clear();
    open(form);
    press(form, c.focus, c.key, c.modifiers);
    const int total = clicks["Command1"] + clicks["Command2"] + clicks["Command3"];
    if (c.clicked) {
      EXPECT_EQ(clicks[c.clicked], 1) << c.focus << " " << c.key;
      EXPECT_EQ(total, 1) << c.focus << " " << c.key;
    } else {
      EXPECT_EQ(total, 0) << c.focus << " " << c.key;
    }
  }
}

TEST_F(FormInputTest, WithoutADefaultButtonEnterInTheMultiLineBoxStartsANewLine) {
  auto controls = dialogControls();
  for (auto& c : controls) c.isDefault = false;
  TestForm form(controls, dialogDesign(false));
  open(form);
  form.setFocusTo(QStringLiteral("MsgText"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("one"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("two"));
  EXPECT_EQ(form.caption(QStringLiteral("MsgText")), QStringLiteral("one\ntwo"));
}

// As in the classic multi-line box: Enter is the default button's, Ctrl+Enter
// the box's new line, within the box's limit.
TEST_F(FormInputTest, CtrlEnterStartsANewLineWhereEnterPressesTheDefaultButton) {
  auto controls = dialogControls();
  controls[2].maxLength = 8;
  TestForm form(controls, dialogDesign(false));
  open(form);
  form.setFocusTo(QStringLiteral("MsgText"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("one"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("two"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(form.caption(QStringLiteral("MsgText")), QStringLiteral("one\ntwo\n")) << "the ninth character is refused";
  EXPECT_EQ(clicks["Command1"], 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(clicks["Command1"], 1);
}

TEST_F(FormInputTest, WithoutADefaultOrCancelButtonEnterAndEscDoNothing) {
  auto controls = dialogControls();
  for (auto& c : controls) c.isDefault = c.isCancel = false;
  TestForm form(controls, dialogDesign(false));
  open(form);
  press(form, "Text1", Qt::Key_Return);
  press(form, "Text1", Qt::Key_Escape);
  EXPECT_EQ(clicks["Command1"] + clicks["Command2"] + clicks["Command3"], 0);
}

TEST_F(FormInputTest, KeyPreviewShowsKeysToTheWindowFirstAndAcceptedOnesStopThere) {
  for (bool preview : {true, false}) {
    TestForm form(dialogControls(), dialogDesign(preview));
    form.onKey = [](QKeyEvent* event) {
      if (event->key() == Qt::Key_A) event->accept();
    };
    open(form);
    form.setFocusTo(QStringLiteral("Text1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    if (preview) {
      EXPECT_EQ(form.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B}));
      EXPECT_EQ(form.caption(QStringLiteral("Text1")), QStringLiteral("b"));
    } else {
      EXPECT_TRUE(form.keys.empty());
      EXPECT_EQ(form.caption(QStringLiteral("Text1")), QStringLiteral("ab"));
    }
  }
}

TEST_F(FormInputTest, AWindowWithoutFocusableControlsGetsEveryKey) {
  TestForm form({control("Picture1", ControlKind::Picture, 0, 0, 300, 300)});
  activate(form);
  QTest::keyClick(form.window(), Qt::Key_X);
  QTest::keyClick(form.window(), Qt::Key_Return);
  EXPECT_EQ(form.keys, (std::vector<int>{Qt::Key_X, Qt::Key_Return}));
}

TEST_F(FormInputTest, ALabelsMnemonicShowsUnderlinedAndMovesTheFocusToTheNextControl) {
  TestForm form(dialogControls(), dialogDesign(false));
  open(form);
  auto* label = form.control<QLabel>(QStringLiteral("Label2"));
  EXPECT_EQ(label->buddy(), form.controlWidget(QStringLiteral("Text1")));
  form.setFocusTo(QStringLiteral("Command3"));
  QTest::keyClick(form.window(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.controlWidget(QStringLiteral("Text1")));
}

// The dialog's menu bar has "&Options" and its default button is "&OK": as on
// Windows the menu has Alt+O, before the button and after a new caption too;
// the button takes Enter and clicks, and a key no menu has stays the button's.
TEST_F(FormInputTest, AButtonsAccessKeyThatAMenuOfTheMenuBarHasOpensTheMenu) {
  TestForm form(dialogWithMenuControls(), dialogDesign(false));
  open(form);
  auto* ok = form.control<QPushButton>(QStringLiteral("Command1"));
  EXPECT_EQ(ok->text(), QStringLiteral("&OK")) << "the caption stays";
  QMenu* menu = form.menuItem(QStringLiteral("Options"))->menu();
  for (const char* caption : {"&OK", "&Okay"}) {
    form.setCaption(QStringLiteral("Command1"), QString::fromLatin1(caption));
    press(form, "Text1", Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000)) << caption << ": the menu opens";
    EXPECT_EQ(clicks["Command1"], 0) << caption;
    menu->close();
  }
  press(form, "Text1", Qt::Key_Return);
  EXPECT_EQ(clicks["Command1"], 1) << "Enter presses the default button";
  press(form, "Text1", Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks["Command2"] == 1; }, 1000)) << "no menu has Alt+C";
}

// As on Windows, Esc in an open menu closes it and leaves the menu bar, and
// only a further Esc reaches the cancel button: leaving a menu the usual way
// must not cancel the whole window.
TEST_F(FormInputTest, EscLeavingAMenuDoesNotPressTheCancelButton) {
  TestForm form(dialogWithMenuControls(), dialogDesign(false));
  open(form);
  QMenu* menu = form.menuItem(QStringLiteral("Options"))->menu();
  press(form, "Text1", Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000));
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 1000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(clicks["Command2"], 0) << "the Esc that leaves the menu bar";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(clicks["Command2"], 1) << "the next Esc is the window's";
}

TEST_F(FormInputTest, TheFirstControlInTabOrderHasTheFocusAndTabFollowsTheOrder) {
  auto controls = dialogControls();
  std::swap(controls[1], controls[5]);  // the design table's order does not matter
  TestForm form(controls, dialogDesign(false));
  open(form);
  EXPECT_EQ(QApplication::focusWidget(), form.controlWidget(QStringLiteral("Text1")));
  for (const char* next : {"MsgText", "Command1", "Command2", "Command3"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

TEST_F(FormInputTest, PressesOnPassiveControlsReachTheWindowInItsTwips) {
  auto panel = control("Panel3D1", ControlKind::Panel, 600, 300, 3000, 1500);
  auto label = control("Label1", ControlKind::Label, 150, 150, 1200, 300, "Inside");
  label.parent = QStringLiteral("Panel3D1");
  TestForm form({panel, label, control("Picture1", ControlKind::Picture, 3900, 300, 600, 600)},
                dialogDesign(false));
  activate(form);
  for (const char* name : {"Label1", "Panel3D1", "Picture1"}) {
    form.downs.clear();
    QWidget* target = form.controlWidget(QString::fromLatin1(name));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    const QPoint inWindow = target->mapTo(form.window(), QPoint(3, 4));
    ASSERT_EQ(form.downs.size(), 1u) << name;
    EXPECT_EQ(form.downs[0], QPoint(platform::pixelsToTwipsX(inWindow.x()), platform::pixelsToTwipsY(inWindow.y())))
        << name;
  }
}

TEST_F(FormInputTest, ALabelWithAClickHandlerTakesItsClicks) {
  TestForm form(dialogControls(), dialogDesign(false));
  form.onConnect = [&form] {
    form.onClick(QStringLiteral("Label2"), [&form] { form.setFocusTo(QStringLiteral("MsgText")); });
  };
  activate(form);
  QTest::mouseClick(form.controlWidget(QStringLiteral("Label2")), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), form.controlWidget(QStringLiteral("MsgText")));
  EXPECT_TRUE(form.downs.empty());
  EXPECT_THROW(form.onClick(QStringLiteral("Text1"), [] {}), std::logic_error);
}

TEST_F(FormInputTest, MouseMovesReachTheWindowInTwips) {
  TestForm form;
  form.show();
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), form.window()->mapToGlobal(QPointF(10, 20)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form.window(), &move);
  ASSERT_EQ(form.moves.size(), 1u);
  EXPECT_EQ(form.moves[0], QPoint(platform::pixelsToTwipsX(10), platform::pixelsToTwipsY(20)));
}

// A box that comes and goes over the window gives the focus back without an
// activation: the reader would otherwise jump back to its first message.
TEST_F(FormInputTest, OnlyAShowingOrAMoveFromAnotherFormRunsTheActivateHandler) {
  TestForm form;
  activate(form);
  EXPECT_EQ(form.activations, 1);

  QWidget box;
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  box.close();
  activate(form);
  EXPECT_EQ(form.activations, 1);

  TestForm other;
  activate(other);
  activate(form);
  EXPECT_EQ(form.activations, 2);

  form.window()->hide();
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  activate(form);
  EXPECT_EQ(form.activations, 3) << "shown again";
}

TEST_F(FormInputTest, AnErrorInAKeyOrClickHandlerIsReportedAndTheWindowGoesOn) {
  TestForm form(dialogControls(), dialogDesign(true));
  form.onKey = [](QKeyEvent*) { throw std::runtime_error("no such table: Messages"); };
  open(form);
  form.onConnect = nullptr;
  form.onClick(QStringLiteral("Command3"), [] { throw std::runtime_error("disk full"); });
  press(form, "Text1", Qt::Key_Z);
  form.control<QPushButton>(QStringLiteral("Command3"))->click();
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 2u);
  EXPECT_EQ(fakes.messageBoxes->shown[0].text,
            QStringLiteral("Glimmerby met an error it could not handle:\nno such table: Messages"));
  EXPECT_EQ(fakes.messageBoxes->shown[1].text, QStringLiteral("Glimmerby met an error it could not handle:\ndisk full"));
  EXPECT_EQ(form.caption(QStringLiteral("Text1")), QStringLiteral("z")) << "an ignored key goes on to the box";
  EXPECT_TRUE(form.loaded());
}

// F1 opens the window's topic of the application's help file; a window
// without a help context, or a program without a help file, leaves F1 alone.
TEST_F(FormInputTest, F1OpensTheWindowsHelpTopicWhenTheProgramNamesAHelpFile) {
  platform::Fakes& fakes = platform::installFakes();
  platform::FormDesign withHelp = dialogDesign(false);
  withHelp.helpContext = 2;
  TestForm helped(dialogControls(), withHelp);
  open(helped);
  press(helped, "Text1", Qt::Key_F1);
  EXPECT_TRUE(fakes.help->calls.empty()) << "no help file named yet";

  platform::setApplicationHelpFile(QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  press(helped, "MsgText", Qt::Key_F1);
  ASSERT_EQ(fakes.help->calls.size(), 1u);
  EXPECT_EQ(fakes.help->calls[0].helpFile, QStringLiteral("C:\\GLIMMER\\glimrby.hlp"));
  EXPECT_EQ(fakes.help->calls[0].command, platform::HELP_CONTEXT);
  EXPECT_EQ(fakes.help->calls[0].data.context, 2);
  EXPECT_EQ(fakes.help->calls[0].owner, QStringLiteral("TestForm"));
  EXPECT_EQ(helped.caption(QStringLiteral("MsgText")), QString());
  helped.unload();

  TestForm plain({control("Picture1", ControlKind::Picture, 0, 0, 300, 300)});
  activate(plain);
  QTest::keyClick(plain.window(), Qt::Key_F1);
  EXPECT_EQ(fakes.help->calls.size(), 1u);
  EXPECT_EQ(plain.keys, (std::vector<int>{Qt::Key_F1}));
  platform::setApplicationHelpFile(QString());
}

}  // namespace
