// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigLayout.h"

namespace glim {

namespace {

using platform::ControlDesign;
using platform::ControlKind;

const QString kAll = QStringLiteral("Panel3D2");

ControlDesign Panel(const char* name, int left, int top, int width, int height, const QString& parent = kAll) {
  return {.name = QString::fromLatin1(name), .kind = ControlKind::Panel, .left = left, .top = top, .width = width,
          .height = height, .parent = parent};
}

ControlDesign Label(const char* name, const char* panel, int left, int top, int width, const char* caption) {
  return {.name = QString::fromLatin1(name), .kind = ControlKind::Label, .left = left, .top = top, .width = width,
          .height = 255, .caption = QString::fromLatin1(caption), .parent = QString::fromLatin1(panel),
          .transparent = true};
}

ControlDesign Control(ControlKind kind, const char* name, const char* panel, int left, int top, int width, int height,
                      const char* caption, int tabIndex) {
  return {.name = QString::fromLatin1(name), .kind = kind, .left = left, .top = top, .width = width,
          .height = height, .caption = QString::fromLatin1(caption), .parent = QString::fromLatin1(panel),
          .tabIndex = tabIndex};
}

ControlDesign TextBox(const char* name, const char* panel, int tabIndex) {
  ControlDesign box = Control(ControlKind::TextBox, name, panel, 240, 600, 2295, 1095, "", tabIndex);
  box.multiLine = true;
  box.maxLength = 120;
  return box;
}

ControlDesign Menu(const char* name, const char* caption, const char* menu = "") {
  return {.name = QString::fromLatin1(name), .kind = ControlKind::Menu, .caption = QString::fromLatin1(caption),
          .parent = QString::fromLatin1(menu)};
}

std::vector<ControlDesign> Menus() {
  return {
      Menu("File", "&File"),
      Menu("Exit", "&Exit", "File"),
      Menu("Options", "&Options"),
      Menu("Select", "&Select Screensavers", "Options"),
      Menu("Refresh", "&Refresh Screensaver List", "Options"),
      Menu("Help", "&Help"),
      Menu("Contents", "&Contents", "Help"),
      Menu("HelpSearch", "&Search for Help on...", "Help"),
      Menu("Bar", "-", "Help"),
      Menu("About", "&About", "Help"),
  };
}

}  // namespace

platform::FormDesign ConfigDesign() {
  platform::FormDesign design;
  design.caption = QStringLiteral("Glimmerby");
  design.controlBox = true;
  design.minButton = true;
  design.width = 8400;
  design.height = 5130;
  design.helpContext = 1;
  return design;
}

std::vector<ControlDesign> ConfigControls() {
  using K = ControlKind;
  ControlDesign line1 = Control(K::Line, "Line1", "Panel3D4", 240, 1325, 2400 - 240, 0, "", -1);
  line1.borderColor = QColor(224, 224, 224);
  ControlDesign helpLabel = Label("HelpLabel", "HelpPanel", 240, 120, 7815, "");
  helpLabel.font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 8.25, false};
  ControlDesign picture1 = Control(K::Picture, "Picture1", "", 5160, 3960, 975, 255, "", 16);
  picture1.backColor = QColor(192, 192, 192);
  ControlDesign btnCancel = Control(K::Button, "BtnCancel", "", 6480, 3600, 1695, 375, "&Cancel", 13);
  btnCancel.isCancel = true;
  ControlDesign btnOK = Control(K::Button, "BtnOK", "", 6480, 4080, 1695, 375, "&OK", 12);
  btnOK.isDefault = true;

  std::vector<ControlDesign> controls = {
      Panel("Panel3D2", 0, 0, 8415, 5175, QString()),

      Panel("Panel3D3", 120, 120, 2655, 1335),
      Label("Label1", "Panel3D3", 240, 120, 1815, "Use Screensaver:"),
      Control(K::ComboBox, "Combo1", "Panel3D3", 240, 360, 2175, 300, "", 0),
      Control(K::Button, "ConfigSS", "Panel3D3", 240, 720, 2175, 375, "Configure &Screensaver", 1),

      Panel("Panel3D1", 2760, 120, 2775, 1335),
      Label("Label3", "Panel3D1", 240, 120, 1575, "Banner Position:"),
      Control(K::OptionButton, "Position(0)", "Panel3D1", 240, 480, 855, 255, "Top", 2),
      Control(K::OptionButton, "Position(1)", "Panel3D1", 240, 840, 975, 255, "Center", 3),
      Control(K::OptionButton, "Position(2)", "Panel3D1", 1320, 480, 975, 255, "Bottom", 4),
      Control(K::OptionButton, "Position(3)", "Panel3D1", 1320, 840, 975, 255, "None", 5),

      Panel("Panel3D8", 5520, 120, 2775, 1335),
      Control(K::CheckBox, "Password", "Panel3D8", 240, 240, 2295, 255, "Use Password", 6),
      Control(K::CheckBox, "TakeMessage", "Panel3D8", 240, 480, 2295, 255, "Enable Message Taking", 7),
      Control(K::Button, "SetPassword", "Panel3D8", 240, 840, 2295, 300, "Set &New Password", 17),

      Panel("Panel3D4", 120, 1560, 2655, 1935),
      Label("Label4", "Panel3D4", 240, 120, 1575, "Banner Text:"),
      Control(K::OptionButton, "Quip(0)", "Panel3D4", 240, 360, 2175, 255, "Run a single Quote", 18),
      Control(K::OptionButton, "Quip(1)", "Panel3D4", 240, 660, 2175, 255, "Run Quotes at random", 19),
      Control(K::OptionButton, "Quip(2)", "Panel3D4", 240, 960, 1935, 255, "Don't run Quotes", 20),
      line1,
      Control(K::CheckBox, "PersonalMsg", "Panel3D4", 240, 1440, 2295, 255, "Run Personal Message", 14),

      Panel("Panel3D5", 2760, 1560, 2775, 1935),
      Label("Label5", "Panel3D5", 240, 120, 1815, "Quote to display"),
      Label("Label6", "Panel3D5", 240, 360, 2295, "(120 characters max)"),
      TextBox("Text1", "Panel3D5", 8),

      Panel("Panel3D9", 5520, 1560, 2775, 1935),
      Label("Label7", "Panel3D9", 240, 120, 2055, "Personal message text"),
      Label("Label8", "Panel3D9", 240, 360, 2175, "(120 characters max)"),
      TextBox("Text2", "Panel3D9", 9),

      Panel("Panel3D6", 120, 3600, 4815, 855),
      Control(K::Button, "QuipDB", "Panel3D6", 240, 240, 2055, 375, "&Quotes", 10),
      Control(K::Button, "PersonalDB", "Panel3D6", 2520, 240, 2055, 375, "&Personal Messages", 11),

      Control(K::Button, "Test", "Panel3D2", 5040, 3600, 1215, 855, "", 15),

      Panel("HelpPanel", 120, 4560, 8175, 495),
      helpLabel,

      // On the window itself, above the panel that holds the rest: the
      // invitation lies over the test button's face.
      picture1,
      btnCancel,
      btnOK,

      {.name = QStringLiteral("Timer1"), .kind = K::Timer, .interval = 100},
      {.name = QStringLiteral("Timer2"), .kind = K::Timer, .interval = 1000},
  };
  for (ControlDesign& menu : Menus()) controls.push_back(std::move(menu));
  return controls;
}

}  // namespace glim
