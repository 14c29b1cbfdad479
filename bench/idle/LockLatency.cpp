// SPDX-License-Identifier: GPL-3.0-or-later
// bench-lock-latency lock GLIMMERBY_IDLE | sleep: with glimmerby-idle
// watching this display, how long until the screen is covered (one pixel no
// longer shows the desktop) after "glimmerby-idle --lock" is started, or
// after logind's PrepareForSleep(true) on the bus of DBUS_SYSTEM_BUS_ADDRESS
// (python3-dbusmock's logind), and then until the watcher let go of its
// sleep inhibitor. Prints covered_ms, and released_ms for sleep.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/saver/ScreenPixel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::microseconds(200);
constexpr auto kGiveUpAfter = std::chrono::seconds(10);
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");

int fail(const char* message) {
  std::fprintf(stderr, "bench-lock-latency: %s\n", message);
  return 1;
}

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool sleepDelayHeld(QDBusConnection& bus) {
  const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
      kLogind, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
  const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
  bool held = false;
  list.beginArray();
  while (!list.atEnd()) {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
    list.beginStructure();
    list >> what >> who >> why >> mode >> uid >> pid;
    list.endStructure();
    held = held || (what == QStringLiteral("sleep") && mode == QStringLiteral("delay"));
  }
  list.endArray();
  return held;
}

void announceSleep(QDBusConnection& bus) {
  QDBusMessage sent = QDBusMessage::createMethodCall(kLogind, kManagerPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                     QStringLiteral("EmitSignal"));
  sent << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
       << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(true))});
  bus.asyncCall(sent);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (!(mode == QStringLiteral("sleep") || (mode == QStringLiteral("lock") && argc == 3)))
    return fail("usage: bench-lock-latency lock GLIMMERBY_IDLE | sleep");
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) return fail("cannot connect to the X server in DISPLAY");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const Display display{connection, screens.data->root, screens.data->width_in_pixels / 3,
                        screens.data->height_in_pixels / 3};
  const std::optional<std::uint32_t> desktop = readPixel(display);
  if (!desktop) return fail("cannot read the root window");

  QDBusConnection bus = QDBusConnection::systemBus();
  if (mode == QStringLiteral("sleep") && !sleepDelayHeld(bus)) return fail("the watcher holds no sleep delay");
  QProcess lock;
  const Clock::time_point start = Clock::now();
  if (mode == QStringLiteral("lock")) lock.start(QString::fromLocal8Bit(argv[2]), {QStringLiteral("--lock")});
  else announceSleep(bus);

  while (readPixel(display) == desktop) {
    if (Clock::now() > start + kGiveUpAfter) return fail("the screen was not covered");
    std::this_thread::sleep_for(kPollInterval);
  }
  std::printf("covered_ms=%.1f\n", msSince(start));
  if (mode == QStringLiteral("sleep")) {
    while (sleepDelayHeld(bus)) {
      if (Clock::now() > start + kGiveUpAfter) return fail("the sleep delay was not released");
      std::this_thread::sleep_for(kPollInterval);
    }
    std::printf("released_ms=%.1f\n", msSince(start));
  }
  lock.waitForFinished();
  xcb_disconnect(connection);
  return 0;
}
