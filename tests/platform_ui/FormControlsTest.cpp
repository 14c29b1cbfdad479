// SPDX-License-Identifier: GPL-3.0-or-later
// The classic controls of the window base: the sorted combo box with item
// numbers, check boxes and option-button arrays with their values and clicks,
// the line, and the menu bar above the window's twips.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include "platform/FakeServices.h"
#include "platform/window/Controls.h"
#include "platform/window/Twips.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlDesign;
using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

QStringList entries(const platform::ComboBox& combo) {
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i) + QStringLiteral("=%1").arg(combo.itemNumber(i));
  return texts;
}

TEST(ComboBoxTest, EntriesSortIgnoringCaseKeepTheirItemNumbersAndNeverChangeTheText) {
  platform::ComboBox combo(nullptr);
  combo.setText(QStringLiteral("typed"));
  EXPECT_EQ(combo.addEntry(QStringLiteral("stars"), 2), 0);
  EXPECT_EQ(combo.text(), QStringLiteral("typed")) << "the first entry does not become the text";
  combo.addEntry(QStringLiteral("(Random)"), 0);
  combo.addEntry(QStringLiteral("Aquarium"), 3);
  combo.addEntry(QStringLiteral("Stars"), 4);
  EXPECT_EQ(combo.addEntry(QStringLiteral("9 Lives"), 1), 1);
  EXPECT_EQ(entries(combo), (QStringList{QStringLiteral("(Random)=0"), QStringLiteral("9 Lives=1"),
                                         QStringLiteral("Aquarium=3"), QStringLiteral("stars=2"),
                                         QStringLiteral("Stars=4")}))
      << "equal texts keep the order they came in";
  EXPECT_EQ(combo.text(), QStringLiteral("typed"));

  combo.setText(QStringLiteral("Stars"));
  EXPECT_EQ(combo.listIndex(), 4) << "the entry of exactly that text";
  combo.setText(QStringLiteral("Nothing listed"));
  EXPECT_EQ(combo.listIndex(), -1);
  EXPECT_EQ(combo.text(), QStringLiteral("Nothing listed"));

  combo.clearList();
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.text(), QStringLiteral("Nothing listed"));
}

class FormControlsTest : public ::testing::Test {
 protected:
  platform::Fakes& fakes = platform::installFakes();
};

ControlDesign option(const char* name, int top) {
  return control(name, ControlKind::OptionButton, 120, top, 1500, 255, name);
}

TEST_F(FormControlsTest, EachOptionArrayIsOneGroupThatTheProgramMayLeaveWithNoneSelected) {
  TestForm form({option("Position(0)", 120), option("Position(1)", 420), option("Position(2)", 720),
                 option("Quip(0)", 1020), option("Quip(1)", 1320),
                 control("Password", ControlKind::CheckBox, 120, 1620, 1500, 255, "Use Password")});
  form.show();
  auto selected = [&] {
    QString which;
    for (const char* name : {"Position(0)", "Position(1)", "Position(2)", "Quip(0)", "Quip(1)"}) {
      if (form.value(QString::fromLatin1(name)) == -1) which += QString::fromLatin1(name);
    }
    return which;
  };
  EXPECT_EQ(selected(), QString());
  form.setValue(QStringLiteral("Position(1)"), -1);
  form.setValue(QStringLiteral("Quip(0)"), -1);
  EXPECT_EQ(selected(), QStringLiteral("Position(1)Quip(0)"));
  form.setValue(QStringLiteral("Position(2)"), -1);
  EXPECT_EQ(selected(), QStringLiteral("Position(2)Quip(0)"));
  QTest::mouseClick(form.controlWidget(QStringLiteral("Position(0)")), Qt::LeftButton);
  EXPECT_EQ(selected(), QStringLiteral("Position(0)Quip(0)")) << "a click selects within its own group";
  QTest::mouseClick(form.controlWidget(QStringLiteral("Position(0)")), Qt::LeftButton);
  EXPECT_EQ(selected(), QStringLiteral("Position(0)Quip(0)")) << "the user cannot clear a group";
  form.setValue(QStringLiteral("Position(0)"), 0);
  EXPECT_EQ(selected(), QStringLiteral("Quip(0)"));
  QTest::mouseClick(form.controlWidget(QStringLiteral("Position(1)")), Qt::LeftButton);
  EXPECT_EQ(selected(), QStringLiteral("Position(1)Quip(0)")) << "the group is exclusive again";

  form.setValue(QStringLiteral("Password"), 1);
  EXPECT_EQ(form.value(QStringLiteral("Password")), -1) << "any value but 0 checks it";
  form.setValue(QStringLiteral("Password"), 0);
  EXPECT_EQ(form.value(QStringLiteral("Password")), 0);
  EXPECT_THROW(form.value(QStringLiteral("NoSuch")), std::logic_error);
}

