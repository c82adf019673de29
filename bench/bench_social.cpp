// The story feed: a reply of 200 authors with 10 stories each, parsed and read into records,
// against parsing the same reply alone (QJsonDocument::fromJson), medians of the same run.

#include "bench_common.h"
#include "chat/api/stories_api.h"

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

/// A feed reply as a server sends it: every member of a story the reader knows.
QByteArray feedReply(int groups, int stories)
{
  // A fixed start, not the clock, keeps the reply's bytes the same from run to run.
  const QDateTime start = QDateTime::fromString(u"2024-05-01T08:00:00Z"_s, Qt::ISODate);
  QJsonArray feed;
  // The id runs on across groups instead of restarting, so urls and attachment ids stay distinct:
  // group 1's first story gets id 11 and attachment 50011.
  qint64 id = 1;
  for (int g = 0; g < groups; ++g) {
    QJsonArray list;
    for (int s = 0; s < stories; ++s, ++id) {
      // With ten stories a group, indexes 3 and 7 are videos, so two in ten.
      const bool video = s % 4 == 3;
      // Stories are spaced one minute apart over the whole feed: g = 2, s = 3 with ten per group
      // is minute 23, created at 08:23 and expiring 24 hours later.
      list.append(QJsonObject{
          {"id", id},
          {"user_id", 1000 + g},
          {"url", u"/media/stories/%1.%2"_s.arg(id).arg(video ? u"mp4"_s : u"jpg"_s)},
          {"thumb_url", u"/media/stories/%1-thumb.jpg"_s.arg(id)},
          {"preview", u"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAADED76LAAAAF0lE"
                      u"QVR42mNk+M9Qz0AEYBxVSF+FAAhKDveksOjmAAAAAElFTkSuQmCC"_s},
          {"attachment_id", 50'000 + id},
          {"mime", video ? "video/mp4" : "image/jpeg"},
          {"caption", s % 3 == 0 ? u"Morning walk by the river, day %1"_s.arg(s) : QString()},
          {"style", QJsonObject{{"bg", "#1E3A5F"}, {"font", "serif"}, {"align", "center"}}},
          {"created_at", start.addSecs(60LL * (g * stories + s)).toString(Qt::ISODate)},
          {"expires_at", start.addSecs(86'400 + 60LL * (g * stories + s)).toString(Qt::ISODate)},
          {"width", 1080},
          {"height", 1920},
          {"duration_ms", video ? 8000 : 5000},
          {"audience", "everyone"},
          {"seen", s < 4},
          {"ended", false},
          {"views", 120 + s},
      });
    }
    feed.append(QJsonObject{{"user_id", 1000 + g},
                            {"name", u"Person %1"_s.arg(g)},
                            {"username", u"person_%1"_s.arg(g)},
                            {"verified", g % 10 == 0 ? "blue" : ""},
                            {"avatar_url", u"/media/avatars/%1.jpg"_s.arg(g)},
                            {"stories", list}});
  }
  return QJsonDocument(feed).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QByteArray reply = feedReply(200, 10);
  const MediaLink link = mediaLinkOn(u"https://chat.example.org"_s);
  // Taken once, so each round reads the feed against the same moment.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<double> reads;
  std::vector<double> parses;
  qsizetype stories = 0;
  for (int round = 0; round < 21; ++round) {
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument alone = QJsonDocument::fromJson(reply);
    // The sample is stored before the null check, which keeps the error print out of the figure.
    parses.push_back(double(timer.nsecsElapsed()));
    if (alone.isNull())
      std::fprintf(stderr, "the reply does not parse\n");

    timer.restart();
    // The reply is parsed again inside the timed span, so this sample is parsing plus building
    // records, and a ratio near 1 means the records cost little. The temporary document is also
    // destroyed before the time is read.
    const QList<StoryGroup> feed = readStoryFeed(QJsonDocument::fromJson(reply).array(), link, now);
    reads.push_back(double(timer.nsecsElapsed()));
    for (const StoryGroup& g : feed)
      stories += g.stories.size();
  }
  // The total covers all rounds: 21 rounds of 200 x 10 stories is 42,000. Change it together with
  // the round count or the feed size. A mismatch is only printed; the exit code stays 0.
  if (stories != 21 * 2000)
    std::fprintf(stderr, "read %lld stories\n", qlonglong(stories));
  std::printf("BENCH social.stories_read_ms %.2f\n", bench::median(reads) / 1e6);
  std::printf("BENCH social.stories_parse_ms %.2f\n", bench::median(parses) / 1e6);
  // This divides the two medians rather than taking the median of per-round ratios.
  std::printf("BENCH social.stories_ratio %.2f\n", bench::median(reads) / bench::median(parses));
  return 0;
}
