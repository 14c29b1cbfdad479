#pragma once
// The description a screen-saver module carries in its file, as the saver
// list shows it.
#include <QByteArray>
#include <QString>

namespace glim {

// The description found in the first bytes of a module: the text after its
// "SCRNSAVE:" (or "SCRNSAVE :") marker, else the text after "Screen Saver.",
// else the file name without its extension. A text runs to the first NUL
// after the marker; with none, to the first line break or the end of the
// bytes. Blanks around it are removed.
QString FindDescription(const QByteArray& bytes, const QString& fileName);

}  // namespace glim
