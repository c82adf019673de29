// The demo's room of files (52, "Files"): a PDF drawn when first asked for, a zip archive, a
// spreadsheet, a document with a Persian name, a large backup that comes slowly enough to be
// paused and resumed, and a log whose server sends no length. The files are served without a
// token under /media/files/<name>, each answering Range requests so that a paused download
// resumes where it stopped.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <algorithm>

namespace quorel::test {

namespace {

constexpr qint64 kFilesRoom = 52;
// The backup goes 256 KiB every 100 ms: about 10 seconds for its 24 MiB.
constexpr qsizetype kSlowSize = 24 * 1024 * 1024;
constexpr qsizetype kSlowStep = 256 * 1024;
constexpr int kSlowPaceMs = 100;

// A two-page report with a title, a few lines and a bar chart. Text needs the fonts of a GUI
// application; without one (the server run without a display) the pages carry the chart only.
QByteArray reportPdf()
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QStringLiteral("Quarterly report"));
  writer.setCreator(QStringLiteral("Quorel demo server"));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(96);
  QPainter painter(&writer);
  const bool text = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QList<int> bars{40, 65, 52, 80};
  for (int page = 0; page < 2; ++page) {
    if (page > 0)
      writer.newPage();
    if (text) {
      QFont title = painter.font();
      title.setPixelSize(28);
      title.setBold(true);
      painter.setFont(title);
      painter.drawText(QPointF(60, 90), page == 0 ? QStringLiteral("Quarterly report")
                                                  : QStringLiteral("Sales by quarter"));
      QFont body = title;
      body.setPixelSize(14);
      body.setBold(false);
      painter.setFont(body);
      painter.drawText(QPointF(60, 130), QStringLiteral("Prepared for the demo workspace."));
    }
    for (int i = 0; i < bars.size(); ++i) {
      const int height = bars[i] * 4;
      painter.fillRect(QRect(80 + i * 120, 560 - height, 80, height), QColor(0x15, 0x6F, 0xF5));
    }
    painter.drawLine(60, 560, 600, 560);
  }
  painter.end();
  return bytes;
}

// An empty zip archive: just its end-of-directory record.
QByteArray emptyZip()
{
  QByteArray zip("PK\x05\x06", 4);
  zip.append(18, '\0');
  return zip;
}

QByteArray noise(qsizetype size, quint32 seed)
{
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator gen(seed);
  for (char& c : bytes)
    c = char(gen.bounded(256));
  return bytes;
}

struct DemoFile
{
  const char* path;
  QString name;
  const char* mime;
  qint64 id;
  std::function<QByteArray()> make;
  bool slow = false;
  bool noLength = false;
};

} // namespace

TestResponse rangedReply(const TestRequest& r, const QByteArray& body, const QByteArray& mime)
{
  const QByteArray range = r.header("Range");
  const QByteArray size = QByteArray::number(body.size());
  if (!range.startsWith("bytes="))
    return TestResponse{200, {{"Content-Type", mime}, {"Accept-Ranges", "bytes"}}, body};
  const QByteArray bounds = range.mid(6);
  const qsizetype dash = bounds.indexOf('-');
  const qint64 from = bounds.left(dash).toLongLong();
  const QByteArray until = bounds.mid(dash + 1);
  const qint64 to =
      until.isEmpty() ? body.size() - 1 : std::min<qint64>(until.toLongLong(), body.size() - 1);
  if (dash < 0 || from >= body.size() || to < from)
    return TestResponse{416, {{"Content-Range", "bytes */" + size}}, {}};
  return TestResponse{206,
                      {{"Content-Type", mime},
                       {"Accept-Ranges", "bytes"},
                       {"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                             QByteArray::number(to) + '/' + size}},
                      body.mid(from, to - from + 1)};
}

void installDemoFiles(ChatWorld& world)
{
  const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  world.addRoom({{"id", kFilesRoom},
                 {"type", "group"},
                 {"name", "Files"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});

  const QList<DemoFile> files{
      {"report.pdf", QStringLiteral("Quarterly report.pdf"), "application/pdf", 920, reportPdf},
      {"photos.zip", QStringLiteral("Photos from the trip.zip"), "application/zip", 921, emptyZip},
      {"budget.xlsx", QStringLiteral("Budget 2024.xlsx"),
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", 922,
       [] { return noise(18 * 1024, 3); }},
      {"notes.docx", QStringLiteral("یادداشت‌های جلسه.docx"),
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document", 923,
       [] { return noise(9 * 1024, 4); }},
      {"backup.tar.gz", QStringLiteral("Site backup.tar.gz"), "application/gzip", 924,
       [] { return noise(kSlowSize, 5); }, true},
      {"server.log", QStringLiteral("server.log"), "text/plain", 925,
       [] { return noise(3 * 1024 * 1024, 6); }, true, true},
  };

  const QStringList captions{
      QStringLiteral("The report for the quarter."),
      QStringLiteral("Photos from the trip, zipped."),
      QStringLiteral("The budget sheet."),
      QStringLiteral("یادداشت‌های جلسه‌ی دیروز."),
      QStringLiteral("A backup of the site: it takes a while."),
      QStringLiteral("The server's log, streamed."),
  };
  int minute = 60;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const DemoFile& f = files[i];
    // Made once, when first asked for.
    auto cache = std::make_shared<std::optional<QByteArray>>();
    const auto bytes = [cache, make = f.make]() -> const QByteArray& {
      if (!*cache)
        *cache = make();
      return **cache;
    };
    const QString path = QStringLiteral("/media/files/") + QString::fromLatin1(f.path);
    const QByteArray mime(f.mime);
    const bool slow = f.slow, noLength = f.noLength;
    world.server().route("GET", path, [bytes, mime, slow, noLength](const TestRequest& r) {
      TestResponse reply = noLength ? TestResponse{200, {{"Content-Type", mime}}, bytes()}
                                    : rangedReply(r, bytes(), mime);
      if (noLength)
        reply = reply.withoutLength();
      return slow ? reply.paced(kSlowStep, kSlowPaceMs) : reply;
    });
    // The size as the server stored it (the streamed log's is known only to the message).
    const qint64 size = f.slow ? (f.noLength ? 3 * 1024 * 1024 : kSlowSize) : bytes().size();
    const qint64 author = i % 2 == 0 ? 2 : 3;
    addSeedMessage(
        world, kFilesRoom, author, author == 2 ? QStringLiteral("Sara") : QStringLiteral("Kian"),
        captions[i], start.addSecs(minute++ * 60).toString(Qt::ISODate),
        {{"attachments",
          QJsonArray{QJsonObject{
              {"id", f.id}, {"name", f.name}, {"mime", f.mime}, {"size", size}, {"url", path}}}}});
  }
}

} // namespace quorel::test
