/*
 * Turns each highlight and story archive operation into one HTTP request and reads the reply into
 * typed records. A method builds its path and body, then hands the request to api::readReply
 * together with a small reader that runs once the reply is there. Highlight replies end in
 * StoryHighlight::fromJson: directly, entry by entry through readHighlights, or behind the
 * deletion check of readHighlightOrDeleted. The archive goes to readStories instead, and deleting
 * or reordering drops the reply's content.
 */
#include "chat/api/highlights_api.h"

#include "account/session.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// The tail brings its own leading slash: highlightPath(7, u"/stories") gives
// "/highlights/7/stories", and without a tail the path names the highlight itself. The tail is
// copied into the result, so the view need only last for the call.
QString highlightPath(qint64 id, QStringView tail = {})
{
  return u"/highlights/"_s + QString::number(id) + tail.toString();
}

// Order and duplicates are kept as given, because the order is what updateHighlight and
// orderHighlights tell the server. No ids give an empty array, not a missing member.
OrderedJson highlightIds(const QList<qint64>& ids)
{
  OrderedJson list = OrderedJson::array();
  for (const qint64 id : ids)
    list.append(id);
  return list;
}

} // namespace

StoryHighlight StoryHighlight::fromJson(const QJsonValue& json, const MediaLink& link,
                                        const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"highlight");
  // Not used, but a member of the wrong type still fails the reply.
  json::optNullableInteger(o, "count"_L1);
  json::optNullableText(o, "cover_caption"_L1);
  // Both members are fetched raw so that absent and null can be told from a present value:
  // "cover_style": null gives no style, while {} gives an empty style object.
  const QJsonValue style = o.value("cover_style"_L1);
  const QJsonValue stories = o.value("stories"_L1);
  // A "custom_cover" of 1 or "true" reads as false without failing the reply. Stories that are
  // absent or null become an empty list here, and readStories is not asked.
  return {.id = json::requireInteger(o, "id"_L1),
          .userId = json::optInteger(o, "user_id"_L1, 0),
          .title = json::optText(o, "title"_L1),
          .customCover = o.value("custom_cover"_L1) == QJsonValue(true),
          .coverUrl = link(o.value("cover_url"_L1)),
          .coverPreview = json::optNullableText(o, "cover_preview"_L1),
          .coverStyle = style.isUndefined() || style.isNull()
                            ? std::nullopt
                            : std::optional<QJsonObject>(json::optObject(o, "cover_style"_L1)),
          .stories = stories.isUndefined() || stories.isNull() ? QList<StoryItem>()
                                                               : readStories(stories, link, now)};
}

QList<StoryHighlight> readHighlights(const QJsonValue& reply, const MediaLink& link,
                                     const QDateTime& now)
{
  // An entry that fromJson rejects is not skipped here: its error leaves the reader. All entries
  // share one `now`, so undated stories of one reply get the same time.
  return api::readList(reply, u"highlights", [&](const QJsonValue& entry) {
    return StoryHighlight::fromJson(entry, link, now);
  });
}

std::optional<StoryHighlight> readHighlightOrDeleted(const QJsonValue& reply, const MediaLink& link,
                                                     const QDateTime& now)
{
  const QJsonObject o = json::object(reply, u"highlight");
  // Tested before fromJson, which requires an id that a deletion reply need not carry: {"deleted":
  // true} gives none, while {"deleted": false, "id": 7} is read on as a highlight.
  if (o.value("deleted"_L1) == QJsonValue(true))
    return std::nullopt;
  return StoryHighlight::fromJson(o, link, now);
}

// The client and the clock are kept by reference and must outlive this object; the link is its own
// copy.
HighlightsApi::HighlightsApi(HttpClient& http, MediaLink link, Clock& clock)
    : http_(http)
    , link_(std::move(link))
    , clock_(clock)
{}

// Each reader keeps its own copy of the link and a pointer to the window's clock: the API
// object may go while its request runs.

QCoro::Task<QList<StoryItem>> HighlightsApi::storyArchive(qint64 before, QObject* owner)
{
  QUrlQuery q;
  q.addQueryItem(u"limit"_s, QString::number(archivePage));
  // Zero and negative values both ask for the first page: 0 sends only limit=60, 812 sends
  // limit=60&before=812.
  if (before > 0)
    q.addQueryItem(u"before"_s, QString::number(before));
  return api::readReply(
      http_.get(u"/me/stories/archive"_s, {.query = std::move(q), .owner = owner}),
      [link = link_, clock = &clock_](const QJsonValue& reply) {
        return readStories(reply, link, clock->now());
      });
}

