// SPDX-License-Identifier: GPL-3.0-or-later
// Questions to the X server answered while the program goes on: on this
// process's own connection to the test's server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "platform/desktop/X11Connection.h"
#include "platform/desktop/XAnswers.h"
#include "tests/e2e/Poll.h"

namespace {

// The root window of the first screen, read from the setup data that the connection received when
// it was opened, so it costs no question of its own.
xcb_window_t Root(xcb_connection_t* connection) { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

TEST(XAnswers, AnswersComeFromTheEventLoopInTurnWithTheQuestionsTheirHandlersAsk) {
  xcb_connection_t* connection = platform::x11Connection();
  ASSERT_NE(connection, nullptr);
  platform::XAnswers answers;
  QStringList taken;
  // The tree question is asked from inside this handler, so it goes out only after the question
  // about the missing window below has been sent.
  answers.ask<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, Root(connection)),
                                        [&](const xcb_get_geometry_reply_t* root) {
                                          taken << QStringLiteral("root %1").arg(root ? root->width : 0);
                                          answers.ask<xcb_query_tree_reply_t>(
                                              connection, xcb_query_tree(connection, Root(connection)),
                                              [&](const xcb_query_tree_reply_t* tree) {
                                                taken << (tree ? QStringLiteral("tree") : QStringLiteral("none"));
                                              });
                                        });
  // A window that is not there: the error is the answer, without a reply.
  answers.ask<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, 0x1fffffe),
                                        [&](const xcb_get_geometry_reply_t* gone) {
                                          taken << (gone ? QStringLiteral("geometry") : QStringLiteral("error"));
                                        });
  bool done = false;
  // Registered with two questions out, yet it must also wait for the third, which the first
  // handler adds: the check on taken expects the tree as soon as done is set.
  answers.whenAnswered([&] { done = true; });
  EXPECT_TRUE(taken.isEmpty()) << "asking does not wait for the answer";
  ASSERT_TRUE(e2e::pollUntil([&] { return done; }, 5000, 5));
  // 1024 is the width of the test server's screen. A null reply at the first question would give
  // "root 0" instead.
  EXPECT_EQ(taken, QStringList({QStringLiteral("root 1024"), QStringLiteral("error"), QStringLiteral("tree")}));
  EXPECT_FALSE(answers.waiting());
  // There is no polling between this call and the check, so the callback has to run inside
  // whenAnswered itself.
  bool again = false;
  answers.whenAnswered([&] { again = true; });
  EXPECT_TRUE(again) << "with nothing out, at once";
}

// A server that another client holds takes no questions meanwhile: the
// program goes on, and the answer comes once the server is free.
TEST(XAnswers, AServerHeldByAnotherClientHoldsUpNothingButTheAnswer) {
  xcb_connection_t* connection = platform::x11Connection();
  ASSERT_NE(connection, nullptr);
  // A second connection to the same display, because a grab holds up the requests of other clients
  // and not those of its owner.
  xcb_connection_t* holder = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(holder), 0);
  xcb_grab_server(holder);
  // xcb_grab_server only queues its request. Waiting for the reply to a later question sends it
  // and proves that the server has carried out the grab; otherwise the geometry question could be
  // answered first.
  std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
  platform::XAnswers answers;
  bool answered = false;
  answers.ask<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, Root(connection)),
                                        [&](const xcb_get_geometry_reply_t* root) { answered = root != nullptr; });
  e2e::pause(300);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(answers.waiting());
  xcb_ungrab_server(holder);
  // Without the flush the ungrab would stay in the holder's output buffer, the server would remain
  // held and the poll below would time out.
  xcb_flush(holder);
  EXPECT_TRUE(e2e::pollUntil([&] { return answered; }, 5000, 5));
  xcb_disconnect(holder);
}

}  // namespace
