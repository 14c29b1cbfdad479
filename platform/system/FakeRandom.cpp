// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/FakeRandom.h"

#include "platform/FakeScript.h"

namespace platform {

double FakeRandom::rnd() { return takeOr(values, fallback); }

}  // namespace platform
