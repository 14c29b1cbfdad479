// The desktop's services: Qt for windows, dialogs and the pointer, a file lock
// for the instance test, Launch.h for starting programs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <random>
#include <vector>

#include "platform/Drive.h"
#include "platform/Form.h"
#include "platform/Launch.h"
#include "platform/Services.h"
#include "platform/System.h"
#include "platform/X11InputLock.h"

namespace platform {

namespace {

class DesktopMessageBoxes : public MessageBoxes {
 public:
  int show(const QString& text, int flags, const QString& title) override {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(iconFor(flags), title, text, buttonsFor(flags), owner);
    box.setTextFormat(Qt::PlainText);
    // A box over a window that stays on top must stay on top as well.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    switch (box.exec()) {
      case QMessageBox::Yes:
        return IDYES;
      case QMessageBox::No:
        return IDNO;
      default:
        return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    }
  }

 private:
  static QMessageBox::Icon iconFor(int flags) {
    switch (flags & 0xF0) {
      case MB_ICONSTOP:
        return QMessageBox::Critical;
      case MB_ICONQUESTION:
        return QMessageBox::Question;
      case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
      case MB_ICONINFORMATION:
        return QMessageBox::Information;
      default:
        return QMessageBox::NoIcon;
    }
  }

  static QMessageBox::StandardButtons buttonsFor(int flags) {
    return (flags & 0x0F) == MB_YESNO ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  }
};

class DesktopBeeper : public Beeper {
 public:
  void beep() override { QApplication::beep(); }
};

// One override cursor at most: setting the hourglass twice and the default
// once gives the default.
class DesktopPointer : public ScreenPointer {
 public:
  void set(PointerShape shape) override {
    if (shape == shape_) return;
    if (shape == PointerShape::Hourglass) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
    shape_ = shape;
  }
  PointerShape current() const override { return shape_; }

 private:
  PointerShape shape_ = PointerShape::Default;
};

class ClockSeededRandom : public RandomSource {
 public:
  // The count goes into the seed too, so that two reseeds within one tick of
  // the clock still give different draws (a draw that finds no record is
  // repeated after reseeding).
  void randomize() override {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned long long>(now), ++reseeds_};
    engine_.seed(seed);
  }
  // 53 random bits scaled below 1: never 1.0, unlike a rounded distribution.
  double rnd() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
  unsigned long long reseeds_ = 0;
};

class DesktopClock : public Clock {
 public:
  QDateTime now() override { return QDateTime::currentDateTime(); }
};

// An exclusive lock on a file named after the drive. The kernel drops the lock
// with the process, so a crashed run leaves no claim behind.
class LockFileGuard : public InstanceGuard {
 public:
  ~LockFileGuard() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool previousInstance() override {
    if (!checked_) claim();
    return previous_;
  }

 private:
  static QString lockPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::tempPath();
    const QString root = QDir::cleanPath(QFileInfo(driveRoot()).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return dir + QStringLiteral("/glimmerby-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
  }

  // A lock file that cannot be opened tells nothing about other runs; this
  // one then runs as the first.
  void claim() {
    checked_ = true;
    const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    previous_ = errno == EWOULDBLOCK;
    ::close(fd);
  }

  int fd_ = -1;
  bool checked_ = false;
  bool previous_ = false;
};

// The Enter goes to whoever has the focus when the queued call runs, after
// the current handler has returned. A system-modal window is the active one
// at once, as it was on the classic system, even while the window system has
// yet to activate it: the Enter then goes to its focused control.
class PostedKeyQueue : public KeyQueue {
 public:
  void queueEnter() override {
    if (!QCoreApplication::instance()) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      QPointer<QWidget> target = modalTarget();
      if (!target) target = QApplication::focusWidget();
      if (!target) target = QApplication::activeWindow();
      if (!target) return;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &press);
      if (!target) return;
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &release);
    });
  }

 private:
  static QWidget* modalTarget() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return nullptr;
    return modal->focusWidget() ? modal->focusWidget() : modal;
  }
};

// Changing a top-level window's flags or modality takes a hide and show; the
// window keeps its place, size and visibility.
template <class Change>
void rebuildWindow(QWidget* window, Change change) {
  const bool visible = window->isVisible();
  const QPoint place = window->pos();
  const QSize size = window->size();
  if (visible) window->hide();
  change();
  window->resize(size);
  window->move(place);
  if (visible) window->show();
}

