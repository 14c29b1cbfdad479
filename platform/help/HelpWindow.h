// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer's window: the contents (every topic by its title), the
// keyword search (the help file's keywords, filtered as the user types) and
// the topic shown as rendered Markdown. Links "topic:N" lead to topic N;
// Back returns along the way the user came; Close and Esc close it. It comes
// up in the middle of the primary monitor.
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/help/HelpFile.h"

class QLineEdit;
class QKeyEvent;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QRect;
class QUrl;

namespace platform {

class HelpWindow : public QWidget {
 public:
  HelpWindow();

  // Replaces what the window shows by the topics of this file.
  void setHelpFile(HelpFile file);
  // The contents, on the file's first topic.
  void showContents();
  // The topic with this context number; the contents when there is none.
  void showTopic(int context);
  // The keyword search with this text typed in the search box.
  void showSearch(const QString& typed);
  // Shows the window above its owner: an owner that is kept on top or takes
  // all input (a modal dialog asking for help) hands both to the viewer, so
  // that the help can be read and used over it.
  void showOver(QWidget* owner);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Keyword {
    QString text;
    std::vector<int> contexts;
  };

  void placeOn(const QRect& monitor);
  void buildKeywords();
  void display(const HelpTopic& topic);
  void filterKeywords(const QString& typed);
  void keywordChanged();
  void goToFound();
  void back();
  void followLink(const QUrl& link);

  HelpFile file_;
  std::vector<Keyword> keywords_;
  std::vector<int> history_;  // the topics shown before the current one
  int current_ = 0;           // the context number shown; 0: none yet
  QTabWidget* tabs_;
  QListWidget* contents_;
  QLineEdit* searchBox_;
  QListWidget* keywordList_;
  QListWidget* found_;
  QTextBrowser* view_;
};

}  // namespace platform
