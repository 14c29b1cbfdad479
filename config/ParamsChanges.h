// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the configuration dialog writes back to the Params row: only the
// settings changed in it since it read them, so that a dialog left untouched
// does not put back what another one (on the same drive) or the password
// dialog stored meanwhile. A setting changed here that the data file has
// meanwhile taken another value for is a conflict, for the owner to decide.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

namespace glim {

// Params fields and their values.
using ParamsValues = std::map<QString, QVariant>;

struct ParamsWrite {
  ParamsValues write;     // the fields to write, with the dialog's values
  QStringList conflicts;  // those of them the data file changed meanwhile
};

// shownAtRead and storedAtRead: what the dialog showed and what the row held
// when they were last in step (read or written); shownNow and storedNow: the
// same now.
ParamsWrite PlanParamsWrite(const ParamsValues& shownAtRead, const ParamsValues& storedAtRead,
                            const ParamsValues& shownNow, const ParamsValues& storedNow);

// The same setting: a Null text reads as the empty one, a stored number as
// the number.
bool SameSetting(const QVariant& a, const QVariant& b);

// The question when the data file changed settings that the dialog changed
// too, naming them as the dialog does.
QString ConflictQuestion(const QStringList& fields);

}  // namespace glim
