// SPDX-License-Identifier: GPL-3.0-or-later
// The 8.3 names of the desktop savers' modules: distinct, and the same
// whatever order the programs come in.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/install/ShortNames.h"

namespace {

struct NamesCase {
  const char* name;
  QStringList programs;
  QSet<QString> taken;
  QMap<QString, QString> expected;
};

void PrintTo(const NamesCase& namesCase, std::ostream* out) { *out << namesCase.name; }

class ShortNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ShortNamesTest, GivesEachProgramItsName) {
  EXPECT_EQ(install::shortNames(GetParam().programs, GetParam().taken), GetParam().expected);
}

TEST_P(ShortNamesTest, DoNotDependOnTheOrderOfTheListing) {
  QStringList programs = GetParam().programs;
  std::reverse(programs.begin(), programs.end());
  EXPECT_EQ(install::shortNames(programs, GetParam().taken), GetParam().expected);
  std::rotate(programs.begin(), programs.begin() + programs.size() / 2, programs.end());
  EXPECT_EQ(install::shortNames(programs, GetParam().taken), GetParam().expected);
}

QStringList elevenSharingTenLetters() {
  QStringList programs;
  for (int i = 0; i <= 10; ++i) programs << QStringLiteral("abcdefghij%1").arg(i);
  return programs;
}

QMap<QString, QString> numberedElevenSharingTenLetters() {
  QMap<QString, QString> names;
  QStringList sorted = elevenSharingTenLetters();
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < sorted.size(); ++i) {
    const QString suffix = QStringLiteral("~%1").arg(i + 1);
    names.insert(sorted.at(i), QStringLiteral("ABCDEFGH").left(8 - suffix.size()) + suffix + QStringLiteral(".SCR"));
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortNamesTest,
    ::testing::Values(
        NamesCase{"short_and_long",
                  {"maze", "fontglide", "flyingtoasters"},
                  {},
                  {{"maze", "MAZE.SCR"}, {"fontglide", "FONTGLID.SCR"}, {"flyingtoasters", "FLYINGTO.SCR"}}},
        NamesCase{"the_one_that_fits_keeps_its_name",
                  {"geodesicgears", "geodesic"},
                  {},
                  {{"geodesic", "GEODESIC.SCR"}, {"geodesicgears", "GEODES~1.SCR"}}},
        NamesCase{"none_fits_all_numbered_in_name_order",
                  {"sierpinski3d", "sierpinski"},
                  {},
                  {{"sierpinski", "SIERPI~1.SCR"}, {"sierpinski3d", "SIERPI~2.SCR"}}},
        NamesCase{"names_of_other_files_are_kept_free",
                  {"stars", "fontglide"},
                  {"STARS", "FONTGLID"},
                  {{"stars", "STARS~1.SCR"}, {"fontglide", "FONTGL~1.SCR"}}},
        NamesCase{"a_numbered_name_taken_elsewhere_is_skipped",
                  {"geodesicx", "geodesic", "geodesicgears"},
                  {"GEODES~1"},
                  {{"geodesic", "GEODESIC.SCR"}, {"geodesicgears", "GEODES~2.SCR"}, {"geodesicx", "GEODES~3.SCR"}}},
        NamesCase{"only_letters_digits_underscore_and_dash",
                  {"c++saver", "my_hack-2", "+++"},
                  {},
                  {{"c++saver", "CSAVER.SCR"}, {"my_hack-2", "MY_HACK-.SCR"}, {"+++", "SAVER.SCR"}}},
        NamesCase{"ten_and_more_take_two_digits", elevenSharingTenLetters(), {},
                  numberedElevenSharingTenLetters()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
