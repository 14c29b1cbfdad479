// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/HelpWindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/Services.h"

namespace platform {

namespace {

constexpr int kContentsTab = 0;
constexpr int kSearchTab = 1;
const QSize kWindowSize(900, 600);

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QListWidget* makeList(const QString& name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

// Up and Down typed in the search box move through the keyword list, so the
// search can be used without leaving the box.
class ArrowsToList : public QObject {
 public:
  ArrowsToList(QObject* parent, QListWidget* list) : QObject(parent), list_(list) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
    QCoreApplication::sendEvent(list_, event);
    return true;
  }

 private:
  QListWidget* list_;
};

}  // namespace

HelpWindow::HelpWindow()
    : tabs_(new QTabWidget(this)),
      contents_(makeList(QStringLiteral("Contents"), this)),
      searchBox_(new QLineEdit(this)),
      keywordList_(makeList(QStringLiteral("Keywords"), this)),
      found_(makeList(QStringLiteral("TopicsFound"), this)),
      view_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowFlag(Qt::Window);
  resize(kWindowSize);

  auto* contentsButton = makeButton(QStringLiteral("&Contents"), QStringLiteral("ContentsButton"), this);
  auto* searchButton = makeButton(QStringLiteral("&Search"), QStringLiteral("SearchButton"), this);
  auto* backButton = makeButton(QStringLiteral("&Back"), QStringLiteral("BackButton"), this);
  auto* closeButton = makeButton(QStringLiteral("Cl&ose"), QStringLiteral("CloseButton"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contentsButton);
  buttons->addWidget(searchButton);
  buttons->addWidget(backButton);
  buttons->addStretch();
  buttons->addWidget(closeButton);

  auto* search = new QWidget(this);
  auto* searchLayout = new QVBoxLayout(search);
  auto* typeLabel = new QLabel(QStringLiteral("&Type a word to look for:"), search);
  typeLabel->setBuddy(searchBox_);
  searchBox_->setObjectName(QStringLiteral("SearchBox"));
  searchBox_->setClearButtonEnabled(true);
  searchBox_->installEventFilter(new ArrowsToList(searchBox_, keywordList_));
  auto* foundLabel = new QLabel(QStringLiteral("Topics &found:"), search);
  foundLabel->setBuddy(found_);
  auto* goTo = makeButton(QStringLiteral("&Go To"), QStringLiteral("GoToButton"), search);
  searchLayout->addWidget(typeLabel);
  searchLayout->addWidget(searchBox_);
  searchLayout->addWidget(keywordList_, 3);
  searchLayout->addWidget(foundLabel);
  searchLayout->addWidget(found_, 1);
  searchLayout->addWidget(goTo, 0, Qt::AlignRight);

  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->addTab(contents_, QStringLiteral("Contents"));
  tabs_->addTab(search, QStringLiteral("Search"));

  view_->setObjectName(QStringLiteral("TopicView"));
  view_->setOpenLinks(false);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(tabs_);
  splitter->addWidget(view_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({320, 580});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter, 1);

  connect(contentsButton, &QPushButton::clicked, this, [this] { showContents(); });
  connect(searchButton, &QPushButton::clicked, this, [this] { showSearch(searchBox_->text()); });
  connect(backButton, &QPushButton::clicked, this, [this] { back(); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(contents_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });
  connect(contents_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });
  connect(searchBox_, &QLineEdit::textChanged, this, [this](const QString& typed) { filterKeywords(typed); });
  connect(searchBox_, &QLineEdit::returnPressed, this, [this] { goToFound(); });
  connect(keywordList_, &QListWidget::currentRowChanged, this, [this] { keywordChanged(); });
  connect(keywordList_, &QListWidget::itemActivated, this, [this] { goToFound(); });
  connect(found_, &QListWidget::itemActivated, this, [this] { goToFound(); });
  connect(goTo, &QPushButton::clicked, this, [this] { goToFound(); });
  connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
}

void HelpWindow::setHelpFile(HelpFile file) {
  file_ = std::move(file);
  history_.clear();
  current_ = 0;
  setWindowTitle(file_.title.isEmpty() ? QStringLiteral("Help") : file_.title);
  contents_->clear();
  for (const HelpTopic& topic : file_.topics) {
    auto* item = new QListWidgetItem(topic.title, contents_);
    item->setData(Qt::UserRole, topic.context);
  }
  buildKeywords();
  filterKeywords(searchBox_->text());
}

// One entry per keyword, whatever its letter case, in alphabetical order.
void HelpWindow::buildKeywords() {
  std::map<QString, Keyword> byKey;
  for (const HelpTopic& topic : file_.topics) {
    for (const QString& word : topic.keywords) {
      Keyword& entry = byKey[word.toCaseFolded()];
      if (entry.text.isEmpty()) entry.text = word;
      if (std::find(entry.contexts.begin(), entry.contexts.end(), topic.context) == entry.contexts.end())
        entry.contexts.push_back(topic.context);
    }
  }
  keywords_.clear();
  keywordList_->clear();
  for (auto& [key, entry] : byKey) {
    new QListWidgetItem(entry.text, keywordList_);
    keywords_.push_back(std::move(entry));
  }
}

void HelpWindow::showContents() {
  tabs_->setCurrentIndex(kContentsTab);
  if (!file_.topics.empty()) display(file_.topics.front());
  contents_->setFocus();
}

void HelpWindow::showTopic(int context) {
  const HelpTopic* topic = file_.topic(context);
  if (!topic) return showContents();
  display(*topic);
}

// A topic is on display from the start, the file's first until one is found.
void HelpWindow::showSearch(const QString& typed) {
  if (current_ == 0 && !file_.topics.empty()) display(file_.topics.front());
  tabs_->setCurrentIndex(kSearchTab);
  searchBox_->setText(typed);
  filterKeywords(typed);
  searchBox_->setFocus();
  searchBox_->selectAll();
}

void HelpWindow::showOver(QWidget* owner) {
  QWidget* top = owner ? owner->window() : nullptr;
  const bool onTop = top && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  const Qt::WindowModality modality = top && top->isModal() ? Qt::ApplicationModal : Qt::NonModal;
  if (onTop != windowFlags().testFlag(Qt::WindowStaysOnTopHint) || modality != windowModality()) {
    hide();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setWindowModality(modality);
  }
  if (!isVisible()) placeOn(services().monitors->primary());
  show();
  raise();
  activateWindow();
}

// In the middle of the monitor and whole on it, also where no window manager
// places windows.
void HelpWindow::placeOn(const QRect& monitor) {
  const QSize size = kWindowSize.boundedTo(monitor.size() * 9 / 10);
  resize(size);
  move(monitor.center() - QPoint(size.width() / 2, size.height() / 2));
}

// Esc closes the help, whichever part of it has the focus.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void HelpWindow::display(const HelpTopic& topic) {
  if (current_ != 0 && current_ != topic.context) history_.push_back(current_);
  current_ = topic.context;
  view_->setMarkdown(QStringLiteral("# ") + topic.title + QStringLiteral("\n\n") + topic.markdown);
  for (int row = 0; row < contents_->count(); ++row) {
    if (contents_->item(row)->data(Qt::UserRole).toInt() == topic.context) contents_->setCurrentRow(row);
  }
}