bool isLine(QWidget* widget) {
  auto* frame = qobject_cast<QFrame*>(widget);
  return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// The control that a widget under the pointer belongs to: the composite that
// holds an inner part (a combo box's editor or list, a spin box's editor, a
// scroll area's viewport or scroll bars). What a scroll area shows inside its
// viewport stays itself.
QWidget* owningControl(QWidget* widget) {
  QWidget* result = widget;
  QWidget* child = widget;
  for (QWidget* parent = widget->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) {
      result = parent;
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
      if (child != area->viewport() || child == result) result = area;
    }
  }
  return result;
}

class DesktopWindowSystem : public WindowSystem {
 public:
  void makeTopmost(QWidget* window) override {
    if (!window) return;
    window = window->window();
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      rebuildWindow(window, [window] { window->setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    }
    window->raise();
  }

  void setSysModal(QWidget* window) override {
    if (!window) return;
    window = window->window();
    if (window->windowModality() != Qt::ApplicationModal) {
      rebuildWindow(window, [window] { window->setWindowModality(Qt::ApplicationModal); });
    }
    window->raise();
    window->activateWindow();
  }

  QWidget* activeWindow() override { return QApplication::activeWindow(); }

  QPoint cursorPos() override { return QCursor::pos(); }

  QWidget* controlAt(QPoint screenPos) override {
    QWidget* widget = QApplication::widgetAt(screenPos);
    if (!widget) return nullptr;
    if ((qobject_cast<QLabel*>(widget) || isLine(widget)) && !widget->isWindow() && widget->parentWidget()) {
      widget = widget->parentWidget();
    }
    return owningControl(widget);
  }
};

// Each program started is remembered by a pid file descriptor, which stays
// with its process: a signal sent through it can never reach a later process
// that was given the same number.
class HostProgramStarter : public ProgramStarter {
 public:
  ~HostProgramStarter() override {
    for (int fd : started_) ::close(fd);
  }

  // The host has no show modes: a started program opens its windows itself.
  int winExec(const QString& commandLine, int /*show*/) override {
    forgetEnded();
    qint64 pid = 0;
    const int code = launchProgram(commandLine, &pid);
    if (code >= 32 && pid > 0) remember(static_cast<pid_t>(pid));
    return code;
  }

  void endStarted() override {
    for (int fd : started_) {
      ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0);
      ::close(fd);
    }
    started_.clear();
  }

  int shellExecute(const QString& operation, const QString& file, const QString& /*parameters*/,
                   const QString& directory, int /*show*/) override {
    if (!operation.isEmpty() && operation.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) {
      return kNoAssociation;
    }
    return openWithAssociation(file, directory);
  }

 private:
  // A program that ended at once leaves nothing to remember. The system
  // calls go direct: the C library's wrappers are not declared for C++ here.
  void remember(pid_t pid) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) started_.push_back(fd);
  }

  // A pid file descriptor becomes readable when its process has ended.
  void forgetEnded() {
    std::erase_if(started_, [](int fd) {
      pollfd ended{fd, POLLIN, 0};
      if (::poll(&ended, 1, 0) <= 0) return false;
      ::close(fd);
      return true;
    });
  }

  std::vector<int> started_;
};

// Closes every window without its unload handler and leaves the event loop,
// whether it runs already or starts after the current handler.
class EventLoopEnd : public ProgramEnd {
 public:
  void end() override {
    ended_ = true;
    services().inputLock->unlock();
    for (Form* window : registeredForms()) window->destroyWithoutUnload();
    QCoreApplication::exit(0);
    if (QCoreApplication::instance()) {
      QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
  }
  bool ended() const override { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace

Services realServices() {
  Services set;
  set.messageBoxes = std::make_unique<DesktopMessageBoxes>();
  set.beeper = std::make_unique<DesktopBeeper>();
  set.pointer = std::make_unique<DesktopPointer>();
  set.random = std::make_unique<ClockSeededRandom>();
  set.clock = std::make_unique<DesktopClock>();
  set.instance = std::make_unique<LockFileGuard>();
  set.keys = std::make_unique<PostedKeyQueue>();
  set.windows = std::make_unique<DesktopWindowSystem>();
  set.starter = std::make_unique<HostProgramStarter>();
  set.programEnd = std::make_unique<EventLoopEnd>();
  set.inputLock = makeX11InputLock();
  return set;
}

}  // namespace platform
