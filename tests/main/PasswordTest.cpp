// SPDX-License-Identifier: GPL-3.0-or-later
// The stored password: its hashed form, the plain text of older data files,
// and the rules by which an entry matches.
#include "main/Password.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QRegularExpression>

#include "main/Shared.h"

namespace {

using glim::PasswordMatches;

TEST(PasswordTest, ANewPasswordIsASaltedArgon2idHashWithAtLeastInteractiveLimits) {
  const QString first = glim::HashPassword(QStringLiteral("open sesame"));
  const QString second = glim::HashPassword(QStringLiteral("open sesame"));
  EXPECT_TRUE(glim::IsHashedPassword(first));
  EXPECT_NE(first, second) << "the salt is not random";
  EXPECT_FALSE(first.contains(QStringLiteral("open sesame")));

  const auto limits = QRegularExpression(QStringLiteral(R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=\d+\$)")).match(first);
  ASSERT_TRUE(limits.hasMatch()) << first.toStdString();
  EXPECT_GE(limits.captured(1).toULongLong() * 1024, crypto_pwhash_MEMLIMIT_INTERACTIVE);
  EXPECT_GE(limits.captured(2).toULongLong(), crypto_pwhash_OPSLIMIT_INTERACTIVE);
  EXPECT_LT(first.size(), crypto_pwhash_STRBYTES);
}

TEST(PasswordTest, OnlyTheHashPrefixMarksTheHashedForm) {
  EXPECT_TRUE(glim::IsHashedPassword(QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA")));
  EXPECT_FALSE(glim::IsHashedPassword(QStringLiteral("secret")));
  EXPECT_FALSE(glim::IsHashedPassword(QStringLiteral("argon2id")));
  EXPECT_FALSE(glim::IsHashedPassword(QString()));
}

TEST(PasswordTest, EntriesMatchHashedAndPlainStoredValues) {
  const QString hashed = glim::HashPassword(QStringLiteral("open sesame"));
  const QString accents = glim::HashPassword(QStringLiteral("pässwörd"));
  const struct {
    const char* entry;
    QString stored;
    bool matches;
  } cases[] = {
      {"", QString(), true},
      {"   ", QString(), true},
      {"x", QString(), false},
      {"", QStringLiteral("secret"), false},
      {"secret", QStringLiteral("secret"), true},
      {"  secret  ", QStringLiteral("secret"), true},
      {"Secret", QStringLiteral("secret"), false},
      {"secret!", QStringLiteral("secret"), false},
      {"sec ret", QStringLiteral("sec ret"), true},
      {"open sesame", hashed, true},
      {" open sesame  ", hashed, true},
      {"open  sesame", hashed, false},
      {"Open sesame", hashed, false},
      {"", hashed, false},
      {"pässwörd", accents, true},
      {"passwort", accents, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordMatches(QString::fromUtf8(c.entry), c.stored), c.matches)
        << '"' << c.entry << "\" against " << c.stored.toStdString();
  }
}

TEST(PasswordTest, QuittingIsGuardedOnlyByTheOptionWithAPassword) {
  const struct {
    qint16 usePassword;
    const char* password;
    bool guarded;
  } cases[] = {{glim::True, "secret", true}, {glim::True, "", false}, {glim::False, "secret", false}};
  for (const auto& c : cases) {
    glim::settings.UsePassword = c.usePassword;
    glim::settings.Password = QString::fromLatin1(c.password);
    EXPECT_EQ(glim::PasswordGuardsQuitting(), c.guarded) << c.usePassword << " " << c.password;
  }
  glim::resetShared();
}

}  // namespace
