// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's own picture of the screen: Xvfb's -fbdir file, an XWD image
// that it keeps up to date in place. Unlike a GetImage of the root window it
// shows every window as drawn, whatever its depth.
#include <QImage>
#include <QString>

namespace e2e {

// Reads an XWD file of a 24- or 32-bit TrueColor screen; a null image when
// the file is missing or not such an image.
QImage readXwd(const QString& path);

// The framebuffer file that grabScreen() reads (the test server's).
void useFramebuffer(const QString& path);
QString framebufferFile();

}  // namespace e2e
