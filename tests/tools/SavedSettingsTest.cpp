// SPDX-License-Identifier: GPL-3.0-or-later
// The settings that the desktop's saver settings program saved in
// ~/.xscreensaver, as the desktop saver's host reads them.
#include <gtest/gtest.h>

#include "tools/hack/SavedSettings.h"

namespace {

const QString kPreferences = QStringLiteral(
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root --spinspeed 2\t    \\n\\\n"
    "-\t\t\t\tfontglide --root --speed 2.5 --no-trails  \\n\\\n"
    "- \"Quiet Glide\"\t\tfontglide --root --speed 0.1 \\n\\\n"
    "  \"Phosphor\"  /usr/libexec/xscreensaver/phosphor -root -program 'fortune -s' \\n\\\n"
    "\t\t\t\tapple2 --root --text \"a \\\"quoted\\\" word\" it\\'s \\n\\\n"
    "\n"
    "pointerHysteresis:  10\n"
    "maze: not a program line\n");

struct OptionsCase {
  const char* name;
  const char* program;
  QStringList expected;
};

void PrintTo(const OptionsCase& optionsCase, std::ostream* out) { *out << optionsCase.name; }

class SavedSettingsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SavedSettingsTest, GivesTheOptionsOfTheProgramsFirstLine) {
  EXPECT_EQ(hack::savedOptions(kPreferences, QString::fromLatin1(GetParam().program)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SavedSettingsTest,
    ::testing::Values(OptionsCase{"no_options_beyond_root", "maze", {}},
                      OptionsCase{"after_a_visual", "superquadrics", {"--spinspeed", "2"}},
                      OptionsCase{"left_out_of_the_rotation_and_first_of_two", "fontglide",
                                  {"--speed", "2.5", "--no-trails"}},
                      OptionsCase{"a_name_of_its_own_a_full_path_and_single_quotes", "phosphor",
                                  {"-program", "fortune -s"}},
                      OptionsCase{"double_quotes_and_escapes", "apple2", {"--text", "a \"quoted\" word", "it's"}},
                      OptionsCase{"not_in_the_list", "xmatrix", {}},
                      OptionsCase{"a_prefix_of_a_listed_program", "font", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedSettings, AFileWithoutAListOrWithABrokenOneGivesNoOptions) {
  EXPECT_TRUE(hack::savedOptions(QString(), QStringLiteral("maze")).isEmpty());
  EXPECT_TRUE(hack::savedOptions(QStringLiteral("timeout: 0:10:00\n"), QStringLiteral("maze")).isEmpty());
  EXPECT_TRUE(hack::savedOptions(QStringLiteral("programs: \"unclosed maze --root \\\n"), QStringLiteral("maze")).isEmpty());
  EXPECT_EQ(hack::savedOptions(QStringLiteral("programs: maze --root 'open \\\n"), QStringLiteral("maze")),
            QStringList{QStringLiteral("open")});
}

TEST(SavedSettings, WordsSplitAsTheShellSplitsThemWithoutExpandingAnything) {
  EXPECT_EQ(hack::splitWords(QStringLiteral("  a\tb  'c d' \"e $HOME\" f\\ g ''  $(x) `y` *")),
            (QStringList{"a", "b", "c d", "e $HOME", "f g", "", "$(x)", "`y`", "*"}));
}

}  // namespace
