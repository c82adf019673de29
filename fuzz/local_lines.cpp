// Local-socket lines: a connection's bytes cut into lines (the input fed in pieces whose sizes
// come from its first byte, with a small line limit so that long lines are dropped too), and
// each line read as the windows read them: a JSON object holding a play request or the state
// of what plays.

#include "shell/windows/local_lines.h"
#include "audio/relay_lines.h"
#include "fuzz_support.h"
#include "shell/windows/window_args.h"

#include <QJsonDocument>

#include <cstdlib>

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const qsizetype piece = 1 + data[0] % 17;
  const QByteArrayView stream = fuzz::bytes(data + 1, size - 1);
  LineSplitter splitter(64);
  QStringList lines;
  for (qsizetype at = 0; at < stream.size(); at += piece)
    lines += splitter.feed(stream.sliced(at, std::min(piece, stream.size() - at)));
  lines += splitter.finish();

  // The same bytes in one piece give the same lines.
  LineSplitter whole(64);
  QStringList once = whole.feed(stream);
  once += whole.finish();
  if (once != lines || whole.dropped() != splitter.dropped() || whole.broken() != splitter.broken())
    std::abort();

  for (const QString& line : std::as_const(lines)) {
    if (line.isEmpty() || line.toUtf8().size() > 64)
      std::abort(); // empty lines are skipped, long ones dropped
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    if (document.isObject()) {
      (void)readPlayLine(document.object());
      (void)readNowLine(document.object());
    }
  }
  (void)roomWindowArg(lines);
  (void)miniAppWindowArg(lines);
  return 0;
}
