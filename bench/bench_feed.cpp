// A page of the feed: a reply of 50 rows, each post with its room's members and its message
// (text, two pictures, a quote or a place), read into post rows, against parsing the same reply
// alone (QJsonDocument::fromJson), medians of the same run.

#include "bench_common.h"
#include "chat/api/post_records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A page as a server sends it: every member of a row, a post and its message that the reader
/// knows, and what a message carries besides.
QByteArray pageReply(int rows)
{
  const QDateTime start = QDateTime::fromString(u"2024-05-01T08:00:00Z"_s, Qt::ISODate);
  QJsonArray items;
  for (int i = 0; i < rows; ++i) {
    const qint64 room = 100 + i % 7;
    const qint64 seq = 5000 + i;
    QJsonArray attachments;
    for (int a = 0; a < (i % 3 == 0 ? 2 : 0); ++a)
      attachments.append(QJsonObject{
          {"id", 70'000 + 2 * i + a},
          {"url", u"/media/posts/%1-%2.jpg"_s.arg(seq).arg(a)},
          {"mime", "image/jpeg"},
          {"width", 1280},
          {"height", 960},
          {"size", 204'800},
          {"preview",
           u"data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQN"_s}});
    QJsonObject meta;
    if (i % 5 == 1)
      meta.insert("quote",
                  QJsonObject{{"room_id", room + 1},
                              {"seq", seq - 40},
                              {"room_name", u"Room %1"_s.arg(room + 1)},
                              {"body", u"The quoted post's words, a line or two of them"_s}});
    if (i % 5 == 3)
      meta.insert("location", QJsonObject{{"lat", 35.7 + i / 1000.0}, {"lng", 51.4}});
    QJsonObject message{
        {"room_id", room},
        {"seq", seq},
        {"author_id", 4000 + i % 11},
        {"author_name", u"Person %1"_s.arg(i % 11)},
        {"kind", i % 5 == 3 ? "location" : "text"},
        {"body",
         u"Post %1 of the page, with #tag%2 and a few words more about the day"_s.arg(i).arg(i %
                                                                                             4)},
        {"client_msg_id", u"0f6d4f1e-8c1b-4c2e-9d7a-%1"_s.arg(100'000'000'000LL + i)},
        {"created_at", start.addSecs(-60LL * i).toString(Qt::ISODateWithMs)},
        {"reactions", QJsonArray{}},
        {"attachments", attachments},
        {"mentions", QJsonArray{}}};
    if (!meta.isEmpty())
      message.insert("meta", meta);
    QJsonObject post{{"room_id", room},
                     {"room_name", u"Room %1"_s.arg(room)},
                     {"room_username", u"room_%1"_s.arg(room)},
                     {"avatar_url", u"/media/avatars/%1.jpg"_s.arg(room)},
                     {"verified", i % 7 == 0 ? "blue" : ""},
                     {"room_type", i % 2 ? "community" : "channel"},
                     {"personal", i % 2 == 0},
                     {"comments_enabled", true},
                     {"held", false},
                     {"member", i % 3 == 0},
                     {"liked", i % 4 == 0},
                     {"reposted", false},
                     {"saved", i % 9 == 0},
                     {"likes", 10 + i},
                     {"comments", i % 6},
                     {"views", 300 + 7 * i},
                     {"reposts", i % 5},
                     {"category", "art"},
                     {"message", message}};
    QJsonObject row{{"post", post}, {"pinned", i == 0}, {"cursor", u"c%1"_s.arg(i)}};
    if (i % 8 == 4)
      row.insert("reposted_by", QJsonObject{{"id", 4100 + i}, {"name", u"Reposter %1"_s.arg(i)}});
    items.append(row);
  }
  return QJsonDocument(QJsonObject{{"items", items}, {"next", "c50"}})
      .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QByteArray reply = pageReply(50);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<double> reads;
  std::vector<double> parses;
  qsizetype rows = 0;
  for (int round = 0; round < 201; ++round) {
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument alone = QJsonDocument::fromJson(reply);
    parses.push_back(double(timer.nsecsElapsed()));
    if (alone.isNull())
      std::fprintf(stderr, "the reply does not parse\n");

    timer.restart();
    const PostsPage page = PostsPage::fromJson(QJsonDocument::fromJson(reply).object(), now);
    reads.push_back(double(timer.nsecsElapsed()));
    rows += page.items.size();
  }
  if (rows != 201 * 50)
    std::fprintf(stderr, "read %lld rows\n", qlonglong(rows));
  std::printf("BENCH explore.page_read_us %.1f\n", bench::median(reads) / 1e3);
  std::printf("BENCH explore.page_parse_us %.1f\n", bench::median(parses) / 1e3);
  std::printf("BENCH explore.page_ratio %.2f\n", bench::median(reads) / bench::median(parses));
  return 0;
}
