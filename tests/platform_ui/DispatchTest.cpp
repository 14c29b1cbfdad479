// SPDX-License-Identifier: GPL-3.0-or-later
// The error guard around every handler, and the services registry.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/window/Dispatch.h"
#include "platform/FakeServices.h"

namespace {

TEST(DispatchTest, AnEscapedErrorIsReportedInAStopBoxAndGoesNoFurther) {
  const struct {
    std::function<void()> handler;
    const char* reported;
  } cases[] = {
      {[] { throw std::runtime_error("database is locked"); }, "database is locked"},
      {[] { throw std::logic_error("no window named Pass is registered"); }, "no window named Pass is registered"},
      {[] { throw 42; }, "an error of unknown kind"},
  };
  for (const auto& c : cases) {
    platform::Fakes& fakes = platform::installFakes();
    EXPECT_NO_THROW(platform::guarded(c.handler));
    ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u) << c.reported;
    const platform::ShownMessage& box = fakes.messageBoxes->shown[0];
    EXPECT_EQ(box.text, QStringLiteral("Glimmerby met an error it could not handle:\n") + QString::fromUtf8(c.reported));
    EXPECT_EQ(box.flags, platform::MB_ICONSTOP);
    EXPECT_EQ(box.title, QStringLiteral("Glimmerby"));
    EXPECT_EQ(fakes.beeper->count, 1);
  }
}

TEST(DispatchTest, AHandlerThatSucceedsShowsNothing) {
  platform::Fakes& fakes = platform::installFakes();
  int calls = 0;
  platform::guarded([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

class FailingBoxes : public platform::MessageBoxes {
 public:
  int show(const QString&, int, const QString&) override { throw std::runtime_error("no display"); }
  void notify(const QString&, int, const QString&, QWidget*) override { throw std::runtime_error("no display"); }
};

TEST(DispatchTest, AReportThatFailsItselfIsSwallowed) {
  platform::Services set = platform::realServices();
  set.messageBoxes = std::make_unique<FailingBoxes>();
  platform::installServices(std::move(set));
  EXPECT_NO_THROW(platform::guarded([] { throw std::runtime_error("first"); }));
  platform::installFakes();
}

TEST(DispatchTest, InstallingAnIncompleteSetIsRefused) {
  platform::Services partial;
  EXPECT_THROW(platform::installServices(std::move(partial)), std::invalid_argument);
}

}  // namespace
