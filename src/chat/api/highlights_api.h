#pragma once

// HighlightsApi: a person's highlights (named, lasting collections of their own stories) and the
// account's story archive they are made from, one request each. Replies are read into
// StoryHighlight and StoryItem where they enter; nothing here is cached.
//
//   HighlightsApi& highlights = scope.read(highlightsApiProvider);
//   const QList<StoryHighlight> row = co_await highlights.userHighlights(userId, this);
//   std::optional<StoryHighlight> left = co_await highlights.removeHighlightStory(id, story, this);
//   if (!left) ...                                  // the server removed the emptied highlight
//
// Every call throws ApiError; a reply of another shape is ApiError::format, and so is a member
// of another JSON type than its field's (also the unused "count" and "cover_caption"). Lists
// keep the reply's order. Links ("cover_url", a story's "url" and "thumb_url") are non-empty
// texts made absolute against the account's server; anything else is no link.

#include "base/scope.h"
#include "chat/api/stories_api.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class Clock;
class HttpClient;

/// One highlight, as the server sent it.
struct StoryHighlight
{
  qint64 id = 0;
  /// The owner; 0 when the server leaves it out.
  qint64 userId = 0;
  QString title;
  /// The owner chose the cover (only the JSON literal true sets it).
  bool customCover = false;
  /// The cover picture, absolute; none without one.
  std::optional<QString> coverUrl;
  /// A small inline cover ("data:image/...;base64,..."; previewBytes reads it).
  std::optional<QString> coverPreview;
  /// The style a cover without picture is drawn from; none without one.
  std::optional<QJsonObject> coverStyle;
  QList<StoryItem> stories;

  /// Requires an integer `id`; the stories are read with `link` and `now` as the feed's are.
  static StoryHighlight fromJson(const QJsonValue& json, const MediaLink& link,
                                 const QDateTime& now);
};

/// A list of highlight records in the reply's order; anything but a list fails.
QList<StoryHighlight> readHighlights(const QJsonValue& reply, const MediaLink& link,
                                     const QDateTime& now);
/// The reply of a removal or an update: none when it says the highlight was deleted (its
/// "deleted" is true: no story was left), else the updated highlight. Must be an object.
std::optional<StoryHighlight> readHighlightOrDeleted(const QJsonValue& reply, const MediaLink& link,
                                                     const QDateTime& now);

class HighlightsApi
{
public:
  /// The archive's page size.
  static constexpr int archivePage = 60;

  /// Links are made absolute with `link`; a story's missing date is `clock`'s time when its
  /// reply is read.
  HighlightsApi(HttpClient& http, MediaLink link, Clock& clock);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).

  /// GET /me/stories/archive?limit=60, with before=<id> for the page below story `before`
  /// (none for the first page, `before` 0), newest first.
  QCoro::Task<QList<StoryItem>> storyArchive(qint64 before, QObject* owner = nullptr);
  QCoro::Task<StoryHighlight> highlight(qint64 id, QObject* owner = nullptr);
  /// A user's highlights in the order the owner set.
  QCoro::Task<QList<StoryHighlight>> userHighlights(qint64 userId, QObject* owner = nullptr);
  /// POST /highlights {"title", "story_ids"}.
  QCoro::Task<StoryHighlight> createHighlight(const QString& title, const QList<qint64>& storyIds,
                                              QObject* owner = nullptr);
  /// POST /highlights/<id>/stories {"story_ids"}.
  QCoro::Task<StoryHighlight> addHighlightStories(qint64 id, const QList<qint64>& storyIds,
                                                  QObject* owner = nullptr);
  /// DELETE /highlights/<id>/stories/<storyId>: none when the highlight went with it.
  QCoro::Task<std::optional<StoryHighlight>> removeHighlightStory(qint64 id, qint64 storyId,
                                                                  QObject* owner = nullptr);
  /// PATCH /highlights/<id> {"title" (only when given), "cover_id" (only when given: 0 for the
  /// first story's picture, else an attachment), "story_ids" (the whole list, in order)}: none
  /// when the highlight went.
  QCoro::Task<std::optional<StoryHighlight>>
  updateHighlight(qint64 id, std::optional<QString> title, std::optional<qint64> coverId,
                  const QList<qint64>& storyIds, QObject* owner = nullptr);
  QCoro::Task<> deleteHighlight(qint64 id, QObject* owner = nullptr);
  /// PUT /me/highlights/order {"ids"}.
  QCoro::Task<> orderHighlights(const QList<qint64>& ids, QObject* owner = nullptr);

private:
  HttpClient& http_;
  MediaLink link_;
  Clock& clock_;
};

/// The window's HighlightsApi on its API client, with links against the signed-in server.
extern const Provider<HighlightsApi> highlightsApiProvider;

} // namespace quorel
