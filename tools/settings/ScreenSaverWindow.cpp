// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/ScreenSaverWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "main/Plumbing.h"
#include "platform/Services.h"
#include "platform/help/HelpViewer.h"
#include "platform/system/Drive.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/window/ClassicLook.h"
#include "tools/firstuse/FirstUse.h"
#include "tools/select/SaverCatalog.h"

namespace settings {

namespace {

// Edits the system's screen-saver entries in a dialog that keeps the state it read, before_,
// beside the controls. The constructor reads the entries first, since the spin boxes start from
// them, and fillModules then fills the name list and notes which module it shows at first. On OK,
// chosen turns the controls into a SystemSaver, and writeSystemSaver compares it with before_ to
// write only the differences. Test and Setup go another way: startChosen runs the module on show
// without saving the controls.
const QString kTitle = QStringLiteral("Screen Saver");
constexpr int kShowNormal = 1;
constexpr int kFirstStarted = 32;  // a start code below it is a failure

QSpinBox* minutesBox(const QString& name, int lowest, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  // The range comes first: a new spin box takes 0 to 99, so a value of 600 set before it would be
  // cut to 99.
  box->setRange(lowest, kLongestDelayMinutes);
  box->setValue(value);
  return box;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* pushButton = new QPushButton(caption, parent);
  pushButton->setObjectName(name);
  // Push buttons in a dialog are auto-default, so Enter on a focused Test or Setup would press it;
  // without that, Enter goes to the dialog's default button.
  pushButton->setAutoDefault(false);
  return pushButton;
}

void warn(const QString& text) {
  platform::services().beeper->beep();
  platform::services().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONEXCLAMATION, kTitle);
}

}  // namespace

// Members are initialised in the order of their declaration, so before_ has to stay declared ahead
// of delay_ and powerOff_, which read it.
ScreenSaverWindow::ScreenSaverWindow(std::optional<bool> hasDpms)
    : before_(readSystemSaver()),
      name_(new QComboBox(this)),
      active_(new QCheckBox(QStringLiteral("Screen saver &on"), this)),
      delay_(minutesBox(QStringLiteral("Delay"), 1, before_.delayMinutes, this)),
      powerOff_(minutesBox(QStringLiteral("PowerOff"), 0, before_.powerOffMinutes, this)),
      powerNote_(new QLabel(QStringLiteral("not available on this display"), this)) {
  setObjectName(QStringLiteral("ScreenSaverWindow"));
  setWindowTitle(kTitle);
  // A fixed dialog, as the other windows are: a title and a close button,
  // never a minimise or maximise button, and the size its layout gives.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(platform::dialogFont());
  name_->setObjectName(QStringLiteral("Name"));
  active_->setObjectName(QStringLiteral("Active"));
  active_->setChecked(before_.active);
  powerOff_->setSpecialValueText(QStringLiteral("Never"));
  powerNote_->setObjectName(QStringLiteral("PowerNote"));
  // Only a known false shows the note and disables the box; nullopt equals neither true nor false,
  // so a display that could not be asked keeps the box enabled.
  powerNote_->setVisible(hasDpms == false);
  powerOff_->setEnabled(hasDpms != false);
  fillModules();

  auto* group = new QGroupBox(kTitle, this);
  auto* grid = new QGridLayout(group);
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), group);
  nameLabel->setBuddy(name_);
  QPushButton* test = button(QStringLiteral("Test"), QStringLiteral("Te&st"), group);
  QPushButton* setup = button(QStringLiteral("Setup"), QStringLiteral("Set&up..."), group);
  auto* delayLabel = new QLabel(QStringLiteral("&Delay:"), group);
  delayLabel->setBuddy(delay_);
  auto* powerLabel = new QLabel(QStringLiteral("&Power off the monitor after:"), group);
  powerLabel->setBuddy(powerOff_);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(name_, 0, 1, 1, 2);
  grid->addWidget(test, 0, 3);
  grid->addWidget(setup, 1, 3);
  grid->addWidget(active_, 1, 0, 1, 3);
  grid->addWidget(delayLabel, 2, 0);
  grid->addWidget(delay_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Minutes"), group), 2, 2);
  auto* powerMinutes = new QLabel(QStringLiteral("Minutes"), group);
  for (QLabel* power : {powerLabel, powerMinutes}) power->setEnabled(powerOff_->isEnabled());
  grid->addWidget(powerLabel, 3, 0);
  grid->addWidget(powerOff_, 3, 1);
  grid->addWidget(powerMinutes, 3, 2);
  grid->addWidget(powerNote_, 4, 1, 1, 3);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // accept is virtual, so OK reaches ScreenSaverWindow::accept although the base's slot is named.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(test, &QPushButton::clicked, this, [this] { startChosen(QStringLiteral("/s")); });
  connect(setup, &QPushButton::clicked, this, [this] { startChosen(QStringLiteral("/c")); });
}