void HelpWindow::filterKeywords(const QString& typed) {
  const QString wanted = typed.trimmed();
  int first = -1;
  for (int row = 0; row < keywordList_->count(); ++row) {
    const bool shown = keywords_[row].text.contains(wanted, Qt::CaseInsensitive);
    keywordList_->setRowHidden(row, !shown);
    if (shown && first < 0) first = row;
  }
  keywordList_->setCurrentRow(first);
  keywordChanged();
}

void HelpWindow::keywordChanged() {
  found_->clear();
  const int row = keywordList_->currentRow();
  if (row < 0 || keywordList_->isRowHidden(row)) return;
  for (int context : keywords_[row].contexts) {
    auto* item = new QListWidgetItem(file_.topic(context)->title, found_);
    item->setData(Qt::UserRole, context);
  }
  found_->setCurrentRow(0);
}

void HelpWindow::goToFound() {
  QListWidgetItem* item = found_->currentItem();
  if (!item && found_->count() > 0) item = found_->item(0);
  if (item) showTopic(item->data(Qt::UserRole).toInt());
}

void HelpWindow::back() {
  if (history_.empty()) return;
  const int previous = history_.back();
  history_.pop_back();
  current_ = 0;
  showTopic(previous);
}

// Only links between topics are followed; the help never opens anything else.
void HelpWindow::followLink(const QUrl& link) {
  if (link.scheme() != QLatin1String("topic")) return;
  bool isNumber = false;
  const int context = link.path().toInt(&isNumber);
  if (isNumber) showTopic(context);
}

}  // namespace platform
