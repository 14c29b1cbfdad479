// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection program's window: the screen savers of the Windows directory
// with a check box each; OK writes the ticked ones to Savers in list order.
#include <QDialog>
#include <QString>
#include <vector>

#include "tools/select/SaverCatalog.h"

class QTreeWidget;

namespace selection {

class SelectWindow : public QDialog {
 public:
  SelectWindow(std::vector<ListedModule> modules, QString databasePath);

  // The file names ticked, in list order.
  QStringList ticked() const;

 protected:
  // OK: writes the list; a failure is reported and the window stays open.
  void accept() override;
  void showEvent(QShowEvent* event) override;

 private:
  void reportUnsaved(const QString& why);

  QTreeWidget* list_;
  QString databasePath_;
};

}  // namespace selection
