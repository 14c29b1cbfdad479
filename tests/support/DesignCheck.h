// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks a window's control against its row of the design table.
#include <gtest/gtest.h>

#include "platform/window/Form.h"

namespace fixture {

struct DesignedControl {
  const char* name;
  int left, top, width, height;
  const char* caption;  // nullptr: not checked
};

// The control stands at its twips and carries its caption.
inline void ExpectAsDesigned(platform::Form& window, const DesignedControl& c) {
  const QString name = QString::fromLatin1(c.name);
  EXPECT_EQ(window.controlLeft(name), c.left) << c.name;
  EXPECT_EQ(window.controlTop(name), c.top) << c.name;
  EXPECT_EQ(window.controlWidth(name), c.width) << c.name;
  EXPECT_EQ(window.controlHeight(name), c.height) << c.name;
  if (c.caption) {
    EXPECT_EQ(window.caption(name), QString::fromLatin1(c.caption)) << c.name;
  }
}

}  // namespace fixture
