// SPDX-License-Identifier: GPL-3.0-or-later
// The shared window and program operations.
#include "main/Plumbing.h"
#include "platform/window/Twips.h"
#include "tests/support/WindowFixture.h"

namespace {

class PlumbingTest : public fixture::WindowTest {};

class Popup : public platform::Form {
 public:
  explicit Popup(const QString& name) : Form(name, platform::FormDesign{.width = 3000, .height = 2000}, {}) {}
};

TEST_F(PlumbingTest, WindowsDirHasNoTrailingSeparator) { EXPECT_EQ(glim::WindowsDir(), QStringLiteral("C:\\WINDOWS")); }

TEST_F(PlumbingTest, ProgramsStartThroughTheStarter) {
  fakes.starter->codes = {2};
  EXPECT_EQ(glim::StartProgram(QStringLiteral("C:\\GLIMMER/INCLUDE.EXE /X"), 1), 2);
  glim::RunProgram(QStringLiteral("STARS.SCR /s"));
  EXPECT_EQ(fakes.starter->commands, (std::vector<QString>{QStringLiteral("C:\\GLIMMER/INCLUDE.EXE /X"), QStringLiteral("STARS.SCR /s")}));
}

TEST_F(PlumbingTest, OpenWithShellOpensFromTheDriveRoot) {
  glim::OpenWithShell(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"));
  ASSERT_EQ(fakes.starter->opened.size(), 1u);
  EXPECT_EQ(fakes.starter->opened.front().file, QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"));
  EXPECT_EQ(fakes.starter->opened.front().directory, QStringLiteral("C:\\"));
}

TEST_F(PlumbingTest, CenterFormKeepsTheSizeAndGoesNegativeWhenLarger) {
  Popup small(QStringLiteral("Small"));
  glim::CenterForm(small);
  EXPECT_EQ(small.left(), (platform::screenWidthTwips() - 3000) / 2);
  EXPECT_EQ(small.top(), (platform::screenHeightTwips() - 2000) / 2);
  EXPECT_EQ(small.width(), 3000);

  Popup large(QStringLiteral("Large"));
  large.setWidth(platform::screenWidthTwips() + 3000);
  glim::CenterForm(large);
  EXPECT_EQ(large.left(), -1500);
}

TEST_F(PlumbingTest, ClosePopupsUnloadsTheFlaggedWindowsOnly) {
  Window("Feature").load();
  glim::run.FeatureLoaded = glim::False;  // the menu sets its own flag as it loads
  glim::ClosePopups();
  EXPECT_TRUE(Window("Feature").loaded());

  glim::run.FeatureLoaded = glim::True;
  glim::ClosePopups();
  EXPECT_FALSE(Window("Feature").loaded());
  EXPECT_EQ(glim::run.FeatureLoaded, glim::False);
}

}  // namespace
