// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wine prefix beside the drive, made once a Windows screen saver is in
// C:\WINDOWS and wine is installed, so that its first run does not wait the
// many seconds wine takes to set a prefix up. A prefix left open to others
// by an older installation is closed to them.
namespace install {

void installWinePrefix();

}  // namespace install
