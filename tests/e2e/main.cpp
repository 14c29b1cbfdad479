// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end runs: brings up a private X server, opens this process's own
// connection to it for screenshots, runs the tests and stops the server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>

#include "tests/e2e/Framebuffer.h"
#include "tests/e2e/XServer.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  e2e::XvfbServer server;
  if (!server.start(kScreenWidth, kScreenHeight)) {
    std::fprintf(stderr, "e2e_tests: no X server: %s\n", qPrintable(server.error()));
    return 1;
  }
  std::fprintf(stderr, "e2e_tests: Xvfb on %s\n", qPrintable(server.display()));
  qputenv("DISPLAY", server.display().toUtf8());
  e2e::useFramebuffer(server.framebuffer());
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
