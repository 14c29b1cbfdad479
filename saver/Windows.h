// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "saver/Banner.h"
#include "saver/BlankForm.h"
#include "saver/Feature.h"
#include "saver/Pass.h"

namespace glim {

// The run-time windows. Each lives as long as this object, normally the whole
// process; creating it registers them by name.
struct SaverWindows {
  SaverWindows();

  BlankForm blankForm;
  Banner banner;
  Feature feature;
  Pass pass;
};

}  // namespace glim
