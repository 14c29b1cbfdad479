// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name that a desktop saver's description file gives it: the "_label" of
// the <screensaver> element in /usr/share/xscreensaver/config/NAME.xml.
#include <QString>
#include <optional>

namespace install {

struct SaverLabel {
  std::optional<QString> label;  // none: no file, no label, or a file that does not parse
  QString problem;               // why a file that exists gave no label; empty otherwise
};

// Reads the whole file, so that a damaged one is told apart from a good one.
SaverLabel readSaverLabel(const QString& xmlPath);

}  // namespace install
