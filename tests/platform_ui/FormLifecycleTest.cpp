// SPDX-License-Identifier: GPL-3.0-or-later
// Load, touch-loading, Unload (also from inside the window's own handlers),
// the rebuilt controls of a later Load, End and the window registry.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <stdexcept>

#include "platform/FakeServices.h"
#include "platform/window/Twips.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

std::vector<platform::ControlDesign> labelButtonTimer() {
  auto timer = control("Timer1", ControlKind::Timer, 0, 0, 0, 0);
  timer.interval = 1000;
  return {control("Label1", ControlKind::Label, 120, 240, 855, 255, "&From:"),
          control("Command1", ControlKind::Button, 120, 600, 975, 495, "&OK"), timer};
}

void destroyDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormLifecycleTest : public ::testing::Test {
 protected:
  platform::Fakes& fakes = platform::installFakes();
};

TEST_F(FormLifecycleTest, LoadMarksLoadedBeforeTheHandlersAndTouchingInsideDoesNotLoadAgain) {
  TestForm form(labelButtonTimer());
  bool loadedWhenConnecting = false;
  form.onConnect = [&] { loadedWhenConnecting = form.loaded(); };
  form.onLoad = [&] {
    form.load();
    form.setCaption(QStringLiteral("Label1"), QStringLiteral("inside"));
    form.timer(QStringLiteral("Timer1")).setEnabled(false);
    form.window();
  };
  form.load();
  form.load();
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(loadedWhenConnecting);
  EXPECT_TRUE(form.loadedDuringLoad);
  EXPECT_EQ(form.caption(QStringLiteral("Label1")), QStringLiteral("inside"));
  EXPECT_FALSE(form.window()->isVisible()) << "loading alone shows nothing";
  EXPECT_EQ(form.window()->objectName(), QStringLiteral("TestForm"));
}

TEST_F(FormLifecycleTest, TouchingAnUnloadedWindowLoadsItOnce) {
  const std::vector<std::pair<const char*, std::function<void(TestForm&)>>> touches = {
      {"control", [](TestForm& f) { EXPECT_NE(f.control<QLabel>(QStringLiteral("Label1")), nullptr); }},
      {"timer", [](TestForm& f) { f.timer(QStringLiteral("Timer1")).setEnabled(true); }},
      {"caption", [](TestForm& f) { f.setCaption(QStringLiteral("Label1"), QStringLiteral("x")); }},
      {"geometry", [](TestForm& f) { f.setControlLeft(QStringLiteral("Command1"), 0); }},
      {"window size", [](TestForm& f) { f.width(); }},
      {"colour", [](TestForm& f) { f.setBackColor(Qt::black); }},
      {"show", [](TestForm& f) { f.show(); }},
  };
  for (const auto& [what, touch] : touches) {
    TestForm form(labelButtonTimer());
    touch(form);
    EXPECT_TRUE(form.loaded()) << what;
    EXPECT_EQ(form.loads, 1) << what;
  }
}

TEST_F(FormLifecycleTest, UnloadRunsItsHandlerOnceHidesAtOnceAndDestroysAfterTheHandler) {
  TestForm form(labelButtonTimer());
  form.onUnload = [&] {
    EXPECT_TRUE(form.loaded()) << "the handler still sees its controls";
    form.caption(QStringLiteral("Label1"));
    form.unload();
  };
  form.show();
  QPointer<QWidget> window = form.window();
  QPointer<platform::Timer> timer = &form.timer(QStringLiteral("Timer1"));
  ASSERT_TRUE(timer->running());

  form.unload();
  form.unload();
  EXPECT_EQ(form.unloads, 1);
  EXPECT_FALSE(form.loaded());
  ASSERT_TRUE(window) << "destroyed only after the current handler";
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(timer->running());
  EXPECT_TRUE(window->objectName().isEmpty());
  destroyDeferred();
  EXPECT_FALSE(window);
  EXPECT_FALSE(timer);
}

