// SPDX-License-Identifier: GPL-3.0-or-later
// The classic conversions of a field value: CInt to a 16-bit integer, a text
// field that may be Null, and text for a date-and-time field.
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <limits>
#include <string>

#include "store/Error.h"
#include "store/RecordSet.h"

namespace store {

namespace {

// Halves go to the even neighbour, as CInt rounds.
double roundHalfEven(double x) {
  const double below = std::floor(x);
  const double rest = x - below;
  if (rest < 0.5) return below;
  if (rest > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double asNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? -1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      bool ok = false;
      const double number = value.toString().trimmed().toDouble(&ok);
      if (!ok)
        throw Error("type mismatch: \"" + value.toString().toStdString() + "\" is not a number");
      return number;
    }
    default: {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (!ok) throw Error(std::string("type mismatch: a value of type ") + value.typeName() + " is not a number");
      return number;
    }
  }
}

}  // namespace

qint16 toInt16(const QVariant& value) {
  if (value.isNull()) return 0;
  const double number = asNumber(value);
  if (!std::isfinite(number)) throw Error("overflow: " + value.toString().toStdString() + " is not a finite number");
  const double rounded = roundHalfEven(number);
  if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
    throw Error("overflow: " + value.toString().toStdString() + " does not fit a 16-bit integer");
  return static_cast<qint16>(rounded);
}

QString toText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QVariant toDateTime(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QVariant();
  for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), QStringLiteral("yyyy-MM-dd'T'HH:mm")}) {
    const QDateTime when = QDateTime::fromString(trimmed, format);
    if (when.isValid()) return when;
  }
  const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
  if (day.isValid()) return day.startOfDay();
  throw ValueError("\"" + trimmed.toStdString() + "\" is not a date and time.\nPlease write one as 2024-07-01 09:05:07");
}

}  // namespace store
