// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Password.h"

#include <sodium.h>

#include <QByteArray>

#include "main/Shared.h"

namespace glim {

namespace {

const QString kHashPrefix = QStringLiteral("$argon2");

// The library is started once, before its first use.
void StartSodium() {
  static const bool started = sodium_init() >= 0;
  if (!started) throw PasswordError("the password library could not be started");
}

}  // namespace

bool PasswordGuardsQuitting() { return settings.UsePassword != False && !settings.Password.isEmpty(); }

bool IsHashedPassword(const QString& stored) { return stored.startsWith(kHashPrefix); }

QString HashPassword(const QString& password) {
  StartSodium();
  const QByteArray text = password.toUtf8();
  char hashed[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hashed, text.constData(), static_cast<unsigned long long>(text.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw PasswordError("there was not enough memory to protect the password");
  }
  return QString::fromLatin1(hashed);
}

bool PasswordMatches(const QString& entry, const QString& stored) {
  const QString typed = Trim(entry);
  if (typed.isEmpty() || stored.isEmpty()) return typed.isEmpty() && stored.isEmpty();
  if (!IsHashedPassword(stored)) return typed == stored;
  StartSodium();
  const QByteArray text = typed.toUtf8();
  const QByteArray hashed = stored.toLatin1();
  return crypto_pwhash_str_verify(hashed.constData(), text.constData(),
                                  static_cast<unsigned long long>(text.size())) == 0;
}

}  // namespace glim
