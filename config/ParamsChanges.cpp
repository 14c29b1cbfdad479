// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ParamsChanges.h"

namespace glim {

namespace {

QVariant At(const ParamsValues& values, const QString& field) {
  const auto found = values.find(field);
  return found == values.end() ? QVariant() : found->second;
}

// The names the dialog gives the settings.
QString SettingName(const QString& field) {
  static const std::map<QString, QString> names = {
      {QStringLiteral("ComboSelect"), QStringLiteral("Use Screensaver")},
      {QStringLiteral("Position"), QStringLiteral("Banner Position")},
      {QStringLiteral("UsePassword"), QStringLiteral("Use Password")},
      {QStringLiteral("TakeMessages"), QStringLiteral("Enable Message Taking")},
      {QStringLiteral("QuipType"), QStringLiteral("Banner Text")},
      {QStringLiteral("PersonalMsg"), QStringLiteral("Run Personal Message")},
      {QStringLiteral("StaticText"), QStringLiteral("Quote to display")},
      {QStringLiteral("MessageText"), QStringLiteral("Personal message text")},
      {QStringLiteral("Password"), QStringLiteral("the password")},
  };
  const auto found = names.find(field);
  return found == names.end() ? field : found->second;
}

}  // namespace

bool SameSetting(const QVariant& a, const QVariant& b) {
  const QString left = a.isNull() ? QString() : a.toString();
  const QString right = b.isNull() ? QString() : b.toString();
  return left == right;
}

ParamsWrite PlanParamsWrite(const ParamsValues& shownAtRead, const ParamsValues& storedAtRead,
                            const ParamsValues& shownNow, const ParamsValues& storedNow) {
  ParamsWrite plan;
  for (const auto& [field, value] : shownNow) {
    if (SameSetting(value, At(shownAtRead, field))) continue;
    plan.write[field] = value;
    const QVariant stored = At(storedNow, field);
    if (!SameSetting(stored, At(storedAtRead, field)) && !SameSetting(stored, value)) plan.conflicts << field;
  }
  return plan;
}

QString ConflictQuestion(const QStringList& fields) {
  QStringList names;
  for (const QString& field : fields) names << SettingName(field);
  return QStringLiteral("Since this window was opened, another Glimmerby window\nhas changed:\n\n%1\n\n"
                        "Replace that with what you chose here?")
      .arg(names.join(QStringLiteral(", ")));
}

}  // namespace glim
