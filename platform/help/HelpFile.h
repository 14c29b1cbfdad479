// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help file: UTF-8 text in this form.
//
//   GLIMMERBY HELP 1
//   Title: Glimmerby Help
//
//   @topic 1 The configuration dialog
//   @keywords configuration; settings; OK button
//   The topic's body in Markdown, up to the next "@topic" line. A link
//   [like this](topic:2) leads to another topic.
//
// The first line names the format. Header lines ("Name: value") may follow
// before the first topic; "Title" is the viewer's caption. Each topic starts
// with "@topic", its context number (1 or more, unique in the file) and its
// title; "@keywords" lines, right after it, give its search words separated
// by ";". Blank lines around a body do not count. The first topic is the one
// the contents open on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace platform {

// Why a file is no help file, with the line where that shows.
class HelpFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HelpTopic {
  int context = 0;
  QString title;
  QStringList keywords;
  QString markdown;  // the body
};

struct HelpFile {
  QString title;
  std::vector<HelpTopic> topics;  // in the file's order

  // The topic with this context number, or nullptr.
  const HelpTopic* topic(int context) const;
};

// Larger files are refused rather than read.
inline constexpr qint64 kHelpFileMaxBytes = 1 << 20;

// Parses the bytes of a help file. Throws HelpFileError when they are not
// text, lack the first line, or hold a topic without a number or title, a
// number used twice, keywords away from their topic line, or no topic.
HelpFile parseHelpFile(const QByteArray& content);

// Reads and parses the regular file at a host path. Throws HelpFileError for
// a missing file, anything but a regular file, a file that cannot be read or
// that is larger than kHelpFileMaxBytes, and for the faults above.
HelpFile readHelpFile(const QString& hostPath);

}  // namespace platform
