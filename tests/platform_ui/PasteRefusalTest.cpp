// SPDX-License-Identifier: GPL-3.0-or-later
// Text boxes that refuse to paste: none of the ways to paste or drop brings
// the clipboard's text into them, while a box that pastes, beside them, takes
// it the same ways; typing still works. (The offscreen platform has no
// primary selection, so the middle button is tried on a real X server.)
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "platform/FakeServices.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

// Serves as the clipboard's text, as the text a drop carries and as the expected result, so one
// comparison fits each way of pasting.
const QString kCopied = QStringLiteral("copied secret");

// Boxes of one kind share a place: single-line ones have their top at 120 + 1500 = 1620,
// multi-line ones at 120. The overlap does no harm, because the tests send events straight to a
// widget and do not look one up by position.
platform::ControlDesign box(const char* name, bool multiLine, bool password, bool pastes) {
  auto design = control(name, ControlKind::TextBox, 120, 120 + (multiLine ? 0 : 1500), 3000, multiLine ? 1200 : 285);
  design.multiLine = multiLine;
  design.password = password;
  design.pastes = pastes;
  return design;
}

// Where a box gets the mouse and drops: a multi-line box through its viewport.
QWidget* mouseTarget(QWidget* box) {
  // The cast gives null for a single-line edit, which takes these events itself.
  auto* area = qobject_cast<QAbstractScrollArea*>(box);
  return area ? area->viewport() : box;
}

void pressKeys(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(box, key, modifiers);
}

// sendEvent() delivers at once, so the mime data on the stack outlives all three events. The drop
// is sent even when the enter or the move was declined, so a box has to refuse the drop itself
// too.
void drop(QWidget* box) {
  QWidget* target = mouseTarget(box);
  QMimeData data;
  data.setText(kCopied);
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
}

struct Way {
  const char* name;
  std::function<void(QWidget*)> paste;
};

const Way kWays[] = {
    {"Ctrl+V", [](QWidget* box) { pressKeys(box, Qt::Key_V, Qt::ControlModifier); }},
    {"Shift+Insert", [](QWidget* box) { pressKeys(box, Qt::Key_Insert, Qt::ShiftModifier); }},
    {"a drop", drop},
};

// The members are set up in the order they are declared: the fakes first, then the form, and then
// the constructor's body shows it.
class PasteRefusalTest : public ::testing::Test {
 protected:
  PasteRefusalTest() {
    QApplication::clipboard()->setText(kCopied);
    form.show();
    form.window()->activateWindow();
    // Key presses go by focus, which needs an active window, so the tests wait for that here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
  }
  ~PasteRefusalTest() override { QApplication::clipboard()->clear(); }

  QWidget* focus(const char* name) {
    form.setFocusTo(QString::fromLatin1(name));
    return form.controlWidget(QString::fromLatin1(name));
  }
  QString text(const char* name) { return form.caption(QString::fromLatin1(name)); }

  platform::Fakes& fakes = platform::installFakes();
  TestForm form{{box("Password", false, true, false), box("Line", false, false, false),
                 box("Lines", true, false, false), box("Pasting", true, false, true)}};
};

TEST_F(PasteRefusalTest, NoWayOfPastingOrDroppingBringsTheClipboardIn) {
  for (const Way& way : kWays) {
    for (const char* name : {"Password", "Line", "Lines"}) {
      QWidget* edit = focus(name);
      way.paste(edit);
      EXPECT_EQ(text(name), QString()) << way.name << " into " << name;
    }
    // Emptied before each way, or the second paste would add to the first and the text would hold
    // the copied words twice. The refusing boxes are not emptied: they must still be empty after
    // all three ways.
    form.setCaption(QStringLiteral("Pasting"), QString());
    // Shows that the way itself works here; without it, a key press that did nothing at all would
    // look like a refusal.
    way.paste(focus("Pasting"));
    EXPECT_EQ(text("Pasting"), kCopied) << way.name << " does paste into a box that pastes";
  }
}

TEST_F(PasteRefusalTest, NoContextMenuOpensWhoseItemCouldPaste) {
  for (const char* name : {"Password", "Line", "Lines"}) {
    QWidget* target = mouseTarget(focus(name));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 5), target->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(target, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
  }
}

TEST_F(PasteRefusalTest, TypingAndEditingKeysStillWork) {
  for (const char* name : {"Password", "Line", "Lines"}) {
    QWidget* edit = focus(name);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // "abc" becomes "ab", Ctrl+A selects it, and "xy" replaces the selection. If the box swallowed
    // Ctrl+A along with the paste keys, the text would end as "abxy".
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    EXPECT_EQ(text(name), QStringLiteral("xy")) << name;
  }
}

}  // namespace
