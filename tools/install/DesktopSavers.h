// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own savers that are installed: the programs of Debian's
// xscreensaver-data, -data-extra, -gl and -gl-extra packages, named by their
// description files.
#include <QString>
#include <vector>

namespace install {

inline const QString kDesktopSaverDir = QStringLiteral("/usr/libexec/xscreensaver");
inline const QString kDesktopSaverConfigDir = QStringLiteral("/usr/share/xscreensaver/config");

struct DesktopSaver {
  QString program;      // file name, such as "fontglide"
  QString path;         // host path of the executable
  QString description;  // "Font Glide"; one line, never empty
};

// The savers in programDir, in the order of their program names. A saver is
// an executable file whose name is letters, digits, "_", "+" and "-"; the
// desktop's helper programs ("xscreensaver-text" and the like) and scripts
// with an extension are not savers. Its description is the label of
// configDir/PROGRAM.xml, or, without a usable one, its program name with a
// capital first letter; a file that does not parse is reported on standard
// error. A missing programDir means no savers.
std::vector<DesktopSaver> findDesktopSavers(const QString& programDir, const QString& configDir);

}  // namespace install
