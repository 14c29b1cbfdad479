// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a test run from the configuration dialog.
namespace glim {

// The configuration dialog, which stayed loaded under the test run, is shown,
// raised and given the focus again. Called once the run's windows are gone,
// so that nothing of the run takes the focus back.
void ReturnToConfig();

}  // namespace glim
