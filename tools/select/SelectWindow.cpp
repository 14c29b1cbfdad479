// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/select/SelectWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Services.h"
#include "store/Error.h"
#include "tools/select/SaversTable.h"

namespace selection {

namespace {

constexpr int kDescriptionColumn = 0;
constexpr int kFileColumn = 1;

QTreeWidget* makeList(const std::vector<ListedModule>& modules, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QStringLiteral("Savers"));
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Screen saver"), QStringLiteral("File")});
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  for (const ListedModule& module : modules) {
    auto* item = new QTreeWidgetItem(list, {module.description, module.fileName});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(kDescriptionColumn, module.permitted ? Qt::Checked : Qt::Unchecked);
  }
  list->header()->setSectionResizeMode(kDescriptionColumn, QHeaderView::Stretch);
  list->header()->setSectionResizeMode(kFileColumn, QHeaderView::ResizeToContents);
  list->header()->setStretchLastSection(false);
  if (!modules.empty()) list->setCurrentItem(list->topLevelItem(0));
  return list;
}

QString explanation(bool empty) {
  if (empty) return QStringLiteral("There are no screen savers in C:\\WINDOWS.");
  return QStringLiteral("Tick the screen savers that Glimmerby may run underneath its banner:");
}

}  // namespace

SelectWindow::SelectWindow(std::vector<ListedModule> modules, QString databasePath)
    : list_(makeList(modules, this)), databasePath_(std::move(databasePath)) {
  setObjectName(QStringLiteral("SelectWindow"));
  setWindowTitle(QStringLiteral("Select Screensavers"));
  auto* label = new QLabel(explanation(modules.empty()), this);
  label->setBuddy(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &SelectWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SelectWindow::reject);
  resize(460, 360);
  list_->setFocus();
}

QStringList SelectWindow::ticked() const {
  QStringList files;
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item->checkState(kDescriptionColumn) == Qt::Checked) files << item->text(kFileColumn);
  }
  return files;
}

// Without a window manager nobody else gives the new window the keyboard,
// and keys would reach the configuration dialog under it.
void SelectWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

void SelectWindow::accept() {
  try {
    writeSavers(databasePath_, ticked());
  } catch (const store::WriteError&) {
    reportUnsaved(QStringLiteral("Sorry, but the Glimmerby data file can not be written."));
    return;
  } catch (const store::Error& e) {
    reportUnsaved(QStringLiteral("The list of screen savers could not be saved:\n") + QString::fromStdString(e.what()));
    return;
  }
  QDialog::accept();
}

void SelectWindow::reportUnsaved(const QString& why) {
  platform::services().beeper->beep();
  platform::services().messageBoxes->show(why + QStringLiteral("\nThe list of screen savers is unchanged."),
                                          platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

}  // namespace selection
