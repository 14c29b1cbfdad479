// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform services the idle watcher works with: the real ones in the
// program, fakes in the tests.
#include "platform/desktop/DisplaySelections.h"
#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/IdleSource.h"
#include "platform/desktop/ScreenCover.h"
#include "platform/system/Clock.h"
#include "platform/system/FileWatch.h"
#include "platform/system/SupervisedStarter.h"

namespace idle {

struct IdleServices {
  platform::IdleSource& idle;
  platform::DisplaySelections& selections;
  platform::SupervisedStarter& starter;
  platform::ScreenCover& cover;
  platform::FileWatch& files;
  platform::Clock& clock;
};

// The selection that a run of the module owns on its display for its
// lifetime, one started by hand too.
inline const QString kRunSelection = QString::fromLatin1(platform::kRunSelection);
// The selection that this program owns for its display.
inline const QString kWatcherSelection = QString::fromLatin1(platform::kWatcherSelection);

}  // namespace idle