// The arrow keys step through a group in its order, not by where the buttons
// stand (two columns, as the dialog's Position group), wrapping, and select
// the button they reach as a click would; a hidden button is stepped over and
// the other group is left alone.
TEST_F(FormControlsTest, TheArrowKeysStepThroughAnOptionGroupInOrderAndWrap) {
  const auto at = [](const char* name, int left, int top) {
    return control(name, ControlKind::OptionButton, left, top, 1000, 255, name);
  };
  auto hidden = at("Position(3)", 1320, 420);
  hidden.visible = false;
  TestForm form({at("Position(0)", 120, 120), at("Position(1)", 120, 420), at("Position(2)", 1320, 120), hidden,
                 option("Quip(0)", 1320), option("Quip(1)", 1620)});
  std::vector<QString> clicked;
  form.onConnect = [&] {
    for (const char* name : {"Position(0)", "Position(1)", "Position(2)", "Position(3)"}) {
      form.onClick(QString::fromLatin1(name), [&clicked, name] { clicked.push_back(QString::fromLatin1(name)); });
    }
  };
  form.show();
  form.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
  form.setValue(QStringLiteral("Position(0)"), -1);
  form.setValue(QStringLiteral("Quip(1)"), -1);
  form.setFocusTo(QStringLiteral("Position(0)"));
  const struct {
    Qt::Key key;
    const char* reached;
  } steps[] = {
      {Qt::Key_Right, "Position(1)"}, {Qt::Key_Down, "Position(2)"}, {Qt::Key_Right, "Position(0)"},
      {Qt::Key_Up, "Position(2)"},    {Qt::Key_Left, "Position(1)"}, {Qt::Key_Up, "Position(0)"},
  };
  for (const auto& step : steps) {
    const QString reached = QString::fromLatin1(step.reached);
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), reached) << step.key;
    EXPECT_EQ(form.value(reached), -1) << step.reached;
    EXPECT_EQ(clicked.back(), reached);
  }
  EXPECT_EQ(clicked.size(), std::size(steps));
  EXPECT_EQ(form.value(QStringLiteral("Quip(1)")), -1);
}

