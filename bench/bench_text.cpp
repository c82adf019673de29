// Text formatting benchmarks: the cost of reading a message into runs and of highlighting a
// code block, each at a base size and at twice that size. The growth figures (time at twice the
// size over time at the base size) stay near 2 while the work is linear.
//
//   text.growth          formatMessage of a 4,000-character body with 200 markup entities
//   text.entities.growth formatEntities of a 4,000-character text with 200 entities
//   code.growth          highlightCode of a 500-line block

#include "bench_common.h"
#include "text/code_highlight.h"
#include "text/entity_text.h"
#include "text/message_markup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace quorel::text;
using namespace Qt::StringLiterals;

namespace {

/// Microseconds per call: the best of five rounds, each long enough to time.
double microsecondsPerCall(const std::function<void()>& call)
{
  call(); // warm up (patterns compile on first use)
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    do {
      call();
      ++calls;
    } while (timer.nsecsElapsed() < 100'000'000);
    best = std::min(best, timer.nsecsElapsed() / 1000.0 / calls);
  }
  return best;
}

/// A text of `chunks` chunks of 20 characters with one entity each, some overlapping.
std::pair<QString, QJsonArray> entityText(int chunks)
{
  const QStringList kinds{u"bold"_s, u"italic"_s,  u"url"_s,       u"mention"_s,   u"hashtag"_s,
                          u"code"_s, u"spoiler"_s, u"underline"_s, u"text_link"_s, u"email"_s};
  QString text;
  QJsonArray entities;
  for (int i = 0; i < chunks; ++i) {
    text += u"word@x.io and more. "_s;
    QJsonObject e{{u"type"_s, kinds[i % kinds.size()]},
                  {u"offset"_s, i * 20},
                  {u"length"_s, i % 3 == 0 ? 30 : 10}};
    if (e[u"type"_s] == u"text_link"_s)
      e[u"url"_s] = u"https://x.io"_s;
    entities.append(e);
  }
  return {text, entities};
}

QString codeBlock(int lines)
{
  const QStringList source{
      u"def handle(request, *args):  # entry point"_s,
      u"    \"\"\"Serve one request.\"\"\""_s,
      u"    user = request.user if request else None"_s,
      u"    for i in range(0x10, 42):"_s,
      u"        total += compute(i, 3.5e2) * Factor"_s,
      u"    return Response('ok', status=200)"_s,
      u""_s,
  };
  QStringList out;
  for (int i = 0; i < lines; ++i)
    out << source[i % source.size()];
  return out.join(u'\n');
}

void report(const char* key, const char* baseSize, double base, const char* doubledSize,
            double doubled)
{
  std::printf("BENCH %s.us_%s %.1f\n", key, baseSize, base);
  std::printf("BENCH %s.us_%s %.1f\n", key, doubledSize, doubled);
  std::printf("BENCH %s.growth %.2f\n", key, doubled / base);
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);

  {
    const QString small = quorel::bench::markupBody(200);
    const QString large = quorel::bench::markupBody(400);
    const QSet<QString> own{u"sara_k"_s};
    const double a = microsecondsPerCall([&] { formatMessage(small, own); });
    const double b = microsecondsPerCall([&] { formatMessage(large, own); });
    report("text", "4000", a, "8000", b);
  }
  {
    const auto [small, smallEntities] = entityText(200);
    const auto [large, largeEntities] = entityText(400);
    const double a = microsecondsPerCall([&] { formatEntities(small, smallEntities); });
    const double b = microsecondsPerCall([&] { formatEntities(large, largeEntities); });
    report("text.entities", "4000", a, "8000", b);
  }
  {
    const CodeLanguage* python = CodeLanguage::of(u"python");
    const QString small = codeBlock(500);
    const QString large = codeBlock(1000);
    const double a = microsecondsPerCall([&] { highlightCode(small, python); });
    const double b = microsecondsPerCall([&] { highlightCode(large, python); });
    report("code", "500", a, "1000", b);
  }
  return 0;
}
