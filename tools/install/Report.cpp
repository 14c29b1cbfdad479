// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/Report.h"

#include <QTextStream>
#include <map>

namespace install {

namespace {

bool verbose = false;
std::map<Outcome, int> counts;

QString word(Outcome outcome) {
  switch (outcome) {
    case Outcome::Created:
      return QStringLiteral("created");
    case Outcome::Replaced:
      return QStringLiteral("replaced");
    case Outcome::Removed:
      return QStringLiteral("removed");
    case Outcome::Tightened:
      return QStringLiteral("tightened");
    case Outcome::Kept:
      break;
  }
  return QStringLiteral("kept");
}

}  // namespace

void setVerbose(bool on) { verbose = on; }

void report(Outcome outcome, const QString& what) {
  ++counts[outcome];
  if (!verbose) return;
  QTextStream out(stdout);
  out << word(outcome) << ' ' << what << Qt::endl;
}

void printSummary(const QString& hostRoot) {
  QTextStream out(stdout);
  out << "drive C: at " << hostRoot << ": " << counts[Outcome::Created] << " made, " << counts[Outcome::Replaced]
      << " replaced, " << counts[Outcome::Removed] << " removed, " << counts[Outcome::Kept] << " kept, "
      << counts[Outcome::Tightened] << " tightened" << Qt::endl;
}

}  // namespace install
