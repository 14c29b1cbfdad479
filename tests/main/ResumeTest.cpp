// SPDX-License-Identifier: GPL-3.0-or-later
// The resume protocol restarts the banner's sequence from its first step.
#include "main/Resume.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;

class ResumeTest : public fixture::WindowTest {};

TEST_F(ResumeTest, BothWaysRestartTheSequenceAndClosePopups) {
  for (auto restart : {glim::BannerRestart::LoadOnly, glim::BannerRestart::UnloadReload}) {
    Window("Feature").load();
    run.FeatureLoaded = glim::True;
    run.InputArmed = glim::True;
    run.RunState = 7;
    glim::ResumeSaver(restart);
    EXPECT_TRUE(windows.banner.loaded());
    EXPECT_EQ(run.RunState, 1);
    EXPECT_EQ(run.InputArmed, glim::False);
    EXPECT_TRUE(windows.banner.timer(QStringLiteral("Timer2")).running());
    EXPECT_EQ(windows.banner.timer(QStringLiteral("Timer2")).interval(), 1000);
    EXPECT_FALSE(Window("Feature").loaded());
    EXPECT_EQ(run.FeatureLoaded, glim::False);
    windows.banner.unload();
  }
}

}  // namespace
