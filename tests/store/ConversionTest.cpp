// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>
#include <limits>

#include "store/Error.h"
#include "store/RecordSet.h"

namespace {

struct Int16Case {
  const char* name;
  QVariant value;
  qint16 expected;
};

TEST(ToInt16, ConvertsAsCInt) {
  const Int16Case cases[] = {
      {"Null", QVariant(), 0},
      {"integer", QVariant(3), 3},
      {"stored integer", QVariant::fromValue<qint64>(-1), -1},
      {"numeric text", QVariant(QStringLiteral("3")), 3},
      {"text with blanks", QVariant(QStringLiteral(" 12 ")), 12},
      {"half rounds to even below", QVariant(2.5), 2},
      {"half rounds to even above", QVariant(3.5), 4},
      {"negative half", QVariant(-2.5), -2},
      {"not a half", QVariant(2.6), 3},
      {"text half", QVariant(QStringLiteral("0.5")), 0},
      {"True", QVariant(true), -1},
      {"lowest", QVariant(-32768), -32768},
      {"highest", QVariant(32767), 32767},
      {"rounds into range", QVariant(32767.4), 32767},
  };
  for (const Int16Case& c : cases) EXPECT_EQ(store::toInt16(c.value), c.expected) << c.name;
}

TEST(ToInt16, RejectsWhatCIntRejects) {
  const QVariant cases[] = {
      QVariant(40000), QVariant(-32769), QVariant(32767.5), QVariant(QStringLiteral("x")),
      QVariant(QString()), QVariant(QStringLiteral("3x")), QVariant(std::numeric_limits<double>::quiet_NaN()),
  };
  for (const QVariant& value : cases) EXPECT_THROW(store::toInt16(value), store::Error) << value.toString().toStdString();
}

TEST(ToDateTime, ReadsTheStoredFormAndItsShortenings) {
  const QDateTime morning(QDate(2024, 7, 1), QTime(9, 5, 7));
  const std::pair<const char*, QVariant> cases[] = {
      {"2024-07-01 09:05:07", morning},
      {"  2024-07-01 09:05:07 ", morning},
      {"2024-07-01T09:05:07", morning},
      {"2024-07-01 09:05", QDateTime(QDate(2024, 7, 1), QTime(9, 5))},
      {"2024-07-01", QDateTime(QDate(2024, 7, 1), QTime(0, 0))},
      {"", QVariant()},
      {"   ", QVariant()},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(store::toDateTime(QString::fromLatin1(text)), expected) << text;
}

TEST(ToDateTime, RefusesWhatIsNoDateAndTime) {
  for (const char* text : {"yesterday-ish", "2024-07-01 09:05:07!", "2024-13-01", "2024-02-30 10:00", "01.07.2024",
                           "2024-07-01 25:00"}) {
    EXPECT_THROW(store::toDateTime(QString::fromLatin1(text)), store::ValueError) << text;
  }
}

TEST(ToText, NullIsEmptyAndValuesReadAsText) {
  EXPECT_EQ(store::toText(QVariant()), QString());
  EXPECT_EQ(store::toText(QVariant(QStringLiteral(" a b "))), QStringLiteral(" a b "));
  EXPECT_EQ(store::toText(QVariant::fromValue<qint64>(42)), QStringLiteral("42"));
}

}  // namespace
