#pragma once

// StoriesApi: the stories of the people the account follows, one request each: the feed, a
// view (with its reaction), the viewers of an own story, deleting one and posting one. Stories
// are read into StoryItem and StoryGroup where they enter; nothing here touches the cache.
//
//   StoriesApi& stories = scope.read(storiesApiProvider);
//   const QList<StoryGroup> feed = co_await stories.feed(this);
//   co_await stories.view(story.id, u"❤️"_s, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here, and so is a
// record that breaks the reading rules: one bad story fails the whole feed.
//
// Reading rules: an absent member and null are alike and give the default; a member of another
// JSON type than its field's fails the record; a flag is set only by the JSON literal true; a
// date is an ISO-8601 text (without a zone it is local time), anything else none; a media link
// is a non-empty text made absolute against the account's server, anything else none.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class Clock;
class HttpClient;

/// Makes a media link of a record absolute: none for anything but a non-empty text.
using MediaLink = std::function<std::optional<QString>(const QJsonValue&)>;
/// Media links against `server` (ChatRepository::link).
MediaLink mediaLinkOn(QString server);
/// No media links at all: for records built from what the application holds itself.
MediaLink noMediaLink();

/// One story.
struct StoryItem
{
  qint64 id = 0;
  /// The picture or video; none without one.
  std::optional<QString> url;
  /// A small inline preview in text form (previewBytes reads it).
  std::optional<QString> preview;
  /// The server marks the story as ended.
  bool ended = false;
  std::optional<QString> thumbUrl;
  /// The attachment that holds the media.
  std::optional<qint64> attachmentId;
  QString mime;
  QString caption;
  /// The slide's style, as the story style code reads it.
  QJsonObject style;
  /// When it was posted; the moment it was read when the server gives no readable date.
  QDateTime createdAt;
  /// The viewer has seen it (the one field that changes, see StoriesNotifier::markSeen).
  bool seen = false;
  /// How many have seen it (own stories).
  qint64 views = 0;

  bool isVideo() const { return mime.startsWith(QLatin1String("video/")); }

  /// Requires integer `id` and `user_id` (not kept); "width", "height", "duration_ms",
  /// "audience" and "highlights" are checked and not kept either. `now` stands in for a
  /// missing or unreadable "created_at".
  static StoryItem fromJson(const QJsonValue& json, const MediaLink& link, const QDateTime& now);
};

/// One author's stories in the feed, in the server's order.
struct StoryGroup
{
  qint64 userId = 0;
  QString name;
  /// The badge's colour name ("blue", "gold", "gray"); empty for none.
  QString verified;
  std::optional<QString> avatarUrl;
  QList<StoryItem> stories;

  /// Every story is seen (also without stories).
  bool allSeen() const;

  /// A group to play that the application puts together itself (no badge, no picture).
  static StoryGroup of(qint64 userId, QString name, QList<StoryItem> stories);
  /// Requires an integer `user_id`; its stories are read with the same `link` and `now`.
  static StoryGroup fromJson(const QJsonValue& json, const MediaLink& link, const QDateTime& now);
};

/// GET /stories as groups, in the server's order: the reply must be a list of group records.
QList<StoryGroup> readStoryFeed(const QJsonValue& reply, const MediaLink& link,
                                const QDateTime& now);
/// A list of story records; anything but a list fails.
QList<StoryItem> readStories(const QJsonValue& reply, const MediaLink& link, const QDateTime& now);

class StoriesApi
{
public:
  /// Media links are made absolute with `link`; a story's missing date is `clock`'s time when
  /// its reply is read.
  StoriesApi(HttpClient& http, MediaLink link, Clock& clock);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<QList<StoryGroup>> feed(QObject* owner = nullptr);
  /// POST /stories/<id>/view {"reaction": reaction}.
  QCoro::Task<> view(qint64 storyId, const QString& reaction = {}, QObject* owner = nullptr);
  /// Who has seen an own story, as the server sent them.
  QCoro::Task<QList<QJsonObject>> viewers(qint64 storyId, QObject* owner = nullptr);
  QCoro::Task<> remove(qint64 storyId, QObject* owner = nullptr);
  /// POST /stories {"attachment_id" (left out without one), "caption", "style", "audience"}:
  /// the style goes with its members in the order built. `audience`: "everyone" or
  /// "contacts".
  QCoro::Task<> create(std::optional<qint64> attachmentId, const QString& audience,
                       const QString& caption, OrderedJson style, QObject* owner = nullptr);

private:
  HttpClient& http_;
  MediaLink link_;
  Clock& clock_;
};

/// The window's StoriesApi on its API client, with links against the signed-in server.
extern const Provider<StoriesApi> storiesApiProvider;

} // namespace quorel
