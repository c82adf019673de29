#pragma once

// Helpers the benchmarks share: spinning the event loop until a condition holds, and the
// process's memory figures (Linux /proc; 0 elsewhere).

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <functional>

namespace quorel::bench {

/// Spins the event loop until `done` holds.
inline void spinUntil(const std::function<bool()>& done)
{
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done())
      loop.quit();
  });
  poll.start(1);
  if (!done())
    loop.exec();
}

/// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when unknown.
inline qint64 statusKiB(const QByteArray& key)
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(key + ':'))
      return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
  }
  return 0;
}

/// Starts measuring the peak resident memory from now (Linux: clear_refs 5).
inline void resetPeak()
{
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly))
    refs.write("5");
}

} // namespace quorel::bench
