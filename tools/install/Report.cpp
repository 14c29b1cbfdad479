#include "tools/install/Report.h"

#include <QTextStream>

namespace install {

namespace {

QString word(Outcome outcome) {
  switch (outcome) {
    case Outcome::Created:
      return QStringLiteral("created");
    case Outcome::Replaced:
      return QStringLiteral("replaced");
    case Outcome::Removed:
      return QStringLiteral("removed");
    case Outcome::Kept:
      break;
  }
  return QStringLiteral("kept");
}

}  // namespace

void report(Outcome outcome, const QString& what) {
  QTextStream out(stdout);
  out << word(outcome) << ' ' << what << Qt::endl;
}

}  // namespace install