QCoro::Task<StoryHighlight> HighlightsApi::highlight(qint64 id, QObject* owner)
{
  return api::readReply(http_.get(highlightPath(id), {.owner = owner}),
                        [link = link_, clock = &clock_](const QJsonValue& reply) {
                          return StoryHighlight::fromJson(reply, link, clock->now());
                        });
}

QCoro::Task<QList<StoryHighlight>> HighlightsApi::userHighlights(qint64 userId, QObject* owner)
{
  return api::readReply(
      http_.get(u"/users/"_s + QString::number(userId) + u"/highlights"_s, {.owner = owner}),
      [link = link_, clock = &clock_](const QJsonValue& reply) {
        return readHighlights(reply, link, clock->now());
      });
}

QCoro::Task<StoryHighlight>
HighlightsApi::createHighlight(const QString& title, const QList<qint64>& storyIds, QObject* owner)
{
  // The reply is read as the new highlight, which is how the caller learns its id.
  return api::readReply(
      http_.post(
          u"/highlights"_s,
          OrderedJson::object().insert("title", title).insert("story_ids", highlightIds(storyIds)),
          {.owner = owner}),
      [link = link_, clock = &clock_](const QJsonValue& reply) {
        return StoryHighlight::fromJson(reply, link, clock->now());
      });
}

QCoro::Task<StoryHighlight>
HighlightsApi::addHighlightStories(qint64 id, const QList<qint64>& storyIds, QObject* owner)
{
  // Sends just the stories to add, unlike updateHighlight, which sends the whole list.
  return api::readReply(
      http_.post(highlightPath(id, u"/stories"),
                 OrderedJson::object().insert("story_ids", highlightIds(storyIds)),
                 {.owner = owner}),
      [link = link_, clock = &clock_](const QJsonValue& reply) {
        return StoryHighlight::fromJson(reply, link, clock->now());
      });
}

QCoro::Task<std::optional<StoryHighlight>>
HighlightsApi::removeHighlightStory(qint64 id, qint64 storyId, QObject* owner)
{
  // Removing story 31 from highlight 7 deletes "/highlights/7/stories/31". The empty OrderedJson
  // only fills the body's place before the options.
  return api::readReply(http_.del(highlightPath(id, u"/stories/"_s + QString::number(storyId)),
                                  OrderedJson(), {.owner = owner}),
                        [link = link_, clock = &clock_](const QJsonValue& reply) {
                          return readHighlightOrDeleted(reply, link, clock->now());
                        });
}

QCoro::Task<std::optional<StoryHighlight>>
HighlightsApi::updateHighlight(qint64 id, std::optional<QString> title,
                               std::optional<qint64> coverId, const QList<qint64>& storyIds,
                               QObject* owner)
{
  // Presence decides what is sent, not the value: an empty title or a cover id of 0 still goes
  // out. "story_ids" goes out every time, so a mere rename must pass the current list too: title
  // "Trip" with stories 3 and 5 sends {"title": "Trip", "story_ids": [3, 5]}.
  OrderedJson body = OrderedJson::object();
  if (title)
    body.insert("title", *title);
  if (coverId)
    body.insert("cover_id", *coverId);
  body.insert("story_ids", highlightIds(storyIds));
  return api::readReply(http_.patch(highlightPath(id), std::move(body), {.owner = owner}),
                        [link = link_, clock = &clock_](const QJsonValue& reply) {
                          return readHighlightOrDeleted(reply, link, clock->now());
                        });
}

QCoro::Task<> HighlightsApi::deleteHighlight(qint64 id, QObject* owner)
{
  return api::ignoreReply(http_.del(highlightPath(id), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> HighlightsApi::orderHighlights(const QList<qint64>& ids, QObject* owner)
{
  return api::ignoreReply(http_.put(u"/me/highlights/order"_s,
                                    OrderedJson::object().insert("ids", highlightIds(ids)),
                                    {.owner = owner}));
}

const Provider<HighlightsApi> highlightsApiProvider{
    [](Scope& s) {
      HttpClient& http = s.read(apiClientProvider);
      // The server is read from the session once, when the object is built, and the link made from
      // it stays with the object. Signed out, noMediaLink() takes its place, so building does not
      // need a session.
      const std::optional<Session>& session = s.read(sessionProvider).session();
      return std::make_unique<HighlightsApi>(
          http, session ? mediaLinkOn(session->server) : noMediaLink(), s.read(clockProvider));
    },
    "highlightsApi"};

} // namespace quorel
