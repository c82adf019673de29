#pragma once

// Helpers the benchmarks share: spinning the event loop until a condition holds, the
// process's memory figures (Linux /proc; 0 elsewhere), a message body full of markup, a text of
// ordinary words, and the median of a run of figures.

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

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

/// A body of `chunks` chunks of 20 characters, one markup entity each: 200 chunks make 4,000
/// characters with 200 entities.
inline QString markupBody(int chunks)
{
  const QStringList pieces{
      QStringLiteral("see **bold** there. "), QStringLiteral("a _word_ in italic. "),
      QStringLiteral("hi @sara_k, welcome "), QStringLiteral("#news_today updates "),
      QStringLiteral("go https://x.io/a b "), QStringLiteral("code `x = 1` here.. "),
      QStringLiteral("~~gone~~ and back.. "), QStringLiteral("||hidden|| it was.. "),
      QStringLiteral("__under__ the line "),  QStringLiteral("[docs](https://d.io)")};
  QString body;
  for (int i = 0; i < chunks; ++i) {
    body += pieces[i % pieces.size()];
    if (i % 10 == 9)
      body += u'\n';
  }
  return body;
}

/// The middle figure of `v` (the upper one of an even count).
inline double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// A sentence of about `length` characters made of ordinary words; `seed` varies it.
inline QString words(int length, int seed)
{
  static const QStringList kWords{
      QStringLiteral("the"),   QStringLiteral("report"), QStringLiteral("is"),
      QStringLiteral("ready"), QStringLiteral("for"),    QStringLiteral("review"),
      QStringLiteral("and"),   QStringLiteral("we"),     QStringLiteral("can"),
      QStringLiteral("meet"),  QStringLiteral("after"),  QStringLiteral("lunch"),
      QStringLiteral("today"), QStringLiteral("if"),     QStringLiteral("that"),
      QStringLiteral("works"), QStringLiteral("with"),   QStringLiteral("everyone"),
      QStringLiteral("on"),    QStringLiteral("team"),   QStringLiteral("plan")};
  QString out;
  for (int i = seed; out.size() < length; ++i) {
    if (!out.isEmpty())
      out += u' ';
    out += kWords[(i * 7 + seed) % kWords.size()];
  }
  out[0] = out[0].toUpper();
  return out + u'.';
}

} // namespace quorel::bench
