// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/HelpLine.h"

#include <algorithm>
#include <array>

namespace glim {

namespace {

struct HelpEntry {
  const char* control;
  const char* text;
};

// Two texts quote other captions between a grave accent and an apostrophe.
constexpr std::array<HelpEntry, 23> kHelpTable = {{
    {"Combo1", "Select a Screensaver to run"},
    {"ConfigSS", "Configure the selected Screensaver."},
    {"Position(0)", "Select for the banner to run across the top of your screen."},
    {"Position(1)", "Select for the banner to run across the center of your screen."},
    {"Position(2)", "Select for the banner to run across the bottom of your screen."},
    {"Position(3)", "Choose not to run a banner across your screen at all."},
    {"Password", "Require a password before Glimmerby will allow proceeding."},
    {"TakeMessage", "Allow Glimmerby to take messages from passersby."},
    {"SetPassword", "Set or reset your password."},
    {"Quip(0)", "Glimmerby will use text from the `Quote to Display' text box."},
    {"Quip(1)", "Glimmerby will use random entries from the Quote database."},
    {"Quip(2)", "Choose to have Glimmerby not use quotes at all."},
    {"PersonalMsg", "Glimmerby will use text from the `Personal Message Text' box."},
    {"Panel3D5", "Enter a quote or other message for Glimmerby to display."},
    {"Text1", "Enter a quote or other message for Glimmerby to display."},
    {"Panel3D9", "Enter a Personal Message or other text for Glimmerby to display."},
    {"Text2", "Enter a Personal Message or other text for Glimmerby to display."},
    {"QuipDB", "Select a quote to display, or edit the quote database."},
    {"PersonalDB", "Select a Personal Message to display, or edit the Personal database."},
    {"Test", "View a test run to check your setup."},
    {"Picture1", "View a test run to check your setup."},
    {"BtnCancel", "Cancel any changes made and close the configuration screen."},
    {"BtnOK", "Save all changes made and close the configuration screen."},
}};

}  // namespace

QString HelpTextFor(const QString& controlName) {
  const auto entry = std::find_if(kHelpTable.begin(), kHelpTable.end(), [&](const HelpEntry& e) {
    return controlName == QLatin1String(e.control);
  });
  return entry == kHelpTable.end() ? QString() : QString::fromLatin1(entry->text);
}

}  // namespace glim
