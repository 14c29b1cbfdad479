// SPDX-License-Identifier: GPL-3.0-or-later
// The help line: the table of texts, the poll that follows the pointer while
// the dialog is active, and its two intervals.
#include <QTest>

#include "config/HelpLine.h"
#include "platform/Services.h"
#include "tests/config/ConfigFixture.h"

namespace {

using fixture::ConfigTest;

TEST(HelpLineTableTest, ThePanelsSayWhatTheirBoxesSayAndControlsWithoutAnEntryNothing) {
  using glim::HelpTextFor;
  EXPECT_EQ(HelpTextFor(QStringLiteral("Panel3D5")), HelpTextFor(QStringLiteral("Text1")));
  EXPECT_EQ(HelpTextFor(QStringLiteral("Panel3D9")), HelpTextFor(QStringLiteral("Text2")));
  EXPECT_EQ(HelpTextFor(QStringLiteral("Picture1")), HelpTextFor(QStringLiteral("Test")));
  EXPECT_EQ(HelpTextFor(QStringLiteral("Text2")),
            QStringLiteral("Enter a Personal Message or other text for Glimmerby to display."));
  EXPECT_EQ(HelpTextFor(QStringLiteral("Quip(0)")),
            QStringLiteral("Glimmerby will use text from the `Quote to Display' text box."));
  EXPECT_EQ(HelpTextFor(QStringLiteral("PersonalMsg")),
            QStringLiteral("Glimmerby will use text from the `Personal Message Text' box."));
  for (const char* control : {"Panel3D2", "Panel3D1", "HelpPanel", "HelpLabel", "Label5", "Line1", "Config", ""}) {
    EXPECT_EQ(HelpTextFor(QString::fromLatin1(control)), QString()) << control;
  }
}

class HelpLineTest : public ConfigTest {
 protected:
  HelpLineTest() {
    config.load();
    fakes.windows->active = config.window();
  }
  // The pointer rests on the control; one poll.
  void PointAt(QWidget* control) {
    fakes.windows->control = control;
    config.timer2Timer();
  }
  void PointAt(const char* control) { PointAt(config.controlWidget(QString::fromLatin1(control))); }
  QString Line() { return config.caption(QStringLiteral("HelpLabel")); }
  int Interval() { return config.timer(QStringLiteral("Timer2")).interval(); }
};

TEST_F(HelpLineTest, TheLineFollowsThePointerQuicklyOverListedControlsAndSlowlyElsewhere) {
  PointAt("Panel3D2");
  EXPECT_EQ(Line(), QString()) << "empty until a listed control";
  EXPECT_EQ(Interval(), 1000);
  PointAt("BtnOK");
  EXPECT_EQ(Line(), QStringLiteral("Save all changes made and close the configuration screen."));
  EXPECT_EQ(Interval(), 5);
  PointAt("BtnOK");
  EXPECT_EQ(Interval(), 5) << "moving within one window changes nothing";
  PointAt("Panel3D2");
  EXPECT_EQ(Line(), QStringLiteral("Save all changes made and close the configuration screen."));
  EXPECT_EQ(Interval(), 1000);
  PointAt("Quip(2)");
  EXPECT_EQ(Line(), QStringLiteral("Choose to have Glimmerby not use quotes at all."));
  PointAt(static_cast<QWidget*>(nullptr));
  EXPECT_EQ(Line(), QStringLiteral("Choose to have Glimmerby not use quotes at all.")) << "another program's window";
  EXPECT_EQ(Interval(), 1000);
}

TEST_F(HelpLineTest, ALabelCountsAsItsPanelWhoseTextIsThatOfItsBox) {
  // Where the desktop finds the label: under it lies its panel.
  const platform::Services real = platform::realServices();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(config.window()));
  for (const char* label : {"Label5", "Label6", "Label7", "Label8"}) {
    QWidget* widget = config.controlWidget(QString::fromLatin1(label));
    QWidget* under = real.windows->controlAt(widget->mapToGlobal(QPoint(2, 2)));
    ASSERT_NE(under, nullptr) << label;
    EXPECT_EQ(under, widget->parentWidget()) << label;
  }
  PointAt("Text1");
  const QString quote = Line();
  EXPECT_EQ(quote, QStringLiteral("Enter a quote or other message for Glimmerby to display."));
  PointAt("Panel3D5");
  EXPECT_EQ(Line(), quote);
  EXPECT_EQ(Interval(), 5);
  PointAt("Panel3D9");
  EXPECT_EQ(Line(), QStringLiteral("Enter a Personal Message or other text for Glimmerby to display."));
}

TEST_F(HelpLineTest, TheLineStandsStillWhileAnotherWindowIsActive) {
  PointAt("BtnCancel");
  windows.pass.show();
  fakes.windows->active = windows.pass.window();
  PointAt("BtnOK");
  EXPECT_EQ(Line(), QStringLiteral("Cancel any changes made and close the configuration screen."));
  PointAt(windows.pass.controlWidget(QStringLiteral("Text1")));
  EXPECT_EQ(Line(), QStringLiteral("Cancel any changes made and close the configuration screen."));

  // Back in the dialog, the next poll sees where the pointer rests.
  fakes.windows->active = config.window();
  PointAt(windows.pass.controlWidget(QStringLiteral("Text1")));
  EXPECT_EQ(Line(), QStringLiteral("Cancel any changes made and close the configuration screen."))
      << "a control of another window is not the dialog's Text1";
  PointAt("BtnOK");
  EXPECT_EQ(Line(), QStringLiteral("Save all changes made and close the configuration screen."));
}

}  // namespace
