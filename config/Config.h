// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration dialog: edits the settings row, lists the permitted
// screen savers under their own descriptions, starts a saver's own setup, the
// selection program and the help file, makes a test run that comes back here,
// scrolls an invitation over the test button and explains the control under
// the pointer on its help line. OK, Cancel and Exit end the program.
#include <QPointer>
#include <QString>

#include "config/FillSaverList.h"
#include "config/ParamsChanges.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace store {
class RecordSet;
}

namespace glim {

class Config : public platform::Form {
 public:
  Config();

  void formLoad() override;
  void formUnload() override;

  // Fills the controls and the settings from the Params row and builds the
  // saver list; counts the stored messages as seen.
  void ReadParams();
  // Writes the controls and the settings ComboSelect and Password into the
  // Params row: those changed here since they were read, asking first about
  // any that another window stored meanwhile.
  void WriteParams();
  // Copies the dialog's values into the settings in memory and starts the
  // banner as a test run.
  void StartTestRun();
  // An empty text leaves the help line as it is.
  void ShowHelpText(const QString& text);

  void btnOKClick();
  void btnCancelClick();
  void passwordClick();
  void setPasswordClick();
  void quipDBClick();
  void personalDBClick();
  void combo1Click();
  void configSSClick();
  void testClick();
  void picture1Click();
  // The invitation (every 100 ms) and the help line's poll.
  void timer1Timer();
  void timer2Timer();

  // The menu items.
  void exitClick();
  void selectClick();
  void refreshClick();
  void contentsClick();
  void helpSearchClick();
  void aboutClick();

  const SaverList& savers() const { return Savers; }

 protected:
  void connectControls() override;

 private:
  platform::ComboBox& Combo1();
  // The index of the selected button of a control array (scanned upward from
  // -1), or -1 when none is selected.
  int SelectedIndex(const QString& array, int count);
  // Selects the button whose index the stored value names; none when it names
  // none of them.
  void SelectIndex(const QString& array, int count, const QVariant& stored);
  // The warnings on OK; false when the owner answers No to one.
  bool SettingsConfirmed();
  // WriteParams; false, and said so, when the data file refuses the write.
  bool SettingsWritten();
  void OpenEditor(const QString& table);
  QString HelpFile() const;
  ParamsValues DialogValues();
  ParamsValues StoredValues(store::RecordSet& params);

  SaverList Savers;
  // The dialog's values and the row's when they were last in step.
  ParamsValues ShownAtRead;
  ParamsValues StoredAtRead;
  int InvitationPosition = 0;
  QPointer<QWidget> LastWindowSeen;
};

}  // namespace glim