// Every module of C:\WINDOWS by its own description, Glimmerby's own among
// them, and the one system.ini names wherever it is.
void ScreenSaverWindow::fillModules() {
  QStringList paths;
  if (platform::toHostPath(firstuse::kDriveModule) && platform::readModuleHead(firstuse::kDriveModule))
    paths << firstuse::kDriveModule;
  // listModules leaves Glimmerby's own module out, hence the separate entry above; the permitted
  // marks are not used here, so an empty set will do.
  for (const selection::ListedModule& module : selection::listModules(platform::kWindowsDir, {}))
    paths << platform::kWindowsDir + QLatin1Char('\\') + module.fileName;
  if (!before_.module.isEmpty() && !paths.contains(before_.module, Qt::CaseInsensitive)) paths << before_.module;
  for (const QString& path : paths) name_->addItem(platform::readModuleDescription(path), path);
  // Sorting moves the rows together with their paths, so the current row is looked up only
  // afterwards.
  name_->model()->sort(0);
  // Ignores letter case: c:\windows\stars.scr in system.ini selects the entry
  // C:\WINDOWS\STARS.SCR. With no match the drive's own module is tried, and if that is not listed
  // either, index -1 leaves nothing chosen.
  const int current = name_->findData(before_.module, Qt::UserRole, Qt::MatchFixedString);
  name_->setCurrentIndex(current >= 0 ? current : name_->findData(firstuse::kDriveModule));
  shownFirst_ = name_->currentData().toString();
}

// The module shown at first where none was named is written only when it
// was chosen, or when the screen saver is switched on with it.
SystemSaver ScreenSaverWindow::chosen() const {
  const QString shown = name_->currentData().toString();
  // An untouched name gives back before_.module in its own spelling, so a path that differs from
  // the entry only in letter case is not rewritten. With none named and Glimmerby's module shown,
  // an unticked box returns an empty module and a ticked one returns the path shown.
  const bool named = shown != shownFirst_ || (active_->isChecked() && before_.module.isEmpty());
  return {named ? shown : before_.module, active_->isChecked(), delay_->value(), powerOff_->value()};
}

void ScreenSaverWindow::startChosen(const QString& mode) {
  const QString module = name_->currentData().toString();
  if (module.isEmpty()) {
    warn(QStringLiteral("There is no screen saver in C:\\WINDOWS to run."));
    return;
  }
  const int code = glim::StartProgram(module + QLatin1Char(' ') + mode, kShowNormal);
  if (code < kFirstStarted)
    warn(QStringLiteral("%1 cannot be started (start code %2).").arg(name_->currentText()).arg(code));
}

void ScreenSaverWindow::accept() {
  const SystemSaver after = chosen();
  if (!writeSystemSaver(before_, after)) {
    warn(QStringLiteral("The screen-saver settings could not be written to C:\\WINDOWS\\WIN.INI and "
                        "C:\\WINDOWS\\system.ini."));
    return;
  }
  // Worked out before before_ is overwritten. Changing the delay from 10 to 15 with the saver
  // already on gives false; switching it on, or choosing another module while it is on, gives
  // true.
  const bool madeTheSystemsSaver = after.active && (!before_.active || after.module != before_.module);
  before_ = after;
  shownFirst_ = after.module;
  if (madeTheSystemsSaver) glim::ReportSaverSessionProblem();
  QDialog::accept();
}

void ScreenSaverWindow::keyPressEvent(QKeyEvent* event) {
  const QString helpFile = platform::applicationHelpFile();
  // Other keys have to reach QDialog, which closes on Escape and presses the default button on
  // Enter.
  if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier || helpFile.isEmpty())
    return QDialog::keyPressEvent(event);
  platform::WinHelp(this, helpFile, platform::HELP_CONTEXT, {.context = kScreenSaverHelpContext});
}

}  // namespace settings
