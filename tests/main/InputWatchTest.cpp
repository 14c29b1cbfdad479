// SPDX-License-Identifier: GPL-3.0-or-later
// What mouse and key activity does to a run.
#include "main/InputWatch.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;

class ConfigDialog : public platform::Form {
 public:
  ConfigDialog() : Form(QStringLiteral("Config"), platform::FormDesign{}, {}) {}
};

class InputWatchTest : public fixture::WindowTest {
 protected:
  InputWatchTest() {
    UseDrive();
    Window("BlankForm").load();
    Window("Banner").load();
  }
  void Armed(qint16 usePassword, const char* password, qint16 takeMessages) {
    settings.UsePassword = usePassword;
    settings.Password = QString::fromLatin1(password);
    settings.TakeMessages = takeMessages;
    run.InputArmed = glim::True;
  }
  bool MenuOpened() { return Window("Feature").loaded(); }
};

TEST_F(InputWatchTest, NothingHappensUntilArmed) {
  settings.TakeMessages = glim::False;
  run.InputArmed = glim::False;
  glim::HandleInterrupt();
  glim::HandleKeyInterrupt();
  EXPECT_FALSE(fakes.programEnd->ended());
  EXPECT_FALSE(MenuOpened());
  EXPECT_TRUE(Window("Banner").loaded());
  EXPECT_EQ(fakes.keys->queued, 0);
}

TEST_F(InputWatchTest, UnguardedRunWithoutMessagesEnds) {
  const struct {
    qint16 usePassword;
    const char* password;
  } cases[] = {{glim::False, ""}, {glim::False, "secret"}, {glim::True, ""}};
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    Armed(c.usePassword, c.password, glim::False);
    glim::HandleInterrupt();
    EXPECT_TRUE(f.programEnd->ended()) << c.password;
    EXPECT_FALSE(MenuOpened());
  }
}

TEST_F(InputWatchTest, PasswordOrMessagesOpenTheMenu) {
  const struct {
    qint16 usePassword;
    const char* password;
    qint16 takeMessages;
  } cases[] = {{glim::True, "secret", glim::False}, {glim::False, "", glim::True}, {glim::True, "", glim::True}};
  for (const auto& c : cases) {
    Window("Feature").unload();
    Armed(c.usePassword, c.password, c.takeMessages);
    glim::HandleInterrupt();
    EXPECT_TRUE(MenuOpened()) << c.password;
    EXPECT_FALSE(fakes.programEnd->ended());
  }
}

TEST_F(InputWatchTest, TestRunReturnsToTheConfigurationDialog) {
  ConfigDialog config;
  platform::registerForm(config);
  run.RunOrigin = QStringLiteral("Config");
  fakes.windows->setRunMode(true);
  Armed(glim::False, "", glim::False);
  glim::HandleInterrupt();
  EXPECT_FALSE(fakes.programEnd->ended());
  EXPECT_FALSE(fakes.windows->runMode()) << "the dialog's own boxes are ordinary ones again";
  EXPECT_TRUE(config.loaded());
  EXPECT_TRUE(config.window()->isVisible());
  ASSERT_FALSE(fakes.windows->activated.empty());
  EXPECT_EQ(fakes.windows->activated.back(), QStringLiteral("Config")) << "with the focus";
  EXPECT_FALSE(Window("BlankForm").loaded());
  EXPECT_FALSE(Window("Banner").loaded());
}

TEST_F(InputWatchTest, AKeyClosesTheStripQueuesOneEnterAndInterrupts) {
  Armed(glim::True, "secret", glim::False);
  glim::HandleKeyInterrupt();
  EXPECT_FALSE(Window("Banner").loaded());
  EXPECT_TRUE(Window("BlankForm").loaded());
  EXPECT_EQ(fakes.keys->queued, 1);
  EXPECT_TRUE(MenuOpened());

  auto& f = platform::installFakes();
  Window("Banner").load();
  Armed(glim::False, "", glim::False);
  glim::HandleKeyInterrupt();
  EXPECT_EQ(f.keys->queued, 1);
  EXPECT_TRUE(f.programEnd->ended());
}

}  // namespace
