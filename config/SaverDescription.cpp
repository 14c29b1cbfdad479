#include "config/SaverDescription.h"

#include <algorithm>

#include "main/Shared.h"

namespace glim {

namespace {

// The bytes from a position up to the first NUL; a marker with no NUL after it
// ends at the first line break, or at the end of what was read.
QString TextFrom(const QByteArray& bytes, qsizetype from) {
  qsizetype end = bytes.indexOf('\0', from);
  if (end < 0) {
    const auto rest = bytes.cbegin() + from;
    end = std::find_if(rest, bytes.cend(), [](char c) { return c == '\r' || c == '\n'; }) - bytes.cbegin();
  }
  return QString::fromLatin1(bytes.mid(from, end - from));
}

}  // namespace

QString FindDescription(const QByteArray& bytes, const QString& fileName) {
  qsizetype marker = bytes.indexOf("SCRNSAVE:");
  if (marker < 0) marker = bytes.indexOf("SCRNSAVE :");
  if (marker >= 0) {
    // From just after "SCRNSAVE": the colon of the first form, the blank of
    // the second.
    QString text = Trim(TextFrom(bytes, marker + 8));
    if (text.startsWith(QLatin1Char(':'))) text.remove(0, 1);
    return Trim(text);
  }
  const qsizetype saver = bytes.indexOf("Screen Saver.");
  if (saver >= 0) return Trim(TextFrom(bytes, saver + 13));
  return Trim(fileName.left(std::max<qsizetype>(0, fileName.size() - 4)));
}

}  // namespace glim
