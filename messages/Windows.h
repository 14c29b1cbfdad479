// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "messages/Messager.h"
#include "messages/Reader.h"

namespace glim {

// The message windows. Each lives as long as this object, normally the whole
// process; creating it registers them by name.
struct MessageWindows {
  MessageWindows();

  Messager messager;
  Reader reader;
};

}  // namespace glim