TEST_F(FormLifecycleTest, AWindowCanUnloadItselfInsideItsOwnClickAndTimerHandlers) {
  TestForm form(labelButtonTimer());
  int clicksAfterUnload = 0;
  form.onConnect = [&] {
    form.onClick(QStringLiteral("Command1"), [&] {
      form.unload();
      ++clicksAfterUnload;
    });
    form.timer(QStringLiteral("Timer1")).onTick([&] { form.unload(); });
  };
  form.show();
  form.control<QPushButton>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(clicksAfterUnload, 1);
  EXPECT_FALSE(form.loaded());
  destroyDeferred();

  form.timer(QStringLiteral("Timer1")).tick();
  EXPECT_FALSE(form.loaded());
  destroyDeferred();
  EXPECT_EQ(form.unloads, 2);
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

TEST_F(FormLifecycleTest, ALaterLoadRebuildsEverythingFromTheDesign) {
  TestForm form(labelButtonTimer());
  form.load();
  QPointer<QWidget> first = form.controlWidget(QStringLiteral("Label1"));
  form.setCaption(QStringLiteral("Label1"), QStringLiteral("changed"));
  form.setControlLeft(QStringLiteral("Label1"), 999);
  form.setControlVisible(QStringLiteral("Command1"), false);
  form.timer(QStringLiteral("Timer1")).setInterval(5);
  form.timer(QStringLiteral("Timer1")).setEnabled(false);
  form.setBackColor(Qt::black);
  form.unload();

  form.load();
  EXPECT_EQ(form.loads, 2);
  EXPECT_NE(form.controlWidget(QStringLiteral("Label1")), first.data());
  EXPECT_EQ(form.caption(QStringLiteral("Label1")), QStringLiteral("&From:"));
  EXPECT_EQ(form.controlLeft(QStringLiteral("Label1")), 120);
  EXPECT_FALSE(form.controlWidget(QStringLiteral("Command1"))->isHidden());
  EXPECT_EQ(form.timer(QStringLiteral("Timer1")).interval(), 1000);
  EXPECT_TRUE(form.timer(QStringLiteral("Timer1")).enabled());
  EXPECT_EQ(form.backColor(), QColor(192, 192, 192));
}

TEST_F(FormLifecycleTest, AnUnloadHandlerThatThrowsStillUnloads) {
  TestForm form(labelButtonTimer());
  form.onUnload = [] { throw std::runtime_error("database gone"); };
  form.show();
  EXPECT_THROW(form.unload(), std::runtime_error);
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormLifecycleTest, ClosingTheWindowUnloadsTheForm) {
  TestForm form(labelButtonTimer());
  form.show();
  form.window()->close();
  EXPECT_EQ(form.unloads, 1);
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormLifecycleTest, EndDestroysWithoutTheUnloadHandler) {
  TestForm form(labelButtonTimer());
  form.show();
  QPointer<QWidget> window = form.window();
  form.destroyWithoutUnload();
  EXPECT_EQ(form.unloads, 0);
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FormLifecycleTest, UnknownControlsAndTimersAreProgrammingErrors) {
  TestForm form(labelButtonTimer());
  EXPECT_THROW(form.controlWidget(QStringLiteral("Nothing")), std::logic_error);
  EXPECT_THROW(form.timer(QStringLiteral("Label1")), std::logic_error);
  EXPECT_THROW(form.setCaption(QStringLiteral("Timer1"), QStringLiteral("x")), std::logic_error);
  EXPECT_EQ(form.control<QPushButton>(QStringLiteral("Label1")), nullptr);
}

TEST_F(FormLifecycleTest, ControlsMadeByTheWindowsOwnCodeAreFoundByName) {
  TestForm form;
  form.onLoad = [&] {
    auto* made = new QPushButton(form.window());
    made->setObjectName(QStringLiteral("Check1"));
    made->setGeometry(10, 20, 30, 40);
  };
  EXPECT_NE(form.control<QPushButton>(QStringLiteral("Check1")), nullptr);
  form.setControlLeft(QStringLiteral("Check1"), 1500);
  EXPECT_EQ(form.controlLeft(QStringLiteral("Check1")), 1500);
  EXPECT_EQ(form.controlWidget(QStringLiteral("Check1"))->x(), platform::twipsToPixelsX(1500));
}

TEST_F(FormLifecycleTest, TheRegistryFindsWindowsByNameUntilTheyAreDestroyed) {
  {
    TestForm feature({}, {}, QStringLiteral("Feature"));
    platform::registerForm(feature);
    platform::registerForm(feature);
    EXPECT_EQ(&platform::form(QStringLiteral("Feature")), &feature);
    EXPECT_EQ(platform::registeredForms().size(), 1u);
    TestForm impostor({}, {}, QStringLiteral("Feature"));
    EXPECT_THROW(platform::registerForm(impostor), std::logic_error);
  }
  EXPECT_THROW(platform::form(QStringLiteral("Feature")), std::logic_error);
  EXPECT_TRUE(platform::registeredForms().empty());
}

}  // namespace