TEST_F(FormControlsTest, ACheckBoxReportsEveryChangeOfItsValueAndAComboBoxOnlyTheUsersChoice) {
  auto combo = control("Combo1", ControlKind::ComboBox, 120, 120, 2175, 300);
  combo.tabIndex = 0;
  TestForm form({combo, control("Password", ControlKind::CheckBox, 120, 600, 1500, 255, "Use Password")});
  std::vector<int> checks;
  int choices = 0;
  form.onConnect = [&] {
    form.onClick(QStringLiteral("Password"), [&] { checks.push_back(form.value(QStringLiteral("Password"))); });
    form.onClick(QStringLiteral("Combo1"), [&] { ++choices; });
  };
  form.show();
  form.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));

  form.setValue(QStringLiteral("Password"), -1);
  form.setValue(QStringLiteral("Password"), -1);
  QTest::mouseClick(form.controlWidget(QStringLiteral("Password")), Qt::LeftButton);
  EXPECT_EQ(checks, (std::vector<int>{-1, 0})) << "a value set again is no change";

  auto* list = form.control<platform::ComboBox>(QStringLiteral("Combo1"));
  list->addEntry(QStringLiteral("(Random)"), 0);
  list->addEntry(QStringLiteral("Stars"), 1);
  form.setCaption(QStringLiteral("Combo1"), QStringLiteral("Stars"));
  EXPECT_EQ(form.caption(QStringLiteral("Combo1")), QStringLiteral("Stars"));
  EXPECT_EQ(choices, 0) << "text set by the program is no choice";
  form.setFocusTo(QStringLiteral("Combo1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(choices, 1);
  EXPECT_EQ(form.caption(QStringLiteral("Combo1")), QStringLiteral("(Random)"));
}

TEST_F(FormControlsTest, ALineIsDrawnInItsColourAndCountsAsALineOfItsPanel) {
  auto panel = control("Panel3D4", ControlKind::Panel, 120, 120, 2655, 1935);
  auto line = control("Line1", ControlKind::Line, 240, 1325, 2160, 0);
  line.parent = QStringLiteral("Panel3D4");
  line.borderColor = QColor(224, 224, 224);
  TestForm form({panel, line});
  form.show();
  auto* widget = form.control<platform::LineControl>(QStringLiteral("Line1"));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->frameShape(), QFrame::HLine);
  EXPECT_EQ(widget->geometry(), QRect(platform::twipsToPixelsX(240), platform::twipsToPixelsY(1325),
                                      platform::twipsToPixelsX(2160), 1));
  const QImage drawn = widget->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(0, 0), QColor(224, 224, 224));
  EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, 0), QColor(224, 224, 224));
}

TEST_F(FormControlsTest, TheMenuBarLiesAboveTheWindowsTwipsAndItsItemsAreFoundAndChosenByName) {
  auto menu = [](const char* name, const char* caption, const char* parent = "") {
    ControlDesign design = control(name, ControlKind::Menu, 0, 0, 0, 0, caption);
    design.parent = QString::fromLatin1(parent);
    return design;
  };
  TestForm form({menu("File", "&File"), menu("Exit", "&Exit", "File"), menu("Help", "&Help"),
                 menu("Contents", "&Contents", "Help"), menu("Bar", "-", "Help"), menu("About", "&About", "Help"),
                 control("Picture1", ControlKind::Picture, 0, 0, 600, 600)},
                uitest::sized(6000, 3000));
  int exits = 0;
  form.onConnect = [&] { form.onClick(QStringLiteral("Exit"), [&] { ++exits; }); };
  form.show();

  auto* bar = form.window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isNativeMenuBar());
  QWidget* picture = form.controlWidget(QStringLiteral("Picture1"));
  EXPECT_EQ(picture->mapTo(form.window(), QPoint(0, 0)), QPoint(0, bar->height()));
  EXPECT_EQ(form.window()->height(), bar->height() + platform::twipsToPixelsY(3000));
  EXPECT_EQ(form.height(), 3000);

  QStringList help;
  for (QAction* item : form.window()->findChild<QMenu*>(QStringLiteral("Help"))->actions()) {
    help << (item->isSeparator() ? QStringLiteral("-") : item->text());
  }
  EXPECT_EQ(help, (QStringList{QStringLiteral("&Contents"), QStringLiteral("-"), QStringLiteral("&About")}));
  EXPECT_TRUE(form.menuItem(QStringLiteral("Bar"))->isSeparator());
  form.menuItem(QStringLiteral("Exit"))->trigger();
  EXPECT_EQ(exits, 1);
  EXPECT_THROW(form.menuItem(QStringLiteral("NoSuch")), std::logic_error);

  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  ASSERT_EQ(form.downs.size(), 1u);
  EXPECT_EQ(form.downs[0], QPoint(platform::pixelsToTwipsX(3), platform::pixelsToTwipsY(4)))
      << "presses are measured from below the menu bar";
}

TEST_F(FormControlsTest, APictureBoxWithAClickHandlerTakesItsClicks) {
  TestForm form({control("Picture1", ControlKind::Picture, 120, 120, 975, 255)});
  int clicks = 0;
  form.onConnect = [&] { form.onClick(QStringLiteral("Picture1"), [&] { ++clicks; }); };
  form.show();
  QTest::mouseClick(form.controlWidget(QStringLiteral("Picture1")), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form.downs.empty());
}

}  // namespace
